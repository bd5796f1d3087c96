#pragma once

#include <QString>

// The shell's "open" for a program: starts `target` detached, in `workingFolder` (the
// current folder when empty), with `parameters` split into arguments as a Windows
// command line is split. Whether the program started is not reported.
void ShellOpen(const QString& target, const QString& parameters, const QString& workingFolder);
