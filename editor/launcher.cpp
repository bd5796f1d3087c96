/*
 * Starts the optimizer or opens a report on a self-deleting worker thread. The worker makes one
 * ShellOpen call and hands the result back through a promise.
 */
#include "launcher.h"

#include <commandline.h>
#include <shell.h>

TMyThread::TMyThread(const QString& command, const QString& target, const QString& argument)
    : LaunchCommand(command), LaunchTarget(target), LaunchArgument(argument)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TMyThread::run()
{
    RunShellOpen();
}

// Both commands make the same call; they differ only in what the caller passes.
void TMyThread::RunShellOpen()
{
    // The working folder is the target's folder. The promise receives whatever ShellOpen answers,
    // failure included.
    const QString folder = QString::fromStdString(FolderPart(LaunchTarget.toStdString()));
    started.set_value(ShellOpen(LaunchTarget, LaunchArgument, folder));
}

namespace
{
std::future<StartedProgram> Launch(const QString& command, const QString& target, const QString& argument)
{
    auto* thread = new TMyThread(command, target, argument);
    // The future is taken before start(), because the finished thread deletes itself and the
    // pointer is not used afterwards.
    std::future<StartedProgram> started = thread->started.get_future();
    thread->start();
    return started;
}
} // namespace

std::future<StartedProgram> StartOptimizerAsync(const QString& target, const QString& argument)
{
    return Launch("executeopt", target, argument);
}

void OpenReportAsync(const QString& target, const QString& argument)
{
    // The future is dropped, so nothing waits for the report to open.
    Launch("openhtml", target, argument);
}
