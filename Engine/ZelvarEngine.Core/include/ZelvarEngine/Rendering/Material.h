// A program plus the values and textures its author left editable.
//
// Values live packed back to back in one buffer (property order, no alignment);
// the renderer pushes them straight from there, so a write is seen by the next frame.
#pragma once

#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Rendering/Shader.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace ZelvarEngine::Rendering
{
struct MaterialProperty
{
    int32_t index = 0;        // the uniform property's index, for the editor
    uint32_t size = 0;        // bytes
    uint8_t* data = nullptr;  // into the material's value buffer
};

struct TextureSlot
{
    uint32_t slot = 0;
    std::shared_ptr<Texture2D> texture;
};

class Material
{
public:
    explicit Material(std::shared_ptr<ShaderProgram> program);
    Material(std::shared_ptr<ShaderProgram> program, const ProgramPropertyList& properties);
    virtual ~Material() = default;

    // Property data points into this object's own buffer.
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Copies `size` bytes into the named property when the sizes match and marks it changed.
    bool SetProperty(const std::string& name, const void* value, uint32_t size);
    bool SetFloat(const std::string& name, float value) { return SetProperty(name, &value, sizeof value); }
    bool SetColor(const std::string& name, const Color& value)
    {
        return SetProperty(name, &value, sizeof value);
    }
    // Copies the named property out when the sizes match.
    bool GetProperty(const std::string& name, void* value, uint32_t size) const;
    bool GetFloat(const std::string& name, float& value) const
    {
        return GetProperty(name, &value, sizeof value);
    }
    bool GetColor(const std::string& name, Color& value) const
    {
        return GetProperty(name, &value, sizeof value);
    }
    // Assigns the named texture slot and marks it changed; false for an unknown name.
    bool SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);

    uint32_t GetValueBufferSize() const { return m_valueBufferSize; }
    const uint8_t* GetValueBuffer() const { return m_valueBuffer.get(); }

    std::shared_ptr<ShaderProgram> program;
    std::map<std::string, MaterialProperty> properties;
    std::map<std::string, TextureSlot> textures;
    std::set<TextureSlot*> changedTextures;
    std::set<MaterialProperty*> changedProperties;
    Guid shaderUUID{};

private:
    std::unique_ptr<uint8_t[]> m_valueBuffer;
    uint32_t m_valueBufferSize = 0;
};

class MaterialFactory
{
public:
    // Never returns an empty pointer.
    virtual std::shared_ptr<Material> CreateMaterial(const std::shared_ptr<ShaderProgram>& program) = 0;

    virtual ~MaterialFactory() = default;
};
}  // namespace ZelvarEngine::Rendering
