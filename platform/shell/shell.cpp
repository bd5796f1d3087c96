#include "shell.h"
#include "commandline.h"

#include <QProcess>
#include <QStringList>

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

StartedProgram::StartedProgram(qint64 processId) : handle(processId > 0 ? pidfd_open(pid_t(processId), 0) : -1) {}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept : handle(std::exchange(other.handle, -1)) {}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept
{
    std::swap(handle, other.handle);
    return *this;
}

StartedProgram::~StartedProgram()
{
    if (handle >= 0)
        ::close(handle);
}

// The handle becomes readable when the program has ended.
void StartedProgram::End()
{
    if (handle < 0)
        return;
    pidfd_send_signal(handle, SIGKILL, nullptr, 0);
    pollfd ended{handle, POLLIN, 0};
    ::poll(&ended, 1, EndWaitMs);
}

StartedProgram ShellOpen(const QString& target, const QString& parameters, const QString& workingFolder)
{
    QStringList arguments;
    for (const std::string& argument : SplitCommandLine(parameters.toStdString()))
        arguments << QString::fromStdString(argument);
    qint64 processId = 0;
    if (!QProcess::startDetached(target, arguments, workingFolder, &processId))
        return {};
    return StartedProgram(processId);
}
