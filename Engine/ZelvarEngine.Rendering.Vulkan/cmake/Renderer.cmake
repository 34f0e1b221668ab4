# ZelvarEngine.Rendering.Vulkan: the renderer as a shared library whose only exports are its
# C entry points. The same objects also form ZelvarEngine.Rendering.Vulkan.Objects, which the
# renderer's tests, tools and benchmarks link directly to reach the renderer's classes.
set(renderer_dir ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(ZelvarEngine.Rendering.Vulkan.Objects OBJECT
  ${renderer_dir}/Core/CameraBlock.cpp
  ${renderer_dir}/Core/CommandResources.cpp
  ${renderer_dir}/Core/CreateVulkanApplication.cpp
  ${renderer_dir}/Core/FrameReadback.cpp
  ${renderer_dir}/Core/HeadlessSurface.cpp
  ${renderer_dir}/Core/ImageBarrier.cpp
  ${renderer_dir}/Core/ImageViews.cpp
  ${renderer_dir}/Core/LightBlock.cpp
  ${renderer_dir}/Core/LogicalDevice.cpp
  ${renderer_dir}/Core/OneTimeCommands.cpp
  ${renderer_dir}/Core/PhysicalDeviceSelection.cpp
  ${renderer_dir}/Core/ProbeSurface.cpp
  ${renderer_dir}/Core/TextureFormatTable.cpp
  ${renderer_dir}/Core/VulkanAssetManager.cpp
  ${renderer_dir}/Core/VulkanBuffer.cpp
  ${renderer_dir}/Core/VulkanBufferFactory.cpp
  ${renderer_dir}/Core/VulkanDeviceManager.cpp
  ${renderer_dir}/Core/VulkanGraphicContext.cpp
  ${renderer_dir}/Core/VulkanImage.cpp
  ${renderer_dir}/Core/VulkanInstance.cpp
  ${renderer_dir}/Core/VulkanMaterialFactory.cpp
  ${renderer_dir}/Core/VulkanMeshController.cpp
  ${renderer_dir}/Core/VulkanSwapchain.cpp
  ${renderer_dir}/Core/VulkanTexture2DController.cpp
  ${renderer_dir}/Core/VulkanValidation.cpp
  ${renderer_dir}/Core/WindowSurface.cpp
  ${renderer_dir}/Core/XcbSurface.cpp
  ${renderer_dir}/Rasterization/ForwardRenderPass.cpp
  ${renderer_dir}/Rasterization/MaterialDescriptorPool.cpp
  ${renderer_dir}/Rasterization/ObjectTransformBuffer.cpp
  ${renderer_dir}/Rasterization/SceneDrawState.cpp
  ${renderer_dir}/Rasterization/SceneMeshes.cpp
  ${renderer_dir}/Rasterization/TrackedEntities.cpp
  ${renderer_dir}/Rasterization/VulkanEditorGraphicContext.cpp
  ${renderer_dir}/Rasterization/VulkanRasterizationMaterial.cpp
  ${renderer_dir}/Rasterization/VulkanRasterizationPipelineModule.cpp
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
  "{\n  global:\n    CreateVulkanApplication;\n    ZelvarVulkanValidationErrorCount;\n  local:\n    *;\n};\n")
target_link_options(ZelvarEngine.Rendering.Vulkan PRIVATE
  -Wl,--version-script=${renderer_exports} -Wl,--exclude-libs,ALL -Wl,--no-undefined)
set_property(TARGET ZelvarEngine.Rendering.Vulkan APPEND PROPERTY LINK_DEPENDS ${renderer_exports})
