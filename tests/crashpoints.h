#pragma once

// Ends a process at a chosen call that changes a file, as a kill there would: before an
// fsync, ftruncate, rename or link, or in a pwrite, at the page boundary nearest before its
// middle (a kill stops a write between pages, never within one). A test runs a save in a
// forked child once for every such call the save makes, and checks what the file holds
// after each. Include it in one source file of a test program: it replaces those calls
// for the whole program.

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crashpoints
{
// The calls still to let through before the one to end the process at; -1: none.
inline int countdown = -1;
constexpr int CrashedExit = 77;

inline bool Due()
{
    return countdown >= 0 && countdown-- == 0;
}

template <typename Function> Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace crashpoints

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    static const auto real = crashpoints::Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (crashpoints::Due()) {
        constexpr off_t page = 4096;
        const off_t cut = (offset + static_cast<off_t>(size) / 2) / page * page - offset;
        if (cut > 0)
            real(fd, data, static_cast<size_t>(cut), offset);
        _exit(crashpoints::CrashedExit);
    }
    return real(fd, data, size, offset);
}

extern "C" int fsync(int fd)
{
    static const auto real = crashpoints::Real<int (*)(int)>("fsync");
    if (crashpoints::Due())
        _exit(crashpoints::CrashedExit);
    return real(fd);
}

extern "C" int ftruncate(int fd, off_t length)
{
    static const auto real = crashpoints::Real<int (*)(int, off_t)>("ftruncate");
    if (crashpoints::Due())
        _exit(crashpoints::CrashedExit);
    return real(fd, length);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = crashpoints::Real<int (*)(const char*, const char*)>("rename");
    if (crashpoints::Due())
        _exit(crashpoints::CrashedExit);
    return real(from, to);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    static const auto real = crashpoints::Real<int (*)(const char*, const char*)>("link");
    if (crashpoints::Due())
        _exit(crashpoints::CrashedExit);
    return real(from, to);
}

// Runs `prepare` and then `save` in a forked child that ends at the `step`th call counted
// from the start of `save`: 1 where it ended there, 0 where `save` ran to its end, -1
// where the child failed otherwise.
inline int CrashesAt(int step, const std::function<void()>& prepare, const std::function<void()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        crashpoints::countdown = step;
        save();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    if (WEXITSTATUS(status) == crashpoints::CrashedExit)
        return 1;
    return WEXITSTATUS(status) == 0 ? 0 : -1;
}
