// UUID text forms and the selection's callbacks.
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/SelectionManager.h>

#include <gtest/gtest.h>

namespace ZelvarEditor::Core
{
namespace
{
TEST(GuidGenerator, TextFormRoundTripsInLowerCase)
{
    const ZelvarEngine::Guid guid = GuidGenerator::GenerateGUID();
    const std::string text = GuidGenerator::GUIDToString(guid);
    EXPECT_EQ(text.size(), 36u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(GuidGenerator::GenerateGUIDFromString(text), guid);
    EXPECT_EQ(GuidGenerator::GUIDToString(
                  GuidGenerator::GenerateGUIDFromString("467AC325-1305-45BF-8088-F45F249077DB")),
              "467ac325-1305-45bf-8088-f45f249077db");
}

TEST(GuidGenerator, MalformedTextGivesTheNilUUID)
{
    for (const char* text :
         {"", "467ac325", "467ac325-1305-45bf-8088-f45f249077dbX", "467ac325x1305-45bf-8088-f45f249077db",
          "g67ac325-1305-45bf-8088-f45f249077db", "{467ac325-1305-45bf-8088-f45f249077db"})
    {
        EXPECT_TRUE(GuidGenerator::GenerateGUIDFromString(text).is_nil()) << text;
    }
}

TEST(SelectionManager, CallbacksRunAtOnceUntilUnregistered)
{
    SelectionManager selection;
    std::vector<std::string> seen;
    const uint64_t id =
        selection.RegisterSelectionChangedCallback([&](const std::string& s) { seen.push_back(s); });
    selection.SetSelectedObject("Light");
    EXPECT_EQ(seen, std::vector<std::string>{"Light"});
    selection.SetSelectedObject("Light");
    EXPECT_EQ(seen.size(), 2u) << "selecting the same thing again notifies again";
    EXPECT_EQ(selection.GetSelectedObject(), "Light");

    selection.UnregisterSelectionChangedCallback(id);
    selection.SetSelectedObject("");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SelectionManager, ACallbackMaySelectAgainAndUnregisterItself)
{
    SelectionManager selection;
    int selfCalls = 0;
    uint64_t self = 0;
    self = selection.RegisterSelectionChangedCallback(
        [&](const std::string&)
        {
            ++selfCalls;
            selection.UnregisterSelectionChangedCallback(self);
            selection.SetSelectedObject("Camera");
        });
    selection.SetSelectedObject("Light");
    selection.SetSelectedObject("RenderSettings");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(selection.GetSelectedObject(), "RenderSettings");
}
}  // namespace
}  // namespace ZelvarEditor::Core
