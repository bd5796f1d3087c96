/*
 * Builds the editor's fixed English messages: file errors as QString for dialogs, and refusals as
 * std::string naming the list, row, field or cell concerned. Each function only assembles text
 * from its arguments and reads or checks nothing. Paths pass through Native so they show the
 * platform's separators, except in SettingsNumberError, which shows the path as given.
 */
#include "editortexts.h"

#include <QDir>

namespace
{
// QDir::toNativeSeparators turns '/' into the platform separator, so on Windows "C:/tools/run"
// becomes "C:\tools\run"; elsewhere the path is unchanged.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString CloseAnywayQuestion(const QStringList& unsaved)
{
    return "Closing stopped at an error. Not saved:\r- " + unsaved.join("\r- ") + "\rClose anyway?";
}

// All three values go into one multi-argument arg() call, which fills %1, %2 and %3 in a single
// pass, so a '%' inside a path or reason is not expanded again; e.g. ("read", "C:/x/a.dat", "No
// such file") gives "Cannot read C:\x\a.dat: No such file" on Windows.
QString FileActionError(const char* action, const QString& path, const QString& reason)
{
    return QString("Cannot %1 %2: %3").arg(action, Native(path), reason);
}

QString CreateFolderError(const QString& folder, const QString& reason)
{
    return QString("Cannot create the folder %1: %2").arg(Native(folder), reason);
}

QString MoveFileError(const QString& from, const QString& to, const QString& reason)
{
    return QString("Cannot move %1 to %2: %3").arg(Native(from), Native(to), reason);
}

QString RunFolderHoldsResultError(const QString& runFolder)
{
    return QString("The run folder %1 already holds the result of an earlier run, which stays as it is; "
                   "no run was started.")
        .arg(Native(runFolder));
}

QString EarlierResultStaysError(const QString& result)
{
    return QString("The result %1 of an earlier optimization cannot be removed; the optimizer was not started.")
        .arg(Native(result));
}

QString ForeignResultError(const QString& result)
{
    return QString("The result %1 does not cut exactly the pieces of this run's task from its stock bars, so it "
                   "is not this run's plan; nothing is reported or written off.")
        .arg(Native(result));
}

QString OptimizerBusyError(const QString& folder)
{
    return QString("An optimizer still works in the folder %1, started by an earlier run or by another program; "
                   "its result would end this run's wait. No run was started: start it again once that "
                   "optimizer has ended.")
        .arg(Native(folder));
}

QString StartFailedError(const QString& optimizer, const QString& reason)
{
    return QString("Cannot start the optimizer %1: %2").arg(Native(optimizer), reason);
}

// With no log lines the text says the log was empty. Otherwise the lines follow after a CR, one
// per line, joined by bare CR as in CloseAnywayQuestion.
QString NoResultText(const QString& optimizer, const QString& log, const QStringList& lines)
{
    const QString ended =
        QString("The optimizer %1 ended without a result; nothing is reported or written off.").arg(Native(optimizer));
    if (lines.isEmpty())
        return ended + QString(" It wrote nothing to its log %1.").arg(Native(log));
    return ended + QString(" The last lines of its log %1:\r").arg(Native(log)) + lines.join('\r');
}

QString MissingLanguageFileError(const QString& path)
{
    return "The language file is missing: " + Native(path);
}

QString SettingsNumberError(const QString& path, int line)
{
    return QString("Invalid number in %1, line %2").arg(path).arg(line);
}

QString SettingsNumbersError(const QString& path)
{
    return QString("Invalid numbers in %1, lines 2 and 3").arg(path);
}

std::string LineBreakRefusal(const std::string& where)
{
    return where + ": the text holds a line break; the task file cannot carry it.";
}

// The cell is quoted as it stands; e.g. where "Orders, row 3, rack", cell "ABCDEFG" and chars 5
// give "Orders, row 3, rack: "ABCDEFG" has more than 5 characters; ...".
std::string TooLongRefusal(const std::string& where, const std::string& cell, int chars)
{
    return where + ": \"" + cell + "\" has more than " + std::to_string(chars) +
           " characters; the task file cannot carry it.";
}

// `count` is 64-bit, so a total of expanded quantities is shown whole even when it is beyond 32
// bits.
std::string TooManyItemsRefusal(const char* list, std::int64_t count, const char* items, int maxItems)
{
    return std::string(list) + ": " + std::to_string(count) + " " + items +
           " once the quantities are expanded; the optimizer holds at most " + std::to_string(maxItems) + ".";
}

std::string ClassRefusal(int optimizationClass, int firstClass, int lastClass)
{
    return "Options, optimization class: " + std::to_string(optimizationClass) + " is not a class from " +
           std::to_string(firstClass) + " to " + std::to_string(lastClass) + "; the task file cannot carry it.";
}

// The cut width is quoted exactly as typed, because it may be text that is not a number at all.
std::string CutWidthRefusal(const std::string& cutWidth, int largest, int width)
{
    return "Cutting mode, cut width: \"" + cutWidth + "\" is not a whole number from 0 to " + std::to_string(largest) +
           " in at most " + std::to_string(width) + " characters; the task file cannot carry it.";
}

std::string NotANumberRefusal(const std::string& where, const std::string& cell)
{
    return where + ": \"" + cell + "\" is not a whole number; the optimizer would reject the task.";
}

std::string NotAboveZeroRefusal(const std::string& where, const std::string& cell)
{
    return where + ": \"" + cell + "\" is not above 0; the optimizer would reject the task.";
}

std::string NoUsableLengthRefusal(const std::string& where, const std::string& length, const std::string& leftEnd,
                                  const std::string& rightEnd)
{
    return where + ": \"" + leftEnd + "\" and \"" + rightEnd + "\" leave nothing of the length \"" + length +
           "\" to cut; the optimizer would reject the task.";
}

std::string NoItemsRefusal(const char* list, const char* items)
{
    return std::string(list) + ": no " + items +
           " once the quantities are expanded; the optimizer would reject the task.";
}
