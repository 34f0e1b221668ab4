// The names of the scene-wide descriptors a ray-tracing pipeline's libraries read, besides the
// camera, light and transform blocks named beside those blocks.
#pragma once

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
inline constexpr const char* kTopLevelBindingName = "_RTScene";
// The float image the trace writes.
inline constexpr const char* kOutputImageName = "_OutputTexture";
// Element i holds the vertices (indices) of the mesh of top-level instance i.
inline constexpr const char* kVertexBufferArrayName = "_vertexBufferArray";
inline constexpr const char* kIndexBufferArrayName = "_indexBufferArray";
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
