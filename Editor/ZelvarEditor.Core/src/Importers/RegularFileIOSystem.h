// The importer's file access: it opens regular files only, so that a model naming a FIFO or a
// device as its buffer or material library is refused at once instead of blocking the import.
#pragma once

#include <assimp/DefaultIOSystem.h>

#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
class RegularFileIOSystem : public Assimp::DefaultIOSystem
{
public:
    bool Exists(const char* path) const override;
    // Reads only; a file that is no regular file (or anything opened for writing) gives null.
    Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;

    // What was refused for not being a regular file, each with the reason.
    const std::vector<std::string>& GetRefused() const { return m_refused; }

private:
    // A descriptor for reading the regular file at `path`, or -1 (noted in m_refused when the
    // file exists but is no regular file).
    int OpenRegularFile(const char* path) const;

    mutable std::vector<std::string> m_refused;
};
}  // namespace ZelvarEditor::Core
