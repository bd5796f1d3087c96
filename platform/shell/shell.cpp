/*
 * Starts a program detached through QProcess, with its parameters split as a Windows command line
 * is split, then holds it by a pidfd. Ended polls that handle for readability. End sends SIGKILL
 * through it and waits at most EndWaitMs. A move hands the handle over, so each handle is closed
 * by one object only.
 */
#include "shell.h"
#include "commandline.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <utility>

namespace
{
// Longest wait for an ended program to be gone.
constexpr int EndWaitMs = 10000;
} // namespace

StartedProgram::StartedProgram(qint64 processId) : handle(processId > 0 ? pidfd_open(pid_t(processId), 0) : -1)
{
    // ESRCH means the program had already ended, so Ended answers true. A zero id, or any other
    // error, leaves an object that watches nothing.
    gone = processId > 0 && handle < 0 && errno == ESRCH;
}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : failure(std::move(other.failure)), handle(std::exchange(other.handle, -1)), gone(other.gone)
{
}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept
{
    std::swap(failure, other.failure);
    std::swap(handle, other.handle);
    std::swap(gone, other.gone);
    return *this;
}

StartedProgram::~StartedProgram()
{
    if (handle >= 0)
        ::close(handle);
}

// The handle becomes readable when the program has ended.
bool StartedProgram::Ended() const
{
    if (handle < 0)
        return gone;
    pollfd ended{handle, POLLIN, 0};
    return ::poll(&ended, 1, 0) == 1;
}

void StartedProgram::End()
{
    if (handle < 0)
        return;
    // The signal's result is not checked; the wait below is bounded, so End returns within
    // EndWaitMs in any case.
    pidfd_send_signal(handle, SIGKILL, nullptr, 0);
    pollfd ended{handle, POLLIN, 0};
    ::poll(&ended, 1, EndWaitMs);
}

StartedProgram ShellOpen(const QString& target, const QString& parameters, const QString& workingFolder)
{
    QStringList arguments;
    for (const std::string& argument : SplitCommandLine(parameters.toStdString()))
        arguments << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(target);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    qint64 processId = 0;
    // startDetached fills processId only when the start succeeds.
    if (!process.startDetached(&processId)) {
        StartedProgram failed;
        failed.failure = process.errorString();
        return failed;
    }
    return StartedProgram(processId);
}
