// Shares one graphics pipeline between everything a context draws with the same program,
// fixed-function recipe (vertex layout and states) and render pass. A device compiles and keeps
// every pipeline on its own, so a pipeline per drawn object costs time and memory per object;
// what differs between objects (buffers, dynamic offsets, values) is bound per draw instead.
#pragma once

#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/SPIRVShaderProgram.h"

#include <vulkan/vulkan.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
// What a pipeline is made of. The key holds its program, so the program's modules and layout
// outlive the pipeline and a new program can never reuse the address of a cached one. The
// render pass is compared by handle: a context keys pipelines only by render passes it keeps
// for its whole life, so no other render pass can take a cached one's handle.
struct PipelineKey
{
    std::shared_ptr<const SPIRVShaderProgram> program;
    // Names the vertex layout and fixed-function states the creating code builds.
    std::string recipe;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    uint32_t subpass = 0;

    auto operator<=>(const PipelineKey&) const = default;
};

class PipelineCache
{
public:
    using SharedPipeline = std::shared_ptr<const OwnedPipeline>;

    // Pipelines are named after their recipe on `functions`' device.
    explicit PipelineCache(std::shared_ptr<const DeviceFunctions> functions)
        : m_functions(std::move(functions))
    {
    }

    // The cached pipeline for `key`; on a miss, the one `create` returns (not cached when empty).
    SharedPipeline GetOrCreate(const PipelineKey& key, const std::function<OwnedPipeline()>& create);
    // Destroys the pipelines nothing but the cache holds any more (e.g. after a material's
    // program changed). Call it once the users of the old pipelines are gone.
    void DropUnused();

    size_t Size() const { return m_pipelines.size(); }

private:
    std::shared_ptr<const DeviceFunctions> m_functions;
    std::map<PipelineKey, SharedPipeline> m_pipelines;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
