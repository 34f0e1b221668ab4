// Which inspector shows an asset file, chosen by the file's extension (".png", compared exactly).
// The asset tools fill the table; the inspector window looks selections up in it, owns the
// metadata it hands to the inspector it builds, and saves that metadata when the inspector
// reports a change through the request's callbacks.
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace ZelvarEditor::GUI::QT
{
struct AssetInspectorRequest
{
    // The selected asset file; it exists.
    std::filesystem::path path;
    // The asset's metadata, loaded by the inspector window (empty when the file is missing).
    ZelvarEngine::SerializationStream* metadata = nullptr;
    // The metadata's "data" object, for inspectors that edit only that part (shaders).
    ZelvarEngine::SerializationStream* data = nullptr;
    // The inspector edited the "data" object: the window stores it into the metadata and saves.
    std::function<void(const ZelvarEngine::SerializationStream& data)> dataChanged;
    // The inspector replaced the whole metadata (model import settings): the window saves it.
    std::function<void(const ZelvarEngine::SerializationStream& metadata)> metadataChanged;
};

// Builds the inspector for one asset; the inspector window takes ownership of the widget.
using AssetInspectorFactory = std::function<QWidget*(const AssetInspectorRequest& request)>;
// Extension (with its dot) -> the factory of the inspector that shows such files.
using AssetInspectorTable = std::map<std::string, AssetInspectorFactory>;
}  // namespace ZelvarEditor::GUI::QT
