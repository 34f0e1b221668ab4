// Limits on what the compiler's parser and tree walks recurse on, measured on the source after
// preprocessing, so that brackets built by macros count too. Nesting (brackets, and statements
// such as `if (x) if (x) ...` that nest without braces) and long chains of operators (`!!!!x`,
// `-+-+x`, `a + a + ... + a`) each make the compiler recurse once per level.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZelvarEngine::Rendering::Vulkan
{
// Brackets and statements nest at most this deep; real shaders stay far below.
inline constexpr size_t kMaxNestingDepth = 1000;
// One expression holds at most this many operator characters (commas and brackets included).
inline constexpr size_t kMaxExpressionOperators = 65536;

// False, with `error` naming `sourceName`, when preprocessed `text` nests deeper than
// kMaxNestingDepth or holds an expression with more than kMaxExpressionOperators operators.
// Lines starting with '#' (what the preprocessor leaves: #line, #version, #extension) are skipped.
bool CheckPreprocessedLimits(std::string_view text, const std::string& sourceName, std::string& error);
}  // namespace ZelvarEngine::Rendering::Vulkan
