// The command line of zelvar-render:
//   zelvar-render --project DIR --scene PATH --mode MODE --size WxH --frames N --out FILE.png
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarRender
{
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

// The command line, naming every mode.
std::string Usage();
}  // namespace ZelvarRender
