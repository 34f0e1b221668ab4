// Compiled shaders and programs as the engine sees them; the renderer derives from these.
#pragma once

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering
{
class Shader
{
public:
    // Copies `size` bytes of compiled code.
    Shader(const void* code, uint64_t size, ShaderStage stage);
    virtual ~Shader() = default;

    const std::vector<uint8_t>& GetCode() const { return m_code; }
    ShaderStage GetStage() const { return m_stage; }

private:
    std::vector<uint8_t> m_code;
    ShaderStage m_stage;
};

class ShaderProgram
{
public:
    virtual ~ShaderProgram() = default;
    virtual ProgramType GetProgramType() const = 0;

protected:
    std::vector<std::shared_ptr<Shader>> m_shaders;  // left empty by the Vulkan renderer
};
}  // namespace ZelvarEngine::Rendering
