#include "shell.h"
#include "commandline.h"

#include <QProcess>
#include <QStringList>

void ShellOpen(const QString& target, const QString& parameters, const QString& workingFolder)
{
    QStringList arguments;
    for (const std::string& argument : SplitCommandLine(parameters.toStdString()))
        arguments << QString::fromStdString(argument);
    QProcess::startDetached(target, arguments, workingFolder);
}
