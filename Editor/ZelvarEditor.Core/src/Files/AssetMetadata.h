// The ".json" metadata beside every asset: read it, or create it with a fresh "uuid".
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ZelvarEditor::Core
{
// The asset's metadata with a valid "uuid". A missing file is created and a missing "uuid" is
// added (other keys kept). A file that is not JSON, or a "uuid" that is not a UUID, is never
// rewritten: the result is then empty with `error` set.
std::optional<ZelvarEngine::SerializationStream> ReadOrCreateMetadata(const std::filesystem::path& asset,
                                                                      std::string& error);
}  // namespace ZelvarEditor::Core
