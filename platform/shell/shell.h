#pragma once

#include <QString>

// A program that ShellOpen started, held by a process handle rather than by its id, so
// that ending or watching it never reaches another process that later got the same id.
// Movable only; an empty one watches nothing.
class StartedProgram
{
public:
    StartedProgram() = default;
    explicit StartedProgram(qint64 processId);
    StartedProgram(StartedProgram&& other) noexcept;
    StartedProgram& operator=(StartedProgram&& other) noexcept;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    // The system's reason where the program did not start, else empty.
    QString failure;

    // True once the program has ended; never for an empty one.
    bool Ended() const;

    // Ends the program if it still runs and returns once it has ended (within seconds:
    // the program cannot refuse).
    void End();

private:
    int handle = -1;
    bool gone = false; // it had ended before it could be watched
};

// The shell's "open" for a program: starts `target` detached, in `workingFolder` (the
// current folder when empty), with `parameters` split into arguments as a Windows
// command line is split. Answers the started program; where it did not start, an empty
// one with the system's reason.
StartedProgram ShellOpen(const QString& target, const QString& parameters, const QString& workingFolder);
