// The command line of zelvar-render:
//   zelvar-render --project DIR --scene PATH --mode editor|hybrid --size WxH --frames N --out FILE.png
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarRender
{
// As the editor's scene view shows the scene (editor camera, preview material).
inline constexpr const char* kEditorMode = "editor";
// Through the hybrid context from the scene's own camera, as the game window shows it.
inline constexpr const char* kHybridMode = "hybrid";

struct RenderOptions
{
    std::filesystem::path project;
    std::string scene;  // relative to the project
    std::string mode;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t frames = 0;
    std::filesystem::path out;
};

struct ParsedOptions
{
    std::optional<RenderOptions> options;
    std::string error;  // why the arguments were refused
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: zelvar-render --project DIR --scene PATH --mode editor|hybrid --size WxH --frames N --out "
    "FILE.png";
}  // namespace ZelvarRender
