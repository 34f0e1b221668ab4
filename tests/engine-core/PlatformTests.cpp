/*
 * Checks the platform layer: the executable's folder, string conversion, offscreen windows, input
 * state and work run on a large stack. Input is state shared by the whole process, so its test
 * resets it before and after use. A large-stack call blocks its caller until the work ends, hands
 * the work's exception back to the caller, and reports a stack it cannot provide through its
 * return value and an error text. A wait hook runs on the blocked caller in the meantime.
 */
#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Platform/Input.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

using namespace ZelvarEngine::Platform;

TEST(Platform, ExecutablePathIsTheFolderOfThisTest)
{
    const auto folder = Application::GetExecutablePath();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Ties the test to the name of its own binary: renaming that target breaks this check even
    // when the path is right.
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
    // Movements add up per axis: 3 + 2 = 5 and -1 + 4 = 3.
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 3);
    Input::TakeMouseDelta(dx, dy);
    EXPECT_EQ(dx, 0) << "taking the movement resets it";
    Input::Reset();
    EXPECT_FALSE(Input::IsKeyDown(Key::W));
}

namespace
{
// Recurses `depth` times; each frame is handed to the next call, so all of them stay on the
// stack at once. Returns `depth`.
size_t Recurse(size_t depth, const volatile char* parent)
{
    // Being volatile keeps the compiler from dropping the buffer, so each level really uses at
    // least 512 bytes of stack.
    volatile char frame[512];
    frame[0] = parent[0];
    frame[511] = 1;
    if (depth == 0)
    {
        return 0;
    }
    const size_t below = Recurse(depth - 1, frame);
    // Each level adds frame[511], which is 1, and a difference that is 0 because frame[0] was
    // copied from the parent. Adding after the call, and reading the frame again, keeps the
    // recursion from turning into a loop.
    return below + static_cast<size_t>(frame[511]) + static_cast<size_t>(frame[0] - parent[0]);
}
}  // namespace

TEST(Platform, LargeStackWorkRecursesFarBeyondAnOrdinaryStackAndPassesExceptionsBack)
{
    // About 100 MB of frames: an ordinary 8 MB thread stack would overflow.
    constexpr size_t kDepth = 200000;
    size_t result = 0;
    std::string error;
    const volatile char top[1] = {0};
    ASSERT_TRUE(RunWithLargeStack([&] { result = Recurse(kDepth, top); }, error)) << error;
    EXPECT_EQ(result, kDepth);

    EXPECT_THROW(RunWithLargeStack([] { throw std::runtime_error("from the worker"); }, error),
                 std::runtime_error);
    // No stack of this size can be provided, so the empty work cannot start and the call returns
    // false instead of throwing.
    EXPECT_FALSE(RunWithLargeStack([] {}, error, std::numeric_limits<size_t>::max()));
    EXPECT_NE(error.find("worker thread"), std::string::npos) << error;
}

TEST(Platform, AWaitHookRunsOnTheWaitingThreadWhileLargeStackWorkRunsAndOnlyInItsScope)
{
    const auto waiting = std::this_thread::get_id();
    int calls = 0;
    int callsOnOtherThreads = 0;
    std::string error;
    // Long enough for the hook to be called several times while the caller waits.
    const auto slowWork = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    {
        ScopedWaitHook hook(
            [&]
            {
                ++calls;
                callsOnOtherThreads += std::this_thread::get_id() != waiting ? 1 : 0;
                // Work started from the hook waits without calling the hook again.
                ASSERT_TRUE(RunWithLargeStack([] {}, error)) << error;
            });
        ASSERT_TRUE(RunWithLargeStack(slowWork, error)) << error;
    }
    EXPECT_GT(calls, 2);
    EXPECT_EQ(callsOnOtherThreads, 0);

    const int inScope = calls;
    // The hook object went out of scope at the brace above, so the same slow work must add no
    // calls.
    ASSERT_TRUE(RunWithLargeStack(slowWork, error)) << error;
    EXPECT_EQ(calls, inScope);
}
