#include "durablefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr char Magic[16] = {'\0', 'z', 'e', 'l', 'm', 'o', ' ', 'i', 'm', 'a', 'g', 'e', '\r', '\n', '\x1A', '\0'};
constexpr std::uint64_t TrailerLength = 64; // it never spans two pages, so a kill writes it whole or not at all
constexpr int MaxTemporaryNames = 100;

std::uint64_t Checksum(const char* data, std::size_t size)
{
    std::uint64_t sum = 0xcbf29ce484222325u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        sum ^= static_cast<unsigned char>(data[i]);
        sum *= 0x100000001b3u;
    }
    return sum;
}

void PutNumber(std::string& bytes, std::size_t at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::uint64_t Number(const std::string& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// A write in place under way: the file's length before it, and where the image of the
// new content lies.
struct Image {
    std::uint64_t oldLength;
    std::uint64_t at;
    std::uint64_t length;
    std::uint64_t checksum;
};

// Where the trailer of `image` goes: after the image, at a multiple of its own length.
std::uint64_t TrailerAt(const Image& image)
{
    return (image.at + image.length + TrailerLength - 1) / TrailerLength * TrailerLength;
}

std::string Trailer(const Image& image)
{
    std::string trailer(TrailerLength, '\0');
    trailer.replace(0, sizeof Magic, Magic, sizeof Magic);
    PutNumber(trailer, 16, image.oldLength);
    PutNumber(trailer, 24, image.at);
    PutNumber(trailer, 32, image.length);
    PutNumber(trailer, 40, image.checksum);
    PutNumber(trailer, 56, Checksum(trailer.data(), 56));
    return trailer;
}

// The write in place that `bytes` end with the trailer of; nothing for other bytes.
std::optional<Image> UnfinishedImage(const std::string& bytes)
{
    if (bytes.size() < TrailerLength || bytes.size() % TrailerLength != 0)
        return std::nullopt;
    const std::string trailer = bytes.substr(bytes.size() - TrailerLength);
    if (trailer.compare(0, sizeof Magic, Magic, sizeof Magic) != 0 ||
        Number(trailer, 56) != Checksum(trailer.data(), 56))
        return std::nullopt;
    const Image image{Number(trailer, 16), Number(trailer, 24), Number(trailer, 32), Number(trailer, 40)};
    if (image.oldLength > image.at || image.length > image.at || TrailerAt(image) + TrailerLength != bytes.size())
        return std::nullopt;
    return image;
}

bool IsWhole(const std::string& bytes, const Image& image)
{
    return Checksum(bytes.data() + image.at, image.length) == image.checksum;
}

bool Sync(int fd)
{
    return ::fsync(fd) == 0;
}

[[noreturn]] void Raise(const std::string& action, bool unfinished = false)
{
    throw FileFault(action, errno, unfinished);
}

// Finishes or undoes, on disk where `fd` is not -1, the write in place `bytes` end with,
// and leaves in `bytes` what the file holds then. False where there is none.
bool SettleStep(int fd, std::string& bytes)
{
    const std::optional<Image> image = UnfinishedImage(bytes);
    if (!image)
        return false;
    if (IsWhole(bytes, *image)) {
        bytes = bytes.substr(image->at, image->length);
        if (fd >= 0 && (!WriteAll(fd, 0, bytes) || !Sync(fd)))
            Raise("cannot finish the interrupted write");
    } else
        bytes.resize(image->oldLength);
    if (fd >= 0 && (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || !Sync(fd)))
        Raise("cannot finish the interrupted write");
    return true;
}

bool ReadAll(int fd, std::string& bytes)
{
    bytes.clear();
    char chunk[65536];
    for (std::int64_t offset = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
        offset += n;
    }
}

// Writes `bytes` over the content of `fd` in place, in the steps described in the header:
// the trailer, then the image, each synced, so that a crash before the image is whole
// leaves the trailer to undo the write; then the copy over the start and the cut. Space
// for all of it is taken before the old content changes, so a full disk stops the write
// while it can still be undone.
void WriteInPlace(int fd, const std::string& bytes)
{
    struct stat status {
    };
    if (::fstat(fd, &status) != 0)
        Raise("cannot write");
    const std::uint64_t oldLength = static_cast<std::uint64_t>(status.st_size);
    const Image image{oldLength, std::max<std::uint64_t>(oldLength, bytes.size()), bytes.size(),
                      Checksum(bytes.data(), bytes.size())};
    const std::uint64_t trailerAt = TrailerAt(image);
    std::string tail(trailerAt - oldLength, '\0');
    tail.replace(image.at - oldLength, bytes.size(), bytes);
    if (!WriteAll(fd, static_cast<std::int64_t>(trailerAt), Trailer(image)) || !Sync(fd) ||
        !WriteAll(fd, static_cast<std::int64_t>(oldLength), tail) || !Sync(fd)) {
        const int error = errno;
        if (::ftruncate(fd, static_cast<off_t>(oldLength)) == 0)
            Sync(fd);
        errno = error;
        Raise("cannot write");
    }
    if (!WriteAll(fd, 0, bytes) || !Sync(fd) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || !Sync(fd))
        Raise("cannot write", true);
}

bool SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = Sync(fd);
    ::close(fd);
    return synced;
}

// True for the errors with which the system refuses to create a file in a folder (no
// permission, a read-only file system), as opposed to failing to write one.
bool RefusesNewFile(int error)
{
    return error == EACCES || error == EROFS || error == EPERM;
}

// Creates a new file beside `path` under a name no file has: `<name>.<process>.<n>.tmp`
// with the first n that is free, never following a link. -1 with errno on failure.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary)
{
    for (int n = 0; n < MaxTemporaryNames; ++n) {
        temporary = path.string() + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file `fd` the group and mode of the file described by `old`, and its
// owner where the system allows it. False where the group or the mode cannot be kept.
bool KeepAccess(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes `bytes` into the new file `fd`, synced and locked, and renames it to `path`.
void Install(int fd, const std::filesystem::path& temporary, const std::filesystem::path& path,
             const std::string& bytes, const std::function<bool(int)>& lock)
{
    if (!WriteAll(fd, 0, bytes) || !Sync(fd) || (lock && !lock(fd))) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        Raise("cannot write " + temporary.filename().string());
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        Raise("cannot replace the file");
    }
    if (!SyncFolder(path.parent_path())) {
        const int error = errno;
        ::close(fd);
        errno = error;
        Raise("cannot sync the folder", true);
    }
}

} // namespace

FileFault::FileFault(const std::string& action, int error, bool unfinished)
    : std::runtime_error(action + ": " + std::strerror(error)), error(error), unfinished(unfinished)
{
}

bool WriteAll(int fd, std::int64_t offset, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadSettled(int fd, bool writable)
{
    std::string bytes;
    if (!ReadAll(fd, bytes))
        Raise("cannot read");
    while (SettleStep(writable ? fd : -1, bytes)) {
    }
    return bytes;
}

int ReplaceFile(const std::filesystem::path& path, int fd, const std::string& bytes,
                const std::function<bool(int)>& lock)
{
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec)
        target = path;
    struct stat old {
    };
    const bool exists = (fd >= 0 ? ::fstat(fd, &old) : ::stat(target.c_str(), &old)) == 0;
    std::filesystem::path temporary;
    const int created = CreateTemporary(target, temporary);
    if (created < 0 && !(exists && RefusesNewFile(errno)))
        Raise("cannot write");
    if (created >= 0) {
        if (!exists || KeepAccess(created, old)) {
            Install(created, temporary, target, bytes, lock);
            return created;
        }
        ::close(created);
        ::unlink(temporary.c_str());
    }
    const int own = fd >= 0 ? fd : ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (own < 0)
        Raise("cannot write");
    try {
        WriteInPlace(own, bytes);
    } catch (...) {
        if (fd < 0)
            ::close(own);
        throw;
    }
    return own;
}

bool CreateWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        Raise("cannot create the file");
    const bool written = WriteAll(fd, 0, bytes) && Sync(fd);
    int error = errno;
    ::close(fd);
    const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
    if (written)
        error = errno;
    ::unlink(temporary.c_str());
    if (!written || (!linked && error != EEXIST)) {
        errno = error;
        Raise(written ? "cannot create the file" : "cannot write " + temporary.filename().string());
    }
    if (!SyncFolder(path.parent_path()))
        Raise("cannot sync the folder");
    return linked;
}
