#include "Importers/RegularFileIOSystem.h"

#include <assimp/DefaultIOStream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace ZelvarEditor::Core
{
namespace
{
// Assimp's stream over a file this system opened itself.
class RegularFileStream : public Assimp::DefaultIOStream
{
public:
    RegularFileStream(FILE* file, const std::string& path) : Assimp::DefaultIOStream(file, path) {}
};

}  // namespace

int RegularFileIOSystem::OpenRegularFile(const char* path) const
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is checked on the
    // opened file, so nothing can be swapped in between.
    const int fd = path != nullptr ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0)
    {
        return -1;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        m_refused.push_back(std::string(path) + ": not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool RegularFileIOSystem::Exists(const char* path) const
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
    {
        return false;
    }
    ::close(fd);
    return true;
}

Assimp::IOStream* RegularFileIOSystem::Open(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr ||
        std::string_view(mode).find_first_of("wa+") != std::string_view::npos)
    {
        return nullptr;
    }
    const int fd = OpenRegularFile(path);
    if (fd < 0)
    {
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
    {
        ::close(fd);
        return nullptr;
    }
    return new RegularFileStream(file, path);
}
}  // namespace ZelvarEditor::Core
