/*
 * Walks preprocessed source once, building no syntax tree, and stops at the first place that
 * passes a limit. The loop in CheckPreprocessedLimits splits the text into words, strings and
 * single characters, and hands words and punctuation to one NestingScan. The scan keeps a stack of
 * open brackets, each with its unfinished statements and its operator count. Open brackets and
 * unfinished statements add up to one depth, because both make a parser recurse.
 */
#include "Core/Shaders/PreprocessedLimits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsOperatorCharacter(char c)
{
    static constexpr std::string_view kOperators = "+-*/%!~&|^<>=?:.,[";
    return kOperators.find(c) != std::string_view::npos;
}

// Keywords that start a statement holding another statement (which may go without braces).
bool IsNestingKeyword(std::string_view word)
{
    static constexpr std::array<std::string_view, 5> kKeywords{"if", "for", "while", "do", "switch"};
    for (const std::string_view keyword : kKeywords)
        if (word == keyword)
            return true;
    return false;
}

// One open bracket (or the whole file, at the bottom of the stack).
struct Frame
{
    char bracket = 0;
    // In `if (a) for (;;) x;` this reaches 2 before x and returns to 0 at the last semicolon.
    size_t pending = 0;    // statements opened here and not yet ended: `if (x)` before its body
    size_t lastEnded = 0;  // what `pending` was when the last statement ended, for `else`
    size_t operators = 0;  // operator characters in the current expression
};

class NestingScan
{
public:
    NestingScan(const std::string& sourceName, std::string& error) : m_sourceName(sourceName), m_error(error)
    {
    }

    // In `if (a) x; else if (b) y; else z;` the first statement ends with lastEnded 1, so `else`
    // opens 2 levels and the next `if` a third. The last `else` then opens 4, so each `else if`
    // link costs two levels.
    bool Word(std::string_view word)
    {
        Frame& top = m_frames.back();
        // `else` continues the statement that ended last, one level deeper.
        if (word == "else")
            return Open(top, std::max(top.pending, top.lastEnded + 1) - top.pending);
        if (IsNestingKeyword(word))
            return Open(top, 1);
        return true;
    }

    bool Punctuation(char c)
    {
        Frame& top = m_frames.back();
        switch (c)
        {
            case '(':
            case '{':
                return Push(c);
            // The bracket counts as an operator of the expression around it, then starts a frame
            // with its own count. Count must come first, since Push may move the frames and leave
            // `top` dangling.
            case '[':
                return Count(top) && Push(c);
            // A stray closer is ignored at the bottom frame or directly inside braces, so m_frames
            // is never empty.
            case ')':
            case ']':
                if (m_frames.size() > 1 && top.bracket != '{')
                    Pop();
                return true;
            // Brackets left open inside the braces are dropped with them. The closing brace also
            // ends the statement around it, as in `if (a) { }`, which has no semicolon.
            case '}':
                while (m_frames.size() > 1 && m_frames.back().bracket != '{') Pop();
                if (m_frames.size() > 1)
                    Pop();
                EndStatement(m_frames.back());
                return true;
            case ';':
                top.operators = 0;
                if (top.bracket != '(')  // a for loop's header goes on
                    EndStatement(top);
                return true;
            default:
                return IsOperatorCharacter(c) ? Count(top) : true;
        }
    }

private:
    // The bottom frame stands for the file and is not a level, hence the minus one.
    size_t Depth() const { return m_frames.size() - 1 + m_pending; }

    bool Open(Frame& frame, size_t levels)
    {
        frame.pending += levels;
        m_pending += levels;
        return CheckDepth();
    }

    void EndStatement(Frame& frame)
    {
        frame.lastEnded = frame.pending;
        m_pending -= frame.pending;
        frame.pending = 0;
        frame.operators = 0;
    }

    bool Push(char bracket)
    {
        m_frames.push_back(Frame{.bracket = bracket});
        return CheckDepth();
    }

    // Statements still pending in the frame leave the total too, which keeps m_pending equal to
    // the sum over all frames.
    void Pop()
    {
        m_pending -= m_frames.back().pending;
        m_frames.pop_back();
    }

    bool Count(Frame& frame)
    {
        if (++frame.operators <= kMaxExpressionOperators)
            return true;
        m_error = m_sourceName + ": an expression holds more than " +
                  std::to_string(kMaxExpressionOperators) + " operators";
        return false;
    }

    bool CheckDepth()
    {
        if (Depth() <= kMaxNestingDepth)
            return true;
        m_error = m_sourceName + ": brackets and statements nest deeper than " +
                  std::to_string(kMaxNestingDepth) + " levels";
        return false;
    }

    const std::string& m_sourceName;
    std::string& m_error;
    std::vector<Frame> m_frames{Frame{}};
    size_t m_pending = 0;
};

size_t SkipLine(std::string_view text, size_t at)
{
    // Returns the newline itself, not the character after it, so the caller sees it and sets
    // lineStart again.
    const size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end;
}

// A number with its suffix and exponent ("1.5e-3f"), or a word: its dots and signs are no operators.
size_t SkipWord(std::string_view text, size_t at)
{
    const bool number = std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.';
    size_t end = at;
    while (end < text.size() && (IsWordCharacter(text[end]) || (number && text[end] == '.') ||
                                 (number && (text[end] == '+' || text[end] == '-') &&
                                  (text[end - 1] == 'e' || text[end - 1] == 'E'))))
        ++end;
    return end;
}

size_t SkipString(std::string_view text, size_t at)
{
    // A backslash skips the next character too, so `\"` does not close the string. That step can
    // run past the end of the text, which the min below corrects.
    size_t end = at + 1;
    while (end < text.size() && text[end] != '"' && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
    return std::min(end + 1, text.size());
}
}  // namespace

bool CheckPreprocessedLimits(std::string_view text, const std::string& sourceName, std::string& error)
{
    NestingScan scan(sourceName, error);
    bool lineStart = true;
    for (size_t at = 0; at < text.size();)
    {
        const char c = text[at];
        if (c == '\n' || std::isspace(static_cast<unsigned char>(c)) != 0)
        {
            // Blanks leave lineStart as it was, so an indented '#' still starts a directive line.
            lineStart = lineStart || c == '\n';
            ++at;
            continue;
        }
        if (lineStart && c == '#')
        {
            at = SkipLine(text, at);
            continue;
        }
        lineStart = false;
        // Tells `.5`, a number, from the dot in `a.x`, which counts as an operator.
        const bool numberStart =
            c == '.' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0;
        if (IsWordCharacter(c) || numberStart)
        {
            const size_t end = SkipWord(text, at);
            if (!scan.Word(text.substr(at, end - at)))
                return false;
            at = end;
        }
        else if (c == '"')
        {
            at = SkipString(text, at);
        }
        else
        {
            if (!scan.Punctuation(c))
                return false;
            ++at;
        }
    }
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
