// Uploads meshes and textures to the GPU and attaches the results as GPU handles.
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Assets/Texture2D.h>

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering
{
// What a renderer attaches to an uploaded mesh or texture.
class GPUMeshController
{
public:
    virtual ~GPUMeshController() = default;
};

class GPUTexture2DController
{
public:
    virtual ~GPUTexture2DController() = default;
};

class GPUAssetManager
{
public:
    virtual void UploadMesh(const std::shared_ptr<Mesh>& mesh) = 0;
    virtual void UploadMeshes(const std::vector<std::shared_ptr<Mesh>>& meshes) = 0;
    // Copies the texture's pixels to the device and then frees them on the processor.
    virtual void UploadTexture(const std::shared_ptr<Texture2D>& texture) = 0;
    virtual void ReleaseAll() = 0;
    virtual void ReleaseMesh(const std::shared_ptr<Mesh>& mesh) = 0;
    virtual void ReleaseTexture(const std::shared_ptr<Texture2D>& texture) = 0;

    virtual ~GPUAssetManager() = default;
};
}  // namespace ZelvarEngine::Rendering
