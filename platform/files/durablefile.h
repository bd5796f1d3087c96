#pragma once

// Writing a file whole, for the table engine and the editor's text files alike: after a
// crash or a failed write at any moment, the next reading finds the old content or the
// new one, whole.
//
// A file is replaced by a new file of a name of its own, written and synced beside it and
// renamed over it, where the folder takes a new file and the new file can keep the old
// one's group and mode. Elsewhere (a folder without write permission, an installation
// shared by the users of one group where the group could not be kept) it is written in
// place: the new content goes after the old one as an image, closed by a small trailer
// (where the image lies, its length and checksum, the old length), then over the start of
// the file, and the file is cut to its new length, syncing after each step. ReadSettled
// finishes such a write that a crash cut short, or undoes it, before it reads the file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// A system call that failed: what was being done and the system's reason.
class FileFault : public std::runtime_error
{
public:
    FileFault(const std::string& action, int error, bool unfinished = false);
    int error;
    // The write may have taken effect (the file holds a whole image that ReadSettled copies
    // over its start, or the new file was renamed but the folder not synced): the file must
    // be read again before it is written.
    bool unfinished;
};

// Writes all of `bytes` at `offset` of `fd`, going on after a signal. False on an error,
// which errno names.
bool WriteAll(int fd, std::int64_t offset, const std::string& bytes);

// Reads `fd` from its start to its end as a write in place left it whole: finishing or
// undoing one that was cut short, on disk where `writable`, else in the bytes read only.
// Raises FileFault.
std::string ReadSettled(int fd, bool writable);

// Makes the file at `path` hold `bytes`, whole, as described above. `fd` is the file
// open for reading and writing, or -1, when it is opened where needed; a symbolic link is
// followed. `lock` is applied to a new file before it takes the name; false stops the
// write with errno's reason. The answer is the descriptor of the file now at `path`: `fd`
// where written in place, else the new file, which the caller closes. Raises FileFault;
// a new file is removed on every failure.
int ReplaceFile(const std::filesystem::path& path, int fd, const std::string& bytes,
                const std::function<bool(int)>& lock = {});

// Creates `path` holding `bytes`, whole or not at all: written and synced under a
// temporary name, then linked to `path`, which is never replaced. False where a file
// of that name exists already. Raises FileFault.
bool CreateWhole(const std::filesystem::path& path, const std::string& bytes);
