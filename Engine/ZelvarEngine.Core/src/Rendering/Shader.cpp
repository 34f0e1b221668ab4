/*
 * Keeps shader code, given as a pointer and byte count, with its stage.
 */
#include <ZelvarEngine/Rendering/Shader.h>

namespace ZelvarEngine::Rendering
{
Shader::Shader(const void* code, uint64_t size, ShaderStage stage)
    : m_code(static_cast<const uint8_t*>(code), static_cast<const uint8_t*>(code) + size), m_stage(stage)
{
}
}  // namespace ZelvarEngine::Rendering
