// Sources built to exhaust the compiler: nesting made by macros, long operator chains and
// statements nested without braces each fail with a message naming the shader, in bounded time,
// and never take the process down.
#include "ShaderTestFixture.h"

#include "Rasterization/SPIRVRasterizationProgram.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

namespace ZelvarTests
{
namespace
{
using ::testing::HasSubstr;

constexpr const char* kUuid = "5d0b1f7e-3c2a-4b8d-9e6f-1a2b3c4d5e6f";
// How long one refused compile may take on a busy machine (the compiler may use 5 seconds of
// processor time, and the caller waits 30 seconds at most); an unbounded one takes hours.
constexpr auto kTimeBound = std::chrono::seconds(40);

// Reserves the final length first, so that joining millions of pieces does not reallocate again
// and again. A count of 0 gives an empty string.
std::string Repeated(const std::string& text, size_t count)
{
    std::string result;
    result.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) result += text;
    return result;
}

// A pixel shader whose body is `body`, with `x` at hand.
std::string PixelShader(const std::string& prelude, const std::string& body)
{
    // The prelude lands outside the function, so its macros are defined before the body uses them.
    // `x` comes from the pixel position, so the compiler cannot know its value.
    return prelude +
           "float4 ps_main(float4 position : SV_Position) : SV_Target0\n{\n    float x = position.x;\n" +
           body + "\n    return float4(x, 0, 0, 1);\n}\n";
}

// One shader that must be refused. `source` is a function, so the text, up to megabytes long, is
// built only when its test runs and not when the cases are registered. PrintTo makes GoogleTest
// show the name in place of the object's raw bytes.
struct HostileCase
{
    std::string name;
    friend void PrintTo(const HostileCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::function<std::string()> source;
    // Part of the expected error, which shows that the intended limit stopped the compile and not
    // some other mistake in the source.
    std::string compilerText;
};

// ShaderTest already brings in the GoogleTest base class, so only the parameter interface is added
// here.
class HostileSources : public ShaderTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileSources, FailWithAMessageInBoundedTime)
{
    const HostileCase& testCase = GetParam();
    const std::string source = testCase.source();
    std::string error;
    // The clock starts after the source is built, so only the compile is timed.
    const auto start = std::chrono::steady_clock::now();
    const auto program =
        Compile("hostile.hlsl", source, MetadataJson(kUuid, "Rasterization", {{"psMain", "ps_main"}}), error);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(program);
    EXPECT_THAT(error, HasSubstr("hostile.hlsl"));
    EXPECT_THAT(error, HasSubstr(testCase.compilerText));
    // This only measures after Compile returns; it does not interrupt a compile that hangs.
    EXPECT_LT(elapsed, kTimeBound) << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                                   << " ms";
}

// The expected texts cover three limits: nesting depth, operator count and compile time. The sign
// chain alternates "-" and "+" because two equal signs in a row would be read as a decrement or
// increment.
INSTANTIATE_TEST_SUITE_P(
    Registry, HostileSources,
    ::testing::Values(
        HostileCase{"BracketsMadeByMacros",
                    []
                    {
                        // Each macro stands for ten brackets, so 40000 uses make 400000 levels,
                        // which show only once the macros are expanded.
                        return PixelShader(
                            "#define O ((((((((((\n#define C ))))))))))\n",
                            "    x = " + Repeated("O ", 40000) + "x " + Repeated("C ", 40000) + ";");
                    },
                    "brackets and statements nest deeper than 1000 levels"},
        HostileCase{"NotChain",
                    [] { return PixelShader("", "    bool b = " + Repeated("!", 4000000) + "true;"); },
                    "an expression holds more than 65536 operators"},
        HostileCase{"SignChain", [] { return PixelShader("", "    x = " + Repeated("-+", 1000000) + "x;"); },
                    "an expression holds more than 65536 operators"},
        HostileCase{"SumChain", [] { return PixelShader("", "    x = x" + Repeated(" + x", 1000000) + ";"); },
                    "an expression holds more than 65536 operators"},
        HostileCase{"StatementsNestedWithoutBraces",
                    [] { return PixelShader("", Repeated("    if (x > 0)\n", 500000) + "    x = 1;"); },
                    "brackets and statements nest deeper than 1000 levels"},
        HostileCase{"ElseIfChain",
                    [] {
                        // Each "else if" is an if statement inside the previous else, so this
                        // flat-looking chain nests 100000 deep.
                        return PixelShader(
                            "", "    if (x > 0) x = 1;" + Repeated(" else if (x > 1) x = 2;", 100000));
                    },
                    "brackets and statements nest deeper than 1000 levels"},
        HostileCase{"MacrosThatExpandForEver",
                    []
                    {
                        // Each macro uses the one before it twice. A0 holds 2 copies of x, A1
                        // holds 4, and A39 holds 2 to the power 40, about a trillion, from only
                        // forty short lines. The time limit is therefore what ends this compile.
                        std::string macros = "#define A0 x + x\n";
                        for (int i = 1; i < 40; ++i)
                            macros += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) +
                                      " + A" + std::to_string(i - 1) + "\n";
                        return PixelShader(macros, "    x = A39;");
                    },
                    "compiling took longer than 5 seconds"},
        HostileCase{"StatementsMadeByMacros",
                    [] { return PixelShader("#define I if (x > 0)\n", Repeated("I ", 100000) + "x = 1;"); },
                    "brackets and statements nest deeper than 1000 levels"}),
    CaseName());

// Shaders nesting and chaining far beyond real ones, yet within the limits, still compile.
TEST_F(ShaderTest, StatementsAndExpressionsWithinTheLimitsCompile)
{
    // The 200 nested ifs and 400 brackets meet in one statement, about 600 levels against the
    // limit of 1000. The longest chain has 2000 operators against 65536. The minus signs are
    // spaced so that they do not join into decrements. The last 200 if/else blocks stand side by
    // side, so a depth counter that failed to drop back after each one would show up here.
    const std::string source = PixelShader(
        "#define O (\n#define C )\n",
        Repeated("    if (x > 0)\n", 200) + "    x = " + Repeated("O ", 400) + "x " + Repeated("C ", 400) +
            ";\n    x = x" + Repeated(" + x", 2000) + ";\n    x = " + Repeated("- ", 1000) + "x;\n" +
            "    if (x > 0) x = 1;" + Repeated(" else if (x > 1) x = 2;", 150) + "\n" +
            "    for (int i = 0; i < 3; ++i) { if (x > 0) { x = x - 1; } else { x = x + 1; } }\n" +
            Repeated("    if (x > 0) { x = x * 2; } else { x = x * 3; }\n", 200));
    CompileAs<ZelvarEngine::Rendering::Vulkan::Rasterization::SPIRVRasterizationProgram>(
        "within.hlsl", source, MetadataJson(kUuid, "Rasterization", {{"psMain", "ps_main"}}));
}
}  // namespace
}  // namespace ZelvarTests
