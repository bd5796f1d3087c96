#pragma once

// Runs a step of a test as another user, as the users of a shared installation do.

#include <QFile>
#include <QString>
#include <QTest>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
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

// A shared installation: its folder and files belong to this user and group.
constexpr uid_t SharingOwner = 1001;
constexpr gid_t SharedGroup = 2000;

// The rows of a test of a shared installation: another user, its only group, and whether
// its writes go into the file itself (not a member of the group, so a new file could not
// keep the group; the folder and file are writable by everyone then).
inline void AddSharingRows()
{
    QTest::addColumn<uint>("otherUser");
    QTest::addColumn<uint>("otherGroup");
    QTest::addColumn<bool>("sameFile");
    QTest::addRow("a member of the group") << 1002u << uint(SharedGroup) << false;
    QTest::addRow("not a member: written in place") << 1003u << 3000u << true;
}

// Gives `path` to the owner and group of the shared installation, writable by the group,
// and by everyone where `everyone`. False where it cannot.
inline bool Share(const QString& path, bool everyone)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {
    };
    if (::stat(name.constData(), &status) != 0)
        return false;
    const mode_t mode = (S_ISDIR(status.st_mode) ? 0775 : 0664) | (everyone ? 0002 : 0);
    return ::chown(name.constData(), SharingOwner, SharedGroup) == 0 && ::chmod(name.constData(), mode) == 0;
}

// The status of the file at `path`; zeros where there is none.
inline struct stat StatusOf(const QString& path)
{
    struct stat status {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}
