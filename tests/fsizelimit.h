#pragma once

// Runs a step of a test as on a full disk: no file of this process may grow beyond a
// limit while it runs.

#include <QScopeGuard>

#include <csignal>
#include <functional>
#include <sys/resource.h>

// Runs `action` while no file of this process may grow beyond `limit` bytes: a write past
// it fails (with EFBIG) after the bytes below it are written.
inline void WithFileSizeLimit(rlim_t limit, const std::function<void()>& action)
{
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto signalHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{limit, saved.rlim_max};
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, signalHandler);
    });
    ::setrlimit(RLIMIT_FSIZE, &limited);
    action();
}
