/*
 * Exercises the parsing of include rules and the check of includes against them, first on a small
 * library written to a temporary folder, then on the repository itself. The fixture writes the
 * library and parses its rules before each test. The parameterized cases add one offending file to
 * that library and expect exactly one message, while the last test takes its rules from the
 * architecture page and runs the check on every component found there.
 */
#include "IncludeRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using ZelvarTests::CheckIncludes;
using ZelvarTests::ComponentRules;
using ZelvarTests::ParseIncludeRules;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// A small library: Low, Mid on Low, High on Mid, Side on Low; Util.h anywhere; the public
// header include/Lib/B.h implemented in Mid.
class IncludeRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of different tests apart. A parameterized name holds a
        // slash, as in IsReportedWithTheRuleItBreaks/Upwards, so that library lies one folder
        // deeper.
        m_repository =
            std::filesystem::temp_directory_path() /
            ("zelvar-include-rules-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run would be checked and counted too.
        std::filesystem::remove_all(m_repository);
        Write("lib/Util.h", "#pragma once\n");
        Write("lib/Low/A.h", "#pragma once\n#include <vector>\n#include \"Util.h\"\n");
        Write("lib/Low/A.cpp", "#include \"Low/A.h\"\n");
        // This file places Lib/B.h in Mid, so including that header stays within the unit.
        Write("lib/Mid/B.cpp", "#include <Lib/B.h>\n#include \"Low/A.h\"\n");
        Write("include/Lib/B.h", "#pragma once\n#include \"Low/A.h\"\n");
        // High is declared on Mid alone, so Low/A.h passes only if the rules reach down through
        // Mid. Missing.h resolves to no file and must be skipped without a message.
        Write("lib/High/C.cpp", "#include \"Mid/B.cpp\"\n#include \"Low/A.h\"\n#include \"Missing.h\"\n");
        Write("lib/Side/D.cpp", "#include \"Low/A.h\"\n");
        m_rules = ParseIncludeRules(
                      "```include-rules\n"
                      "component lib public include/Lib\n"
                      "anywhere Util\n"
                      "Low:\n"
                      "Mid: Low\n"
                      "High: Mid\n"
                      "Side: Low\n"
                      "```\n")
                      .at(0);
    }

    void TearDown() override { std::filesystem::remove_all(m_repository); }

    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories((m_repository / relative).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a check reads it.
        std::ofstream(m_repository / relative) << text;
    }

    std::filesystem::path m_repository;
    ComponentRules m_rules;
};

TEST_F(IncludeRulesTest, IncludesDownwardsWithinAndOfHelpersPass)
{
    size_t checked = 0;
    EXPECT_EQ(CheckIncludes(m_repository, m_rules, &checked), std::vector<std::string>{});
    // Five files under lib besides Util.h, plus the public header: public headers are read and
    // counted as well.
    EXPECT_EQ(checked, 7u);
}

struct WrongInclude
{
    const char* name;
    const char* file;
    const char* text;
    const char* message;
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name
// instead of its raw bytes.
void PrintTo(const WrongInclude& wrong, std::ostream* out)
{
    *out << wrong.name;
}

class WrongIncludeTest : public IncludeRulesTest, public ::testing::WithParamInterface<WrongInclude>
{
};

TEST_P(WrongIncludeTest, IsReportedWithTheRuleItBreaks)
{
    Write(GetParam().file, GetParam().text);
    // Comparing the whole list also proves that the library's own files still pass beside the
    // added one.
    EXPECT_EQ(CheckIncludes(m_repository, m_rules), std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongIncludeTest,
    ::testing::Values(
        WrongInclude{"Upwards", "lib/Low/E.cpp", "#include \"Mid/B.cpp\"\n",
                     "lib/Low/E.cpp:1 includes Mid/B.cpp (Mid), which the rule \"Low:\" does not allow"},
        WrongInclude{
            "Sideways", "lib/Side/E.cpp", "// sideways\n#include \"High/C.cpp\"\n",
            "lib/Side/E.cpp:2 includes High/C.cpp (High), which the rule \"Side: Low\" does not allow"},
        WrongInclude{"ThroughAPublicHeader", "lib/Low/E.cpp", "#include <Lib/B.h>\n",
                     "lib/Low/E.cpp:1 includes Lib/B.h (Mid), which the rule \"Low:\" does not allow"},
        WrongInclude{"APublicHeaderNothingImplements", "include/Lib/F.h", "#include \"High/C.cpp\"\n",
                     "include/Lib/F.h lies in no unit of the include rules"},
        WrongInclude{"InAFolderTheRulesDoNotPlace", "lib/New/E.cpp", "#include \"Low/A.h\"\n",
                     "lib/New/E.cpp lies in no unit of the include rules"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(IncludeRulesText, MalformedRulesNameTheirLine)
{
    // In order: a unit before any component, a component without a folder, a line without a colon,
    // and a unit given twice.
    for (const char* text : {"```include-rules\nLow:\n```\n", "```include-rules\ncomponent\n```\n",
                             "```include-rules\ncomponent lib\nLow Mid\n```\n",
                             "```include-rules\ncomponent lib\nLow:\nLow: Mid\n```\n"})
    {
        try
        {
            ParseIncludeRules(text);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next text.
            ADD_FAILURE() << "accepted: " << text;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find("line "), std::string::npos) << error.what();
        }
    }
}

// The renderer's and the editor core's folders follow the rules the architecture page states.
TEST(RepositoryIncludeRules, HoldInTheRendererAndTheEditorCore)
{
    const std::filesystem::path repository = ZELVAR_SOURCE_DIR;
    const std::vector<ComponentRules> components =
        ParseIncludeRules(ReadText(repository / "docs" / "architecture.md"));
    std::vector<std::string> sources;
    for (const ComponentRules& rules : components)
    {
        sources.push_back(rules.sources);
        size_t checked = 0;
        EXPECT_EQ(CheckIncludes(repository, rules, &checked), std::vector<std::string>{}) << rules.sources;
        // A check that read no files would report no messages either, so a minimum count guards
        // against a wrong folder.
        EXPECT_GT(checked, 20u) << rules.sources;
    }
    // With no components the loop above checks nothing; this comparison is what fails then. It
    // also fixes their order on the page.
    EXPECT_EQ(sources, (std::vector<std::string>{"Engine/ZelvarEngine.Rendering.Vulkan",
                                                 "Editor/ZelvarEditor.Core/src"}));
}
}  // namespace
