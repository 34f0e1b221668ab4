#include <ZelvarEngine/Platform/RegularFile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ZelvarEngine::Platform
{
namespace
{
// Closes the descriptor when reading ends, whichever way.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
};
}  // namespace

bool ReadRegularFile(const std::filesystem::path& path, std::string& content, std::string& error)
{
    // The system would end the name at a NUL and read another file.
    if (path.native().find('\0') != std::string::npos)
    {
        error = "cannot open " + path.string() + ": the name holds a NUL character";
        return false;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is checked on the
    // opened file, so nothing can be swapped in between.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
    {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        error = "cannot read " + path.string() + ": not a regular file";
        return false;
    }
    std::string result;
    char buffer[65536];
    for (;;)
    {
        const ssize_t count = ::read(file.fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0)
        {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        if (count == 0)
        {
            break;
        }
        result.append(buffer, static_cast<size_t>(count));
    }
    content = std::move(result);
    return true;
}
}  // namespace ZelvarEngine::Platform
