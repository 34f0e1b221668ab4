/*
 * Checks how a material packs its uniform values into one byte buffer, numbers its texture slots
 * and records what was edited. Each test builds its own material, so no state passes from one test
 * to the next. Writes go in through the typed setters, and the tests then look at the getters, the
 * public maps and the sets of changed entries to see what a write, accepted or refused, left
 * behind.
 */
#include <ZelvarEngine/Rendering/Material.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace ZelvarEngine;
using namespace ZelvarEngine::Rendering;

namespace
{
class TestProgram : public ShaderProgram
{
public:
    ProgramType GetProgramType() const override { return ProgramType::Rasterization; }
};

Material MakeMaterial()
{
    ProgramPropertyList list;
    // The last number is a size in bytes and the middle one the index the property keeps. Packed
    // without gaps the sizes give offsets 0, 16 and 20 and a total of 16 + 4 + 4 = 24.
    list.uniforms = {{"color", 1, 16}, {"ambient", 2, 4}, {"diffuse", 3, 4}};
    list.resources = {{"albedo", 4}, {"normalMap", 6}};
    return Material(std::make_shared<TestProgram>(), list);
}
}  // namespace

TEST(Material, PacksValuesBackToBackInPropertyOrder)
{
    Material material = MakeMaterial();
    EXPECT_EQ(material.GetValueBufferSize(), 24u);
    const uint8_t* base = material.GetValueBuffer();
    EXPECT_EQ(material.properties.at("color").data, base);
    EXPECT_EQ(material.properties.at("ambient").data, base + 16);
    EXPECT_EQ(material.properties.at("diffuse").data, base + 20);
    EXPECT_EQ(material.properties.at("ambient").index, 2);
    for (uint32_t i = 0; i < material.GetValueBufferSize(); ++i)
    {
        EXPECT_EQ(base[i], 0) << "zero-initialised";
    }
    // Slots count the resources from 0 in list order; they do not follow the numbers 4 and 6 given
    // in the list.
    EXPECT_EQ(material.textures.at("albedo").slot, 0u);
    EXPECT_EQ(material.textures.at("normalMap").slot, 1u);
}

TEST(Material, WritesOnlyValuesOfTheRightSize)
{
    Material material = MakeMaterial();
    struct Case
    {
        const char* name;
        std::function<bool(Material&)> write;
        bool accepted;
    };
    // The cases run in order on one material, so a refused write that still touched the buffer
    // would spoil the colour stored by the first case.
    const Case cases[] = {
        {"colour into colour",
         [](Material& m) {
             return m.SetColor("color", {1, 0.5f, 0.25f, 1});
         },
         true},
        {"float into float", [](Material& m) { return m.SetFloat("ambient", 0.2f); }, true},
        {"float into colour", [](Material& m) { return m.SetFloat("color", 9.0f); }, false},
        {"colour into float",
         [](Material& m) {
             return m.SetColor("diffuse", {9, 9, 9, 9});
         },
         false},
        {"unknown name", [](Material& m) { return m.SetFloat("specular", 9.0f); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(material), c.accepted);
    }
    Color color;
    float ambient = 0;
    // Starts at 1 so that reading 0 shows the getter really wrote the variable.
    float diffuse = 1;
    EXPECT_TRUE(material.GetColor("color", color));
    EXPECT_EQ(color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(material.GetFloat("ambient", ambient));
    EXPECT_EQ(ambient, 0.2f);
    EXPECT_TRUE(material.GetFloat("diffuse", diffuse));
    EXPECT_EQ(diffuse, 0.0f) << "refused writes change nothing";
    // Two accepted writes give two entries. The set holds pointers into the properties map, so an
    // entry is looked up by address, not by name.
    EXPECT_EQ(material.changedProperties.size(), 2u);
    EXPECT_TRUE(material.changedProperties.count(&material.properties.at("color")));
}

TEST(Material, AssigningATextureMarksItsSlotChanged)
{
    Material material = MakeMaterial();
    auto texture = std::make_shared<Texture2D>(std::vector<uint8_t>(4, 255), 1, 1, TextureFormat::R8G8B8A8);
    EXPECT_TRUE(material.SetTexture("normalMap", texture));
    EXPECT_FALSE(material.SetTexture("missing", texture));
    EXPECT_EQ(material.textures.at("normalMap").texture, texture);
    // Stops the test here if the set is empty, because the next line dereferences its first
    // element.
    ASSERT_EQ(material.changedTextures.size(), 1u);
    EXPECT_EQ((*material.changedTextures.begin())->slot, 1u);
}

TEST(Material, WithoutAPropertyListHasNothingToEdit)
{
    Material material(std::make_shared<TestProgram>());
    EXPECT_EQ(material.GetValueBufferSize(), 0u);
    EXPECT_TRUE(material.properties.empty());
    EXPECT_TRUE(material.textures.empty());
    EXPECT_FALSE(material.SetFloat("ambient", 1.0f));
}
