// Version numbers written into the files the editor core creates; readers accept any
// version up to these and refuse newer files.
#pragma once

#include <cstdint>

namespace ZelvarEditor::Core
{
inline constexpr int64_t kMetadataVersion = 1;
inline constexpr int64_t kMaterialVersion = 1;
inline constexpr int64_t kSceneVersion = 1;
inline constexpr int64_t kRecoveryVersion = 1;
}  // namespace ZelvarEditor::Core
