/*
 * Checks and enables device features by walking one table, whose entries pair a feature's name
 * with a function that finds its flag in a DeviceFeatureChain. A chain is either filled by the
 * driver and compared with the table, or has the table's flags set for device creation.
 */
#include "Core/Device/DeviceFeatures.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Builds one table entry. With `vulkan12` and `bufferDeviceAddress`, the name is
// "bufferDeviceAddress" and the lambda returns a reference to
// `chain.vulkan12.bufferDeviceAddress`. The lambda captures nothing, so it converts to the plain
// function pointer the entry stores.
#define ZELVAR_FEATURE(structure, member)                                                       \
    RequiredDeviceFeature                                                                       \
    {                                                                                           \
#member, [](DeviceFeatureChain & chain) -> VkBool32& { return chain.structure.member; } \
    }

constexpr std::array kRequiredFeatures{
    // Rasterization programs may have a geometry stage.
    ZELVAR_FEATURE(core.features, geometryShader),
    ZELVAR_FEATURE(vulkan12, descriptorIndexing),
    // Ray-tracing shaders index the texture, vertex and index arrays by instance or material.
    ZELVAR_FEATURE(vulkan12, shaderSampledImageArrayNonUniformIndexing),
    ZELVAR_FEATURE(vulkan12, shaderStorageBufferArrayNonUniformIndexing),
    // A runtime-sized array holds as many descriptors as the scene has elements, not all 200.
    ZELVAR_FEATURE(vulkan12, descriptorBindingPartiallyBound),
    ZELVAR_FEATURE(vulkan12, runtimeDescriptorArray),
    ZELVAR_FEATURE(vulkan12, scalarBlockLayout),
    ZELVAR_FEATURE(vulkan12, uniformBufferStandardLayout),
    ZELVAR_FEATURE(vulkan12, bufferDeviceAddress),
    // Compute programs compiled for Vulkan 1.3 declare their group size with LocalSizeId.
    ZELVAR_FEATURE(vulkan13, maintenance4),
    ZELVAR_FEATURE(rayQuery, rayQuery),
    ZELVAR_FEATURE(rayTracingPipeline, rayTracingPipeline),
    ZELVAR_FEATURE(accelerationStructure, accelerationStructure),
};

#undef ZELVAR_FEATURE
}  // namespace

// Links run from `core` through `vulkan12`, `vulkan13`, `rayQuery` and `rayTracingPipeline` to
// `accelerationStructure`. They point into the object itself, so a copied chain would still refer
// to its source. A new structure needs both its `sType` and a link here, or the driver never sees
// it.
DeviceFeatureChain::DeviceFeatureChain()
{
    accelerationStructure.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR;
    rayTracingPipeline.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR;
    rayTracingPipeline.pNext = &accelerationStructure;
    rayQuery.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_QUERY_FEATURES_KHR;
    rayQuery.pNext = &rayTracingPipeline;
    vulkan13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
    vulkan13.pNext = &rayQuery;
    vulkan12.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES;
    vulkan12.pNext = &vulkan13;
    core.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    core.pNext = &vulkan12;
}

std::span<const RequiredDeviceFeature> RequiredDeviceFeatures()
{
    return kRequiredFeatures;
}

void QueryDeviceFeatures(VkPhysicalDevice device, DeviceFeatureChain& offered)
{
    // The driver follows `pNext` from `core` and overwrites the flags in every linked structure.
    vkGetPhysicalDeviceFeatures2(device, &offered.core);
}

void EnableRequiredDeviceFeatures(DeviceFeatureChain& chain)
{
    for (const RequiredDeviceFeature& feature : kRequiredFeatures)
    {
        // Flags outside the table are not touched, so in a fresh chain they stay off.
        feature.field(chain) = VK_TRUE;
    }
}

std::vector<std::string> MissingDeviceFeatures(DeviceFeatureChain& offered)
{
    std::vector<std::string> missing;
    for (const RequiredDeviceFeature& feature : kRequiredFeatures)
    {
        // The accessor returns a mutable reference, which is why `offered` is not const although
        // it is only read.
        if (feature.field(offered) != VK_TRUE)
        {
            missing.emplace_back(feature.name);
        }
    }
    return missing;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
