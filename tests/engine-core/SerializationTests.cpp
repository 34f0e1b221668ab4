#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace ZelvarEngine;

namespace
{
class SerializationFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("zelvar-serialization-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path Write(const std::string& name, const std::string& content) const
    {
        const auto path = m_folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path m_folder;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(SerializationStream, TypedValuesRoundTripThroughText)
{
    const Guid guid = NewGuid();
    SerializationStream child;
    child.SetString("name", "Sphere");
    SerializationStream stream;
    stream.SetString("text", "h\u00e9llo \"quoted\"");
    stream.SetFloat("float", 0.25f);
    stream.SetInt("int", -42);
    stream.SetBool("flag", true);
    stream.SetVector3("position", {1.5f, -2.0f, 3.25f});
    stream.SetColor("color", {0.2f, 0.4f, 0.6f, 1.0f});
    stream.SetStrings("tags", {"a", "b"});
    stream.SetGuid("uuid", guid);
    stream.SetObject("child", child);
    stream.SetArray("items", {child, child});

    SerializationStream loaded;
    ASSERT_TRUE(loaded.LoadFromString(stream.ToString()));
    std::string text;
    float number = 0;
    int64_t integer = 0;
    bool flag = false;
    Vector3 position;
    Color color;
    std::vector<std::string> tags;
    EXPECT_TRUE(loaded.GetString("text", text));
    EXPECT_EQ(text, "h\u00e9llo \"quoted\"");
    EXPECT_TRUE(loaded.GetFloat("float", number));
    EXPECT_EQ(number, 0.25f);
    EXPECT_TRUE(loaded.GetInt("int", integer));
    EXPECT_EQ(integer, -42);
    EXPECT_TRUE(loaded.GetBool("flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(loaded.GetVector3("position", position));
    EXPECT_EQ(position, Vector3(1.5f, -2.0f, 3.25f));
    EXPECT_TRUE(loaded.GetColor("color", color));
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_TRUE(loaded.GetStrings("tags", tags));
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loaded.GetGuid("uuid"), guid);
    EXPECT_TRUE(loaded.Object("child").GetString("name", text));
    EXPECT_EQ(text, "Sphere");
    EXPECT_EQ(loaded.Array("items").size(), 2u);
}

// Floats are written in their shortest form that reads back to the very same float.
TEST(SerializationStream, FloatsAreWrittenShortestAndReadBackExactly)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-12.0f, "-12"},
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {1.5f, "1.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& [value, text] : cases)
    {
        SerializationStream stream;
        stream.SetFloat("value", value);
        stream.SetFloats("list", {value, value});
        const std::string written = stream.ToString();
        EXPECT_NE(written.find("\"value\": " + std::string(text) + ",\n"), std::string::npos) << written;
        EXPECT_NE(written.find("\"list\": [" + std::string(text) + "," + text + "]"), std::string::npos)
            << written;

        SerializationStream loaded;
        ASSERT_TRUE(loaded.LoadFromString(written)) << written;
        float read = 1.0f;
        std::vector<float> list;
        ASSERT_TRUE(loaded.GetFloat("value", read)) << text;
        ASSERT_TRUE(loaded.GetFloats("list", list)) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value)) << text;
        EXPECT_EQ(list, std::vector<float>({value, value})) << text;
    }
}

TEST(SerializationStream, MissingKeysAndWrongTypesAreReportedNotThrown)
{
    SerializationStream stream;
    ASSERT_TRUE(
        stream.LoadFromString(R"({"s": 1, "v": [1, 2], "o": "x", "a": [1, {"k": "v"}], "g": "not-a-uuid"})"));
    std::string text = "unchanged";
    Vector3 vector{9, 9, 9};
    EXPECT_FALSE(stream.GetString("s", text));
    EXPECT_FALSE(stream.GetString("missing", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(stream.GetVector3("v", vector)) << "two numbers are not a vector";
    EXPECT_EQ(vector, Vector3(9, 9, 9));
    EXPECT_FALSE(stream.HasObject("o"));
    EXPECT_TRUE(stream.Object("o").Empty());
    EXPECT_EQ(stream.Array("a").size(), 1u) << "non-object elements are skipped";
    EXPECT_TRUE(stream.GetGuid("g").is_nil());
    EXPECT_TRUE(stream.GetGuid("missing").is_nil());
}

TEST(SerializationStream, GuidTextForms)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"467ac325-1305-45bf-8088-f45f249077db", true},  {"{467AC325-1305-45BF-8088-F45F249077DB}", true},
        {"467ac325-1305-45bf-8088-f45f249077d", false},  {"467ac325x1305-45bf-8088-f45f249077db", false},
        {"467ac325-1305-45bf-8088-f45f249077dg", false}, {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Guid guid = GuidFromString(c.text);
        EXPECT_EQ(!guid.is_nil(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(GuidToString(guid), "467ac325-1305-45bf-8088-f45f249077db");
        }
    }
}

TEST_F(SerializationFiles, MalformedFilesFailWithAReasonAndKeepTheContent)
{
    struct Case
    {
        const char* name;
        const char* content;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"truncated.json", R"({"uuid": "abc)", "invalid JSON"},
        {"array.json", R"([1, 2, 3])", "not an object"},
        {"empty.json", "", "invalid JSON"},
        {"binary.json", "\x01\x02\xff", "invalid JSON"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializationStream stream;
        stream.SetString("kept", "yes");
        std::string error;
        EXPECT_FALSE(stream.LoadFromFile(Write(c.name, c.content), &error));
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << "the reason names the file: " << error;
        EXPECT_TRUE(stream.Has("kept"));
    }
    std::string error;
    EXPECT_FALSE(SerializationStream().LoadFromFile(m_folder / "missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST_F(SerializationFiles, SaveReplacesTheFileWholeAndLeavesNoTemporary)
{
    SerializationStream first;
    first.SetString("version", "1");
    const auto path = m_folder / "scene.zscene";
    ASSERT_TRUE(first.SaveToFile(path));

    SerializationStream second;
    second.SetString("version", "2");
    ASSERT_TRUE(second.SaveToFile(path));

    SerializationStream loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    std::string version;
    EXPECT_TRUE(loaded.GetString("version", version));
    EXPECT_EQ(version, "2");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1)
        << "no temporary file remains";
}

TEST_F(SerializationFiles, AFailedSaveKeepsTheOldFile)
{
    const auto path = Write("keep.json", R"({"good": true})");
    // The temporary file cannot be created where a folder of that name stands.
    std::filesystem::create_directory(m_folder / "keep.json.tmp");
    SerializationStream stream;
    stream.SetBool("good", false);
    std::string error;
    EXPECT_FALSE(stream.SaveToFile(path, &error));
    // The reason is the system's, so the user can act on it.
    EXPECT_NE(error.find("keep.json.tmp: Is a directory"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), R"({"good": true})");

    EXPECT_FALSE(stream.SaveToFile(m_folder / "no-such-folder" / "x.json", &error));
    EXPECT_NE(error.find("x.json.tmp: No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "no-such-folder"));
}
