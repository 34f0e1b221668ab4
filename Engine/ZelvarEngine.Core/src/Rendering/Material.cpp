/*
 * Stores a material's uniform values in one block of bytes and its textures in numbered slots,
 * both found by name. The property list fixes names, sizes and slots at construction; the setters
 * only fill existing entries and note them as changed. A material made without a list has no
 * entries from its constructor.
 */
#include <ZelvarEngine/Rendering/Material.h>

#include <cstring>

namespace ZelvarEngine::Rendering
{
Material::Material(std::shared_ptr<ShaderProgram> shaderProgram) : program(std::move(shaderProgram)) {}

Material::Material(std::shared_ptr<ShaderProgram> shaderProgram, const ProgramPropertyList& list)
    : program(std::move(shaderProgram))
{
    for (const UniformProperty& uniform : list.uniforms)
    {
        m_valueBufferSize += static_cast<uint32_t>(uniform.size);
    }
    m_valueBuffer = std::make_unique<uint8_t[]>(m_valueBufferSize);  // value-initialised: zeros

    // Uniforms are packed in list order without padding: sizes 16 and 4 give offsets 0 and 16 in a
    // block of 20. The block is allocated first, since each property keeps a pointer into it.
    uint32_t position = 0;
    for (const UniformProperty& uniform : list.uniforms)
    {
        const auto size = static_cast<uint32_t>(uniform.size);
        properties[uniform.name] = {uniform.index, size, m_valueBuffer.get() + position};
        position += size;
    }
    uint32_t slot = 0;
    for (const ResourceProperty& resource : list.resources)
    {
        textures[resource.name] = {slot++, nullptr};
    }
}

bool Material::SetProperty(const std::string& name, const void* value, uint32_t size)
{
    const auto it = properties.find(name);
    // The size must match exactly, which keeps the copy within this property's bytes.
    if (it == properties.end() || it->second.size != size || it->second.data == nullptr)
    {
        return false;
    }
    std::memcpy(it->second.data, value, size);
    // Records the address of the map's own entry, so the entry must stay in the map while it is
    // listed here.
    changedProperties.insert(&it->second);
    return true;
}

bool Material::GetProperty(const std::string& name, void* value, uint32_t size) const
{
    const auto it = properties.find(name);
    if (it == properties.end() || it->second.size != size || it->second.data == nullptr)
    {
        return false;
    }
    std::memcpy(value, it->second.data, size);
    return true;
}

bool Material::SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture)
{
    const auto it = textures.find(name);
    if (it == textures.end())
    {
        return false;
    }
    it->second.texture = std::move(texture);
    changedTextures.insert(&it->second);
    return true;
}
}  // namespace ZelvarEngine::Rendering
