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

void TMyThread::RunShellOpen()
{
    if (LaunchCommand != "executeopt" && LaunchCommand != "openhtml")
        return;
    const QString folder = QString::fromStdString(FolderPart(LaunchTarget.toStdString()));
    ShellOpen(LaunchTarget, LaunchArgument, folder);
}

namespace
{
void Launch(const QString& command, const QString& target, const QString& argument)
{
    (new TMyThread(command, target, argument))->start();
}
} // namespace

void StartOptimizerAsync(const QString& target, const QString& argument)
{
    Launch("executeopt", target, argument);
}

void OpenReportAsync(const QString& target, const QString& argument)
{
    Launch("openhtml", target, argument);
}
