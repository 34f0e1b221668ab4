#include <ZelvarEngine/Platform/AtomicFile.h>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace ZelvarEngine::Platform
{
namespace
{
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kRandomLength = 8;
// Keeps the temporary name within the file-name limit whatever the target's name length.
constexpr size_t kMaxNamePart = 200;
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Reason(int code)
{
    return std::strerror(code);
}

// ".<name>.<random>.tmp" beside `path`; a long name is cut at a character boundary.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path, std::mt19937& random)
{
    std::string name = path.filename().string();
    if (name.size() > kMaxNamePart)
    {
        size_t cut = kMaxNamePart;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        {
            --cut;
        }
        name.resize(cut);
    }
    std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
    std::string tag(kRandomLength, ' ');
    for (char& c : tag)
    {
        c = kAlphabet[pick(random)];
    }
    return path.parent_path() / ("." + name + "." + tag + std::string(kSuffix));
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty())
    {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return false;
        }
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A new file without a name in `folder`, marked as a save's own; -1 where the file system makes
// no unnamed files.
int OpenMarkedUnnamedFile(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && ::fsetxattr(fd, kInterruptedSaveMarker, "1", 1, 0) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the unnamed file `fd` a free temporary name beside `path`, stored in `temporary`.
bool LinkTemporaryName(int fd, const std::filesystem::path& path, std::mt19937& random,
                       std::filesystem::path& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        temporary = TemporaryNameFor(path, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
        {
            return true;
        }
        if (errno != EEXIST)
        {
            break;
        }
    }
    temporary.clear();
    return false;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error)
{
    // The system would end the name at a NUL and write to another file.
    if (path.native().find('\0') != std::string::npos)
    {
        error = "cannot write " + path.string() + ": the name holds a NUL character";
        return false;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    std::filesystem::path temporary;
    // An unnamed file carries its marker before it has a name, so that a save killed at any
    // moment leaves no leftover the next load would not recognise.
    int fd = OpenMarkedUnnamedFile(path.parent_path());
    const bool unnamed = fd >= 0;
    // O_EXCL never opens an existing name (a link included); a taken name just means another try.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = TemporaryNameFor(path, random);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
        {
            break;
        }
    }
    if (fd < 0)
    {
        error = "cannot write a temporary file beside " + path.string() + ": " + Reason(errno);
        return false;
    }
    if (!unnamed)
    {
        ::fsetxattr(fd, kInterruptedSaveMarker, "1", 1, 0);
    }
    bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (written && unnamed)
    {
        written = LinkTemporaryName(fd, path, random, temporary);
    }
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        if (!temporary.empty())
        {
            ::unlink(temporary.c_str());
        }
        error = "cannot write a temporary file beside " + path.string() + ": " +
                Reason(written ? errno : writeErrno);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        error = "cannot replace " + path.string() + ": " + Reason(renameErrno);
        return false;
    }
    // The saved file is no leftover: it loses the marker, so that renaming it later to a name like
    // a temporary file's does not make it one.
    ::lremovexattr(path.c_str(), kInterruptedSaveMarker);
    SyncFolder(path.parent_path());
    return true;
}

bool IsInterruptedSaveFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // ".", at least one character of the name, ".", the random tag, ".tmp"
    const size_t minimum = 1 + 1 + 1 + kRandomLength + kSuffix.size();
    if (name.size() < minimum || name.front() != '.' || !name.ends_with(kSuffix))
    {
        return false;
    }
    const size_t tagStart = name.size() - kSuffix.size() - kRandomLength;
    const std::string_view tag = std::string_view(name).substr(tagStart, kRandomLength);
    if (name[tagStart - 1] != '.' || tag.find_first_not_of(kAlphabet) != std::string_view::npos)
    {
        return false;
    }
    char marker = 0;
    return ::lgetxattr(path.c_str(), kInterruptedSaveMarker, &marker, 1) == 1 && marker == '1';
}
}  // namespace ZelvarEngine::Platform
