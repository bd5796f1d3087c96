#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <vector>

// The editor's own files beside its executable: text files written with CR LF, the
// settings file tarvel.dat and the last selection last.dat.

// Raised when a file cannot be read or written; the text names the file.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString& text);
};

// The editor folder with its trailing separator: the folder of the executable.
QString EditorFolder();
// Makes EditorFolder() answer `folder` instead (tests use a temporary folder).
void SetEditorFolder(const QString& folder);

// The optimizer executable in `folder`; a doubled separator is harmless.
QString OptimizerExecutable(const QString& folder);

// `text` without characters of codes 0 to 32 at either end.
QString TrimText(const QString& text);

// The lines of a text; a line ends at CR LF, LF or CR. A line is read as UTF-8 where its
// bytes are UTF-8, else as Windows-1252, as the tables' text is; never as U+FFFD.
QStringList SplitLines(const QByteArray& data);
// A file that cannot be opened or read raises FileError with the system's reason.
QStringList ReadLines(const QString& path);
// The same lines with their bytes as in the file, whatever the encoding.
std::vector<std::string> ReadByteLines(const QString& path);
// Writes every line followed by CR LF, replacing any file at `path` whole: after a
// failure or a crash at any moment, ReadLines finds the old text or the new one (see
// durablefile.h). A failure raises FileError with the system's reason.
void WriteLines(const QString& path, const QStringList& lines);

// The editor settings, read at start-up and written when the main window closes.
extern QString OptimizerFolder;
extern int OptimizationClass;
extern int HtmlColumns;
extern bool AutoOpenHtml;
extern QString BrowserPath;
// The order file named on the command line, taken by the next order import.
extern QString StartupImportFile;
// While true, deleting a stock row asks no question (the stock write-off).
extern bool SilentDelete;

// The five lines of tarvel.dat for the current settings.
QStringList SettingsLines();
// Applies the lines of tarvel.dat in order. A line 2 or 3 that is not an integer
// leaves its setting unchanged; the answer names those lines, empty when all converted.
QList<int> ApplySettingsLines(const QStringList& lines);

// The four trimmed texts of last.dat; missing lines give empty texts.
QStringList LastSelectionFields(const QStringList& lines);

// The order file named by the command-line parameters after the program name:
// each parameter followed by one blank, then trimmed.
QString CommandLineFileName(const QStringList& parameters);
