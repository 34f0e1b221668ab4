# ZelvarEngine.Rendering.Vulkan.Programs: the shader registry, the glslang compile helper, the
# SPIR-V program classes and their reflection. Static and position-independent, so the renderer
# library, tools, tests and benchmarks link the same code.
set(programs_dir ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(ZelvarEngine.Rendering.Vulkan.Programs STATIC
  ${programs_dir}/Compute/SPIRVComputeProgram.cpp
  ${programs_dir}/Core/Shaders/GlslangCompiler.cpp
  ${programs_dir}/Core/Shaders/ProgramLayout.cpp
  ${programs_dir}/Core/Shaders/PreprocessedLimits.cpp
  ${programs_dir}/Core/Shaders/SPIRVShader.cpp
  ${programs_dir}/Core/Shaders/SPIRVShaderProgram.cpp
  ${programs_dir}/Core/Shaders/ShaderMetadata.cpp
  ${programs_dir}/Core/Shaders/ShaderReflection.cpp
  ${programs_dir}/Core/Shaders/ShaderSources.cpp
  ${programs_dir}/Core/Shaders/SpirvModule.cpp
  ${programs_dir}/Core/Shaders/SpirvModuleTools.cpp
  ${programs_dir}/Core/Shaders/VulkanShaderRegistery.cpp
  ${programs_dir}/Rasterization/SPIRVRasterizationProgram.cpp
  ${programs_dir}/RayTracing/SPIRVRayTracingProgram.cpp
  ${programs_dir}/RayTracing/SPIRVRayTracingProgramVariant.cpp
)
set_target_properties(ZelvarEngine.Rendering.Vulkan.Programs PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(ZelvarEngine.Rendering.Vulkan.Programs PUBLIC ${programs_dir})
target_link_libraries(ZelvarEngine.Rendering.Vulkan.Programs
  PUBLIC ZelvarEngine.Core Vulkan::Vulkan
  PRIVATE glslang::glslang glslang::SPIRV glslang::glslang-default-resource-limits
          SPIRV-Tools-link SPIRV-Tools-opt SPIRV-Tools-static spirv-cross-c-shared)
if(ZELVAR_SANITIZE MATCHES "undefined")
  # glslang is built without RTTI, which the sanitizer's vptr check needs for its classes.
  set_source_files_properties(${programs_dir}/Core/Shaders/GlslangCompiler.cpp
                              ${programs_dir}/Core/Shaders/ShaderSources.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
# Debian's glslang is built with its HLSL front end; the headers need to be told.
target_compile_definitions(ZelvarEngine.Rendering.Vulkan.Programs PRIVATE ENABLE_HLSL=1)
zelvar_target_warnings(ZelvarEngine.Rendering.Vulkan.Programs)

# Shaders ship beside the executables: the renderer's built-in programs under Assets/Shaders,
# the editor's own (the preview shader) under Assets/Editor/Shaders. Re-copied when edited.
set(engine_shader_dir ${programs_dir}/Assets/Shaders)
set(editor_shader_dir ${PROJECT_SOURCE_DIR}/Editor/Resources/Shaders)
file(GLOB engine_shader_files CONFIGURE_DEPENDS ${engine_shader_dir}/*)
file(GLOB editor_shader_files CONFIGURE_DEPENDS ${editor_shader_dir}/*)
set(shader_stamp ${CMAKE_CURRENT_BINARY_DIR}/shaders.stamp)
set(copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVAR_OUTPUT_DIR}/Assets/Shaders
                           ${ZELVAR_OUTPUT_DIR}/Assets/Editor/Shaders)
if(engine_shader_files)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${engine_shader_files}
                                    ${ZELVAR_OUTPUT_DIR}/Assets/Shaders/)
endif()
if(editor_shader_files)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${editor_shader_files}
                                    ${ZELVAR_OUTPUT_DIR}/Assets/Editor/Shaders/)
endif()
add_custom_command(OUTPUT ${shader_stamp}
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${shader_stamp}
  DEPENDS ${engine_shader_files} ${editor_shader_files}
  COMMENT "Copying shaders beside the executables"
  VERBATIM)
add_custom_target(ZelvarEngine.Rendering.Vulkan.Shaders DEPENDS ${shader_stamp})
add_dependencies(ZelvarEngine.Rendering.Vulkan.Programs ZelvarEngine.Rendering.Vulkan.Shaders)
