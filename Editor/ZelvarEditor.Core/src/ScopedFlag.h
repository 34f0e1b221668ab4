// Holds a flag up for as long as it lives, so that it comes down however the work ends.
#pragma once

namespace ZelvarEditor::Core
{
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};
}  // namespace ZelvarEditor::Core
