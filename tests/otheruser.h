#pragma once

// Runs a step of a test as another user, as the users of a shared installation do.

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a forked child as user `uid`, whose only group is `gid`. The child's exit
// code; -1 where it could not become that user or did not exit.
inline int ExitCodeAsUser(uid_t uid, gid_t gid, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            _exit(120);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 120)
        return -1;
    return WEXITSTATUS(status);
}
