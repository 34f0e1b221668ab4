/*
 * Finds pipelines by key and runs the creator only on a miss, sharing ownership between the cache
 * and its callers.
 */
#include "Core/PipelineCache.h"

#include "Core/Resources/DebugName.h"

namespace ZelvarEngine::Rendering::Vulkan
{
PipelineCache::SharedPipeline PipelineCache::GetOrCreate(const PipelineKey& key,
                                                         const std::function<OwnedPipeline()>& create)
{
    if (const auto found = m_pipelines.find(key); found != m_pipelines.end())
    {
        return found->second;
    }
    OwnedPipeline created = create();
    // A failed creation leaves no entry, so the next request for this key tries again.
    if (!created)
    {
        return nullptr;
    }
    SetDebugName(*m_functions, created.Get(), "pipeline (" + key.recipe + ")");
    auto shared = std::make_shared<const OwnedPipeline>(std::move(created));
    m_pipelines.emplace(key, shared);
    return shared;
}

void PipelineCache::DropUnused()
{
    // A count of 1 is the map's own reference, so erasing the entry destroys the pipeline.
    std::erase_if(m_pipelines, [](const auto& entry) { return entry.second.use_count() == 1; });
}
}  // namespace ZelvarEngine::Rendering::Vulkan
