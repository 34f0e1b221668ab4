/*
 * Checks that a serialization stream turns typed values into JSON text and back without loss, and
 * that saving and loading files keeps old data whole when something goes wrong. A save writes a
 * marked temporary file and then renames it over the target; the file tests probe this with
 * failing renames, symbolic links, very long names and a killed process. Failures come back as a
 * false result, with a reason for file operations. The stream tests work on strings alone, while
 * the file tests share a fixture that gives each a fresh folder.
 */
#include <ZelvarEngine/Platform/AtomicFile.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace ZelvarEngine;

namespace
{
class SerializationFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name of the running test is part of the path, so tests of this fixture do not meet
        // in one folder.
        m_folder =
            std::filesystem::temp_directory_path() /
            ("zelvar-serialization-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that stopped before TearDown may have left; several tests count the
        // entries of this folder.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Returns the full path so that a call can be passed straight to a load. The stream is a
    // temporary and closes at the end of its statement, so the content is on file before the
    // return. The name may contain a folder, which must exist already.
    std::filesystem::path Write(const std::string& name, const std::string& content) const
    {
        const auto path = m_folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path m_folder;
};

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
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

    // A second stream, so what the getters return can have come through the text alone.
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
    // The variable still holds the earlier text, so the comparison below fails unless the child's
    // value overwrites it.
    EXPECT_TRUE(loaded.Object("child").GetString("name", text));
    EXPECT_EQ(text, "Sphere");
    EXPECT_EQ(loaded.Array("items").size(), 2u);
}

// Floats are written in their shortest form that reads back to the very same float.
TEST(SerializationStream, FloatsAreWrittenShortestAndReadBackExactly)
{
    // Each text has just enough digits to round back to its float: 1/3 needs 0.33333334, while the
    // smallest denormal, about 1.4e-45, is already found again from 1e-45. Whole numbers drop
    // their fraction, except negative zero, since an integer has no sign to keep on 0.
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
        // The comma and line break rest on keys being written in the order they were set, one to a
        // line. They also keep the search from accepting a longer number that merely starts with
        // the expected digits.
        EXPECT_NE(written.find("\"value\": " + std::string(text) + ",\n"), std::string::npos) << written;
        // Number lists stay on one line with no space after the comma.
        EXPECT_NE(written.find("\"list\": [" + std::string(text) + "," + text + "]"), std::string::npos)
            << written;

        SerializationStream loaded;
        ASSERT_TRUE(loaded.LoadFromString(written)) << written;
        // Starts at a value that no case uses, so a read that left it alone would be noticed.
        float read = 1.0f;
        std::vector<float> list;
        ASSERT_TRUE(loaded.GetFloat("value", read)) << text;
        ASSERT_TRUE(loaded.GetFloats("list", list)) << text;
        // Compares the bits because == treats 0.0 and -0.0 as equal.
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
    // A failed read leaves the variable as it was, so a caller can set a default first and ignore
    // the result.
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(stream.GetVector3("v", vector)) << "two numbers are not a vector";
    EXPECT_EQ(vector, Vector3(9, 9, 9));
    EXPECT_FALSE(stream.HasObject("o"));
    // Asking for an object under a key of another type gives an empty stream, so nested reads
    // simply find nothing.
    EXPECT_TRUE(stream.Object("o").Empty());
    EXPECT_EQ(stream.Array("a").size(), 1u) << "non-object elements are skipped";
    // A malformed and a missing id both read as the nil Guid; this call alone does not tell them
    // apart.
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
    // Valid text has hyphens at fixed places, digits in either case and optionally braces around
    // it. The refused rows are one digit short, have an x in place of the first hyphen, end in a
    // g, or are empty.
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
            // Both accepted forms name the same id, which is written back in lower case without
            // braces.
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
    // The second row is valid JSON, but a stream needs an object at the top level, so it fails for
    // a different reason than the others.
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
        // Set before the load: a loader that cleared the stream before parsing would lose this
        // key.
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
    // The empty braces are the end iterator, so the distance is the number of entries in the
    // folder, here just the scene file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1)
        << "no temporary file remains";
}

TEST_F(SerializationFiles, AFailedSaveLeavesWhatStoodThereAndNoTemporary)
{
    // A folder cannot be replaced by a file: the rename fails after the temporary was written.
    const auto folder = m_folder / "keep.json";
    std::filesystem::create_directory(folder);
    Write("keep.json/inside.txt", "kept");
    SerializationStream stream;
    stream.SetBool("good", false);
    std::string error;
    // The target is a folder with content, so the rename is refused after the temporary file has
    // already been written, and the save must clean up after itself.
    EXPECT_FALSE(stream.SaveToFile(folder, &error));
    // The reason is the system's, so the user can act on it.
    EXPECT_NE(error.find("keep.json: Is a directory"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(folder / "inside.txt"), "kept");
    // The one entry left is the folder keep.json itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1)
        << "the temporary file is removed";

    // A missing parent folder makes the save fail; it is not created on the way.
    EXPECT_FALSE(stream.SaveToFile(m_folder / "no-such-folder" / "x.json", &error));
    EXPECT_NE(error.find("x.json: No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "no-such-folder"));
}

TEST_F(SerializationFiles, SaveReplacesLinksAndNeverWritesThroughThem)
{
    const auto outside = Write("outside.txt", "outside");
    struct Case
    {
        const char* name;
        const char* link;  // a link the project ships, pointing at `outside`
    };
    const Case cases[] = {
        {"scene.zscene", "scene.zscene"},           // the saved file itself is a link
        {"material.zmat", "material.zmat.tmp"},     // a temporary name an older save used
        {"asset.png.json", ".asset.png.json.tmp"},  // a hidden name beside it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        // A rename replaces a link at the target instead of following it, which covers the first
        // case. In the other two, a save that opened the linked name as its temporary file would
        // write into outside.txt.
        std::filesystem::create_symlink(outside, m_folder / c.link);
        SerializationStream stream;
        stream.SetString("saved", c.name);
        ASSERT_TRUE(stream.SaveToFile(m_folder / c.name));
        EXPECT_EQ(ReadAll(outside), "outside");
        // The saved name must now be a plain file, also where it was the link before.
        EXPECT_FALSE(std::filesystem::is_symlink(m_folder / c.name));
        SerializationStream loaded;
        std::string saved;
        ASSERT_TRUE(loaded.LoadFromFile(m_folder / c.name));
        EXPECT_TRUE(loaded.GetString("saved", saved));
        EXPECT_EQ(saved, c.name);
    }
}

TEST_F(SerializationFiles, SaveWorksForNamesAtTheFileNameLimit)
{
    // 250 + 5 = 255 characters, the usual limit for one file name on Linux. A temporary name made
    // by adding a suffix to the full name would be too long, so the save has to build a shorter
    // one.
    const auto path = m_folder / (std::string(250, 'n') + ".json");
    SerializationStream stream;
    stream.SetInt("version", 1);
    std::string error;
    EXPECT_TRUE(stream.SaveToFile(path, &error)) << error;
    EXPECT_TRUE(SerializationStream().LoadFromFile(path));
}

TEST_F(SerializationFiles, OnlyMarkedTemporaryNamesOfSavesCountAsInterruptedSaves)
{
    struct Case
    {
        const char* name;
        bool marked;  // carries the attribute a save gives its temporary file
        bool interrupted;
    };
    // A leftover needs both the marker and the full name pattern: a dot, a file name that is not
    // empty, a dot, eight letters or digits, and .tmp in lower case. The marked rows that are
    // refused each break the pattern, for example with seven characters, a hyphen among the eight,
    // or nothing between the first two dots.
    const Case cases[] = {
        {".Main.zscene.Ab3dE9xZ.tmp", true, true},
        {".a.00000000.tmp", true, true},
        {".Main.zscene.Ab3dE9xZ.tmp", false, false},
        {".notes.20240101.tmp", false, false},
        {"Main.zscene.tmp", true, false},
        {"Main.zscene.Ab3dE9xZ.tmp", true, false},
        {".Main.zscene.Ab3dE9x.tmp", true, false},
        {".Main.zscene.Ab3-E9xZ.tmp", true, false},
        {".Main.zscene", true, false},
        {"..Ab3dE9xZ.tmp", true, false},
        {".Main.zscene.Ab3dE9xZ.TMP", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.marked ? " (marked)" : ""));
        const auto path = Write(c.name, "{");
        if (c.marked)
        {
            // The value is one byte long, and flags of 0 create or replace the attribute. The
            // temporary folder's file system must support extended attributes, otherwise the test
            // stops here.
            ASSERT_EQ(::setxattr(path.c_str(), Platform::kInterruptedSaveMarker, "1", 1, 0), 0);
        }
        EXPECT_EQ(Platform::IsInterruptedSaveFile(path), c.interrupted);
        // Needed because the first and third rows use the same name: writing over the existing
        // file would keep its attribute, and the unmarked row would then count as marked.
        std::filesystem::remove(path);
    }
    EXPECT_FALSE(Platform::IsInterruptedSaveFile(""));

    // A saved file renamed to such a name is the user's, not a leftover.
    const auto saved = m_folder / "notes.zscene";
    ASSERT_TRUE(SerializationStream().SaveToFile(saved));
    const auto renamed = m_folder / ".notes.20240101.tmp";
    // A rename carries extended attributes along, so this holds only if a finished save no longer
    // has the marker on its file.
    std::filesystem::rename(saved, renamed);
    EXPECT_FALSE(Platform::IsInterruptedSaveFile(renamed));
}

TEST_F(SerializationFiles, AKilledSaveLeavesTheOldOrTheNewFileAndOnlyRecognisedLeftovers)
{
    const auto path = m_folder / "scene.zscene";
    const auto contentOf = [](int n)
    {
        SerializationStream stream;
        // 20000 numbers make the file large enough for a kill to have a chance of landing in the
        // middle of a write.
        stream.SetFloats("values", std::vector<float>(20000, static_cast<float>(n)));
        return stream;
    };
    ASSERT_TRUE(contentOf(0).SaveToFile(path));
    // The file holds the stream's text plus a final line break. These are the two complete
    // contents that may be found after a kill.
    const std::string texts[] = {contentOf(0).ToString() + "\n", contentOf(1).ToString() + "\n"};
    for (int round = 0; round < 20; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Switches between 1 and 0 without end, so the child never returns into the test
            // framework; only the kill below stops it.
            for (int n = 1;; n = 1 - n)
            {
                contentOf(n).SaveToFile(path);
            }
        }
        // The delay grows from 5 to 5 + 19 * 3 = 62 milliseconds, so the kills fall at different
        // points of a save. SIGKILL cannot be caught, which leaves the child no chance to tidy up.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so no save is still running while the file is read.
        const std::string now = ReadAll(path);
        EXPECT_TRUE(now == texts[0] || now == texts[1])
            << "round " << round << ": " << now.size() << " bytes";
        // Leftovers are not removed between rounds, so each round checks those of the earlier ones
        // again.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        {
            EXPECT_TRUE(entry.path() == path || Platform::IsInterruptedSaveFile(entry.path()))
                << entry.path();
        }
    }
}

// The system ends a name at a NUL: "A\0B.zmat" and its metadata would both land in "A".
TEST_F(SerializationFiles, NamesHoldingANulAreRefusedForReadingAndWriting)
{
    // The length of 8 is passed because a string built from the bare literal would end at the NUL
    // and hold just "A".
    const std::filesystem::path material = m_folder / std::string("A\0B.zmat", 8);
    SerializationStream stream;
    stream.SetInt("version", 1);
    std::string error;
    EXPECT_FALSE(stream.SaveToFile(material, &error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
    // Appending to the string keeps the NUL inside the name, so the metadata path has to be
    // refused as well.
    EXPECT_FALSE(stream.SaveToFile(material.string() + ".json", &error));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder)) << "nothing was written under the cut name";

    // Puts a valid file under the cut name: a load that let the NUL through would open it and
    // succeed.
    Write("A", "{}");
    EXPECT_FALSE(SerializationStream().LoadFromFile(material, &error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
}

TEST_F(SerializationFiles, NonRegularFilesAreRefusedWithoutWaiting)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so a load without this
    // check would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((m_folder / "fifo.zscene").c_str(), 0600), 0);
    std::filesystem::create_directory(m_folder / "folder.zscene");
    // The link leads to the FIFO, so the check must look at what the name resolves to and not stop
    // at the link.
    std::filesystem::create_symlink(m_folder / "fifo.zscene", m_folder / "link.zscene");
    for (const char* name : {"fifo.zscene", "folder.zscene", "link.zscene"})
    {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(SerializationStream().LoadFromFile(m_folder / name, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(SerializationStream, NumbersBeyondTheFloatRangeNeverMakeAFileThatCannotBeRead)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Written
    {
        const char* name;
        float value;
        float reread;
    };
    // JSON has no form for infinity or NaN. Infinities are written as the largest float of the
    // same sign and NaN as 0, so the text stays readable at the price of the exact value.
    const Written written[] = {
        {"infinity", kInfinity, kMax},
        {"negative infinity", -kInfinity, -kMax},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"largest float", kMax, kMax},
    };
    for (const Written& c : written)
    {
        SCOPED_TRACE(c.name);
        SerializationStream stream;
        stream.SetFloat("single", c.value);
        stream.SetFloats("list", {1.0f, c.value});
        SerializationStream loaded;
        ASSERT_TRUE(loaded.LoadFromString(stream.ToString())) << stream.ToString();
        // Differs from every expected result, so a read that changed nothing would fail the
        // comparison.
        float single = 0.5f;
        std::vector<float> list;
        EXPECT_TRUE(loaded.GetFloat("single", single));
        EXPECT_EQ(single, c.reread);
        EXPECT_TRUE(loaded.GetFloats("list", list));
        EXPECT_EQ(list, (std::vector<float>{1.0f, c.reread}));
    }

    struct Read
    {
        const char* text;
        bool readsAsFloat;
    };
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not. 1e400 is beyond
    // even a double, whose limit is about 1.8e308. The last number is 2^64 - 1, an integer that
    // reads as a float after rounding.
    const Read read[] = {
        {"3.4e38", true}, {"-3.4e38", true}, {"3.5e38", false}, {"1e39", false},
        {"-1e39", false}, {"1e400", false},  {"-1e400", false}, {"18446744073709551615", true},
    };
    for (const Read& c : read)
    {
        SCOPED_TRACE(c.text);
        SerializationStream stream;
        // The number goes in three places: a single value, the second element of a list, and a
        // nested array that no getter here reads.
        ASSERT_TRUE(stream.LoadFromString(std::string(R"({"n": )") + c.text + R"(, "l": [0, )" + c.text +
                                          R"(], "o": {"deep": [)" + c.text + "]}}"));
        float value = 0.5f;
        std::vector<float> list;
        EXPECT_EQ(stream.GetFloat("n", value), c.readsAsFloat);
        // One element out of range refuses the whole list, although its first element, 0, would
        // fit.
        EXPECT_EQ(stream.GetFloats("l", list), c.readsAsFloat);
        if (!c.readsAsFloat)
        {
            EXPECT_EQ(value, 0.5f) << "a refused number leaves the value as it was";
        }
        // A stream also writes back keys that nobody read, so even 1e400 in the nested array must
        // come out as text that parses again.
        SerializationStream again;
        EXPECT_TRUE(again.LoadFromString(stream.ToString()))
            << "kept keys are written as JSON too: " << stream.ToString();
    }
}
