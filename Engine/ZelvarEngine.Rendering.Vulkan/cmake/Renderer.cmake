# ZelvarEngine.Rendering.Vulkan: the renderer as a shared library whose only exports are its
# C entry points. The same objects also form ZelvarEngine.Rendering.Vulkan.Objects, which the
# renderer's tests, tools and benchmarks link directly to reach the renderer's classes.
set(renderer_dir ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(ZelvarEngine.Rendering.Vulkan.Objects OBJECT
  ${renderer_dir}/Core/CreateVulkanApplication.cpp
  ${renderer_dir}/Core/RendererLogForwarding.cpp
  ${renderer_dir}/Core/Device/DeviceFeatures.cpp
  ${renderer_dir}/Core/Device/LogicalDevice.cpp
  ${renderer_dir}/Core/Device/PhysicalDeviceSelection.cpp
  ${renderer_dir}/Core/Device/VulkanInstance.cpp
  ${renderer_dir}/Core/Device/VulkanValidation.cpp
  ${renderer_dir}/Core/Frame/CameraBlock.cpp
  ${renderer_dir}/Core/Frame/CommandResources.cpp
  ${renderer_dir}/Core/Frame/FrameReadback.cpp
  ${renderer_dir}/Core/Frame/ImageBarrier.cpp
  ${renderer_dir}/Core/Frame/LightBlock.cpp
  ${renderer_dir}/Core/Frame/OneTimeCommands.cpp
  ${renderer_dir}/Core/Frame/SceneBlocks.cpp
  ${renderer_dir}/Core/Frame/ViewFrustum.cpp
  ${renderer_dir}/Core/Frame/VulkanSwapchain.cpp
  ${renderer_dir}/Core/GPUAssets/SlotTexture.cpp
  ${renderer_dir}/Core/GPUAssets/TextureFormatTable.cpp
  ${renderer_dir}/Core/GPUAssets/VulkanAssetManager.cpp
  ${renderer_dir}/Core/GPUAssets/VulkanMeshController.cpp
  ${renderer_dir}/Core/GPUAssets/VulkanTexture2DController.cpp
  ${renderer_dir}/Core/PipelineCache.cpp
  ${renderer_dir}/Core/Platform/HeadlessSurface.cpp
  ${renderer_dir}/Core/Platform/ProbeSurface.cpp
  ${renderer_dir}/Core/Platform/WindowSurface.cpp
  ${renderer_dir}/Core/Platform/XcbSurface.cpp
  ${renderer_dir}/Core/Resources/AccelerationStructure.cpp
  ${renderer_dir}/Core/Resources/AlignedDeviceBuffer.cpp
  ${renderer_dir}/Core/Resources/DebugName.cpp
  ${renderer_dir}/Core/Resources/DeviceFunctions.cpp
  ${renderer_dir}/Core/Resources/ImageViews.cpp
  ${renderer_dir}/Core/Resources/ScratchBuffer.cpp
  ${renderer_dir}/Core/Resources/ShaderBindingTableBuffer.cpp
  ${renderer_dir}/Core/Resources/VulkanBuffer.cpp
  ${renderer_dir}/Core/Resources/VulkanBufferFactory.cpp
  ${renderer_dir}/Core/Resources/VulkanImage.cpp
  ${renderer_dir}/Core/Scene/MaterialDescriptorPool.cpp
  ${renderer_dir}/Core/Scene/ObjectTransformBuffer.cpp
  ${renderer_dir}/Core/Scene/PreparedSceneAssets.cpp
  ${renderer_dir}/Core/Scene/SceneMeshes.cpp
  ${renderer_dir}/Core/Scene/TrackedEntities.cpp
  ${renderer_dir}/Core/VulkanDeviceManager.cpp
  ${renderer_dir}/Core/VulkanGraphicContext.cpp
  ${renderer_dir}/Core/VulkanMaterialFactory.cpp
  ${renderer_dir}/Hybrid/MissOnlyReflections.cpp
  ${renderer_dir}/Hybrid/ReflectionPass.cpp
  ${renderer_dir}/Hybrid/SceneMaterialWrappers.cpp
  ${renderer_dir}/Hybrid/VulkanGBufferPipelineModule.cpp
  ${renderer_dir}/Hybrid/VulkanHybridContext.cpp
  ${renderer_dir}/Hybrid/VulkanSplinePipelineModule.cpp
  ${renderer_dir}/Rasterization/DrawOrder.cpp
  ${renderer_dir}/Rasterization/ForwardRenderPass.cpp
  ${renderer_dir}/Rasterization/OpaquePipeline.cpp
  ${renderer_dir}/Rasterization/OverlayLineClipping.cpp
  ${renderer_dir}/Rasterization/OverlayLinePass.cpp
  ${renderer_dir}/Rasterization/OverlayLineProgram.cpp
  ${renderer_dir}/Rasterization/OverlayLineVertices.cpp
  ${renderer_dir}/Rasterization/SceneDrawState.cpp
  ${renderer_dir}/Rasterization/VulkanEditorGraphicContext.cpp
  ${renderer_dir}/Rasterization/VulkanRasterizationMaterial.cpp
  ${renderer_dir}/Rasterization/VulkanRasterizationPipelineModule.cpp
  ${renderer_dir}/RayTracing/ProgramMaterials.cpp
  ${renderer_dir}/RayTracing/RayTracingPipelineState.cpp
  ${renderer_dir}/RayTracing/SceneDescriptorSets.cpp
  ${renderer_dir}/RayTracing/ShaderBindingTable.cpp
  ${renderer_dir}/RayTracing/TraceOutputImage.cpp
  ${renderer_dir}/RayTracing/VulkanBLAS.cpp
  ${renderer_dir}/RayTracing/VulkanRayTracingContext.cpp
  ${renderer_dir}/RayTracing/VulkanRayTracingPipelineModule.cpp
  ${renderer_dir}/RayTracing/VulkanRayTracingScene.cpp
)
set_target_properties(ZelvarEngine.Rendering.Vulkan.Objects PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(ZelvarEngine.Rendering.Vulkan.Objects PUBLIC ${renderer_dir})
target_link_libraries(ZelvarEngine.Rendering.Vulkan.Objects
  PUBLIC ZelvarEngine.Rendering.Vulkan.Programs ZelvarEngine.Core Vulkan::Vulkan X11::xcb)
zelvar_target_warnings(ZelvarEngine.Rendering.Vulkan.Objects)

add_library(ZelvarEngine.Rendering.Vulkan SHARED $<TARGET_OBJECTS:ZelvarEngine.Rendering.Vulkan.Objects>)
set_target_properties(ZelvarEngine.Rendering.Vulkan PROPERTIES
  OUTPUT_NAME ZelvarEngine.Rendering.Vulkan
  LIBRARY_OUTPUT_DIRECTORY ${ZELVAR_OUTPUT_DIR})
target_link_libraries(ZelvarEngine.Rendering.Vulkan
  PRIVATE ZelvarEngine.Rendering.Vulkan.Programs ZelvarEngine.Core Vulkan::Vulkan X11::xcb)
# Only the C entry points are exported; the static libraries inside (engine core, programs)
# and the standard library's template instances stay private to the renderer.
set(renderer_exports ${CMAKE_CURRENT_BINARY_DIR}/ZelvarEngine.Rendering.Vulkan.map)
file(WRITE ${renderer_exports}
  "{\n  global:\n    CreateVulkanApplication;\n    ZelvarVulkanValidationErrorCount;\n    ZelvarForwardRendererLog;\n  local:\n    *;\n};\n")
target_link_options(ZelvarEngine.Rendering.Vulkan PRIVATE
  -Wl,--version-script=${renderer_exports} -Wl,--exclude-libs,ALL -Wl,--no-undefined)
set_property(TARGET ZelvarEngine.Rendering.Vulkan APPEND PROPERTY LINK_DEPENDS ${renderer_exports})

# The library's file name and exported symbols for the components that load it at run time
# (the editor core), without linking the renderer.
add_library(ZelvarEngine.Rendering.Vulkan.Names INTERFACE)
target_sources(ZelvarEngine.Rendering.Vulkan.Names INTERFACE
  FILE_SET HEADERS BASE_DIRS ${renderer_dir} FILES ${renderer_dir}/Core/RendererLibraryNames.h)
