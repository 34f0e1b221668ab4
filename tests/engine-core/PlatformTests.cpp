#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Platform/Input.h>

#include <gtest/gtest.h>

using namespace ZelvarEngine::Platform;

TEST(Platform, ExecutablePathIsTheFolderOfThisTest)
{
    const auto folder = Application::GetExecutablePath();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder / "ZelvarEngineCoreTests"));
}

TEST(Platform, StringConversionsRoundTripUnicode)
{
    const char* texts[] = {"", "plain/path.hlsl", "caf\u00e9 \u65e5\u672c", "emoji \U0001F600"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(WStringToString(CharToString(text)), text);
    }
    EXPECT_EQ(CharToString("caf\u00e9"), L"caf\u00e9");
    EXPECT_EQ(CharToString(nullptr), L"");
}

TEST(Platform, WindowWithoutHandleIsOffscreen)
{
    GraphicWindow window({800, 600, L"title"});
    EXPECT_TRUE(window.IsOffscreen());
    EXPECT_EQ(window.GetWidth(), 800);
    window.SetSize(10, 20);
    EXPECT_EQ(window.GetHeight(), 20);
    EXPECT_FALSE(GraphicWindow({1, 1, L""}, 42).IsOffscreen());
}

TEST(Platform, InputKeepsKeysAndAccumulatesMouseMovement)
{
    Input::Reset();
    Input::SetKeyDown(Key::W, true);
    Input::AddMouseDelta(3, -1);
    Input::AddMouseDelta(2, 4);
    EXPECT_TRUE(Input::IsKeyDown(Key::W));
    EXPECT_FALSE(Input::IsKeyDown(Key::S));
    float dx = 0;
    float dy = 0;
    Input::TakeMouseDelta(dx, dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 3);
    Input::TakeMouseDelta(dx, dy);
    EXPECT_EQ(dx, 0) << "taking the movement resets it";
    Input::Reset();
    EXPECT_FALSE(Input::IsKeyDown(Key::W));
}
