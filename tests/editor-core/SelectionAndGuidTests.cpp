// UUID text forms, the selection grammar and the selection's callbacks.
#include <ZelvarEditor/CallbackSubscription.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/SelectionManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace ZelvarEditor::Core
{
namespace
{
TEST(GuidGenerator, TextFormRoundTripsInLowerCase)
{
    // The canonical text is 36 characters long: 32 hexadecimal digits in groups of 8, 4, 4, 4 and
    // 12, joined by 4 hyphens. The UUID is a fresh one each run, so the checks cover its form and
    // the round trip rather than a fixed value.
    const ZelvarEngine::Guid guid = GuidGenerator::GenerateGUID();
    const std::string text = GuidGenerator::GUIDToString(guid);
    EXPECT_EQ(text.size(), 36u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(GuidGenerator::GenerateGUIDFromString(text), guid);
    // Upper-case digits are accepted when reading, but writing gives them back in lower case, so a
    // text that went through both may differ from its input.
    EXPECT_EQ(GuidGenerator::GUIDToString(
                  GuidGenerator::GenerateGUIDFromString("467AC325-1305-45BF-8088-F45F249077DB")),
              "467ac325-1305-45bf-8088-f45f249077db");
}

TEST(GuidGenerator, MalformedTextGivesTheNilUUID)
{
    // Each text breaks the form in one way: nothing at all, a first group alone, one character too
    // many, an "x" where the first hyphen belongs, a digit outside 0-9 and a-f, and an opening
    // brace with no closing one. The parser reports failure by its result, so a caller has to test
    // for the nil UUID.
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
    // The returned id is the only handle for taking the callback out again. The callback runs
    // inside SetSelectedObject, so `seen` can be checked right after each call.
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
    // Captured by reference, because the id is known only once the registration has returned; the
    // callback reads it later, when it runs.
    uint64_t self = 0;
    self = selection.RegisterSelectionChangedCallback(
        [&](const std::string&)
        {
            ++selfCalls;
            // Unregistering comes before the nested selection. In the other order the nested call
            // would run this same callback again, and so on without end.
            selection.UnregisterSelectionChangedCallback(self);
            selection.SetSelectedObject("Camera");
        });
    selection.SetSelectedObject("Light");
    selection.SetSelectedObject("RenderSettings");
    // "Light" runs the callback, which selects "Camera" from within; "RenderSettings" then finds
    // it gone and is not overridden.
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(selection.GetSelectedObject(), "RenderSettings");
}

TEST(SelectionManager, SeveralEntitiesAreChosenTogetherWithTheLastOneAsPrimary)
{
    const std::string a = "GameEntity:467ac325-1305-45bf-8088-f45f249077db";
    const std::string b = "GameEntity:00000000-1305-45bf-8088-f45f249077db";
    struct Case
    {
        std::vector<std::string> chosen;
        std::vector<std::string> expected;
    };
    // Entities keep the order they were chosen in, while empty and repeated entries drop out: {a,
    // "", a, b} gives {a, b}. Anything that is not an entity cannot share a selection, so it
    // displaces the entities wherever it stands in the list.
    for (const Case& c :
         {Case{{a, b}, {a, b}}, Case{{b, a}, {b, a}}, Case{{a, "", a, b}, {a, b}},
          Case{{a, "Light", b}, {"Light"}}, Case{{a, "Assets/M.zmaterial"}, {"Assets/M.zmaterial"}},
          Case{{}, {}}, Case{{""}, {}}})
    {
        SelectionManager selection;
        std::vector<std::string> seen;
        selection.RegisterSelectionChangedCallback([&](const std::string& s) { seen.push_back(s); });
        selection.SetSelectedObjects(c.chosen);
        EXPECT_EQ(selection.GetSelectedObjects(), c.expected);
        // The last entry is the primary one, and an empty set has the empty string as its primary.
        const std::string primary = c.expected.empty() ? "" : c.expected.back();
        EXPECT_EQ(selection.GetSelectedObject(), primary);
        // The expected list has one element even when nothing is selected, so clearing must also
        // notify once, with an empty string.
        EXPECT_EQ(seen, std::vector<std::string>{primary}) << "one notice with the primary selection";
        for (const std::string& s : c.expected)
        {
            EXPECT_TRUE(selection.IsSelected(s)) << s;
        }
    }

    SelectionManager selection;
    selection.SetSelectedObjects({a, "", b});
    ASSERT_EQ(selection.GetSelectedEntities().size(), 2u);
    // GetSelectedEntities gives UUIDs rather than selection texts, so OfEntity turns the second
    // one back for the comparison.
    EXPECT_EQ(Selection::OfEntity(selection.GetSelectedEntities()[1]), b);
    selection.SetSelectedObject(a);
    EXPECT_EQ(selection.GetSelectedObjects(), std::vector<std::string>{a}) << "one choice replaces the set";
    EXPECT_FALSE(selection.IsSelected(b));
}

TEST(Selection, SceneObjectsAreEntitiesAndTheSettingsEntriesNotAssetFiles)
{
    struct Case
    {
        std::string selection;
        bool sceneObject;
    };
    // The fixed entries match as whole words, so "Lights" is refused, and the entity prefix counts
    // only at the very start, so an asset path containing it stays an asset.
    for (const Case& c :
         {Case{"GameEntity:467ac325-1305-45bf-8088-f45f249077db", true}, Case{"Light", true},
          Case{"Camera", true}, Case{"RenderSettings", true}, Case{"Behaviours", true}, Case{"", false},
          Case{"Lights", false}, Case{"Assets/Light", false}, Case{"Assets/GameEntity:x.png", false}})
    {
        EXPECT_EQ(Selection::IsSceneObject(c.selection), c.sceneObject) << c.selection;
    }
}

TEST(Selection, AnEntitySelectionNamesItsUUIDAndNothingElseNamesOne)
{
    const ZelvarEngine::Guid uuid =
        GuidGenerator::GenerateGUIDFromString("467ac325-1305-45bf-8088-f45f249077db");
    EXPECT_EQ(Selection::OfEntity(uuid), "GameEntity:467ac325-1305-45bf-8088-f45f249077db");
    EXPECT_EQ(Selection::EntityOf(Selection::OfEntity(uuid)), uuid);
    // No entity is told by nullopt, not by a nil UUID; a bare prefix with no UUID behind it counts
    // as none too.
    for (const std::string_view other : {"", "GameEntity:", "Camera", "Assets/GameEntity:x.png"})
    {
        EXPECT_EQ(Selection::EntityOf(other), std::nullopt) << other;
    }
}

TEST(CallbackSubscription, UnregistersWhenItGoesAndOutlivesItsOwnerSafely)
{
    auto selection = std::make_shared<SelectionManager>();
    int calls = 0;
    const auto subscribe = [&]
    {
        // Each call registers another callback and hands its id, with the owner and the function
        // that undoes it, to the subscription.
        return CallbackSubscription(
            selection, selection->RegisterSelectionChangedCallback([&](const std::string&) { ++calls; }),
            &SelectionManager::UnregisterSelectionChangedCallback);
    };
    {
        CallbackSubscription moved;
        {
            CallbackSubscription subscription = subscribe();
            // The source of the move is destroyed at the end of this inner block. It must have
            // given up its registration by then, or its destructor would take the callback out and
            // the count below would stay at 0.
            moved = std::move(subscription);
        }
        selection->SetSelectedObject("Light");
        EXPECT_EQ(calls, 1) << "a moved subscription stays registered";
    }
    selection->SetSelectedObject("Camera");
    EXPECT_EQ(calls, 1) << "a destroyed subscription is unregistered";

    // Held by pointer so that the test decides the order: the manager goes first, the subscription
    // after it.
    auto outliving = std::make_unique<CallbackSubscription>(subscribe());
    selection.reset();
    outliving.reset();  // its owner is gone: nothing to unregister, and no crash
}
}  // namespace
}  // namespace ZelvarEditor::Core
