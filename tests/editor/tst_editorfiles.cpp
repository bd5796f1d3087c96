/*
 * Tests the editor's file layer: how SplitLines reads line ends and encodings, how WriteLines
 * writes CR LF text and reports failures, and how settings and last-selection lines are read and
 * written. Writes that must fail run in forked children under a file size limit or another user
 * id, so neither reaches the test process. Including crashpoints.h replaces the file-changing
 * calls for the whole program. They pass straight through until a CrashesAt child sets the
 * countdown, which lets the crash test end a save at each of its steps in turn.
 */
#include "crashpoints.h"
#include "editorfiles.h"
#include "fsizelimit.h"
#include "otheruser.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestEditorFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void splitLines_data();
    void splitLines();
    void writeLinesEndsEveryLineWithCrLf();
    void writeFailureNamesTheFile();
    void newFileInReadOnlyFolderNamesTheReason();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void writeSurvivesACrashAtEveryStep_data();
    void writeSurvivesACrashAtEveryStep();
    void sharedInstallation_data();
    void sharedInstallation();
    void temporaryNamesTouchNothing();
    void readErrorIsRaised();
    void applySettings_data();
    void applySettings();
    void settingsLines_data();
    void settingsLines();
    void lastSelectionFields_data();
    void lastSelectionFields();
    void commandLineFileName_data();
    void commandLineFileName();
};

// Runs before every test: resets the settings globals to the values applySettings rows expect to
// be kept when a line fails, such as class 3 and 0 columns.
void TestEditorFiles::init()
{
    OptimizerFolder = "/start/";
    OptimizationClass = 3;
    HtmlColumns = 0;
    AutoOpenHtml = false;
    BrowserPath.clear();
}

void TestEditorFiles::splitLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("empty file") << QByteArray() << QStringList();
    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::addRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::addRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::addRow("mixed") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::addRow("no end after the last line") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // Four line ends give four lines: a final line end adds no empty line, but each empty line
    // before it is kept.
    QTest::addRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
    QTest::addRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::addRow("CR CR is two lines") << QByteArray("a\r\rb") << QStringList{"a", "", "b"};
    QTest::addRow("UTF-8") << QByteArray("Zugsäge\r\n") << QStringList{"Zugsäge"};
    QTest::addRow("Windows-1252") << QByteArray("Zugs\xE4ge \x80\r\n") << QStringList{"Zugsäge €"};
    // The encoding is chosen line by line: here the first line is read as Windows-1252 and the
    // second as UTF-8.
    QTest::addRow("each line by itself") << QByteArray("Zugs\xE4ge\r\nZugsäge\r\n")
                                         << QStringList{"Zugsäge", "Zugsäge"};
    // 0xC1 can never start a UTF-8 sequence, so the pair is read as Windows-1252.
    QTest::addRow("C1 lead byte is not UTF-8") << QByteArray("\xC1\xB3") << QStringList{"Á³"};
}

void TestEditorFiles::splitLines()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(data), lines);
}

void TestEditorFiles::writeLinesEndsEveryLineWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.dat");
    WriteLines(path, {"ä", "", "b"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every line, the last and the empty one included, ends with CR LF, and ä is written as its
    // two UTF-8 bytes.
    QCOMPARE(file.readAll(), QByteArray("\xc3\xa4\r\n\r\nb\r\n"));
}

void TestEditorFiles::writeFailureNamesTheFile()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the write fails, and the error text must hold the
    // whole path.
    const QString path = dir.filePath("missing/tarvel.dat");
    try {
        WriteLines(path, {"x"});
        QFAIL("no error raised");
    } catch (const FileError& error) {
        QVERIFY2(QString(error.what()).contains(path), error.what());
    }
}

namespace
{
// Runs WriteLines in a child process that may not write a file larger than `limit` bytes,
// as on a full disk; as another user where `asOtherUser`. The child's exit code: 0 when
// WriteLines raised FileError with `reason` in its text, 3 when with another text.
int WriteInChild(const QString& path, const QStringList& lines, rlim_t limit, bool asOtherUser, const char* reason = "")
{
    // Forking keeps the size limit and the user switch inside the child. The parent returns -1
    // where the fork or the wait failed or the child did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        // Root writes regardless of mode bits and alone may take another user id, so the switch is
        // made only as root; exit 2 marks a failed switch.
        if (asOtherUser && ::geteuid() == 0 && ::setuid(65534) != 0)
            _exit(2);
        // Stays 1 where WriteLines returned without raising.
        int code = 1;
        WithFileSizeLimit(limit, [&] {
            try {
                WriteLines(path, lines);
            } catch (const FileError& error) {
                code = std::strstr(error.what(), reason) ? 0 : 3;
            }
        });
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

// A file that does not exist yet, in a folder that takes no new file, is refused for that
// reason, not for the missing file.
void TestEditorFiles::newFileInReadOnlyFolderNamesTheReason()
{
    QTemporaryDir dir;
    // Takes away the right to make files in the folder. The error must then carry the system's
    // text for EACCES rather than that of a missing file.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555));
    QCOMPARE(WriteInChild(dir.filePath("last.dat"), {"x"}, RLIM_INFINITY, true, std::strerror(EACCES)), 0);
    // Gives the owner back its rights on the folder so QTemporaryDir can remove it.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700));
}

void TestEditorFiles::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addRow("replaced by a new file") << true;
    QTest::addRow("folder read-only, written in place") << false;
}

// A write that runs out of space is reported and leaves the old file whole; with room,
// the same write replaces it.
void TestEditorFiles::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, folderWritable);
    QTemporaryDir dir;
    const QString path = dir.filePath("tarvel.dat");
    WriteLines(path, {"/old/folder", "3"});
    // 16 bytes, which becomes the size limit below, so the longer new text cannot be written in
    // full.
    const QByteArray old = "/old/folder\r\n3\r\n";
    // Lets every user read and write the file, so a child under another user id can write it in
    // place.
    QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
    QFile::setPermissions(dir.path(),
                          folderWritable ? QFileDevice::Permissions(0x7777) : QFileDevice::Permissions(0x5555));
    const QStringList lines{"/a/much/longer/optimizer/folder", "3", "0", "0", ""};
    // The write under the limit must be reported as failed. After it, the file holds the old bytes
    // and no other file, such as a partial copy, is left beside it.
    QCOMPARE(WriteInChild(path, lines, rlim_t(old.size()), !folderWritable), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    file.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tarvel.dat"});
    // Without a limit the same write raises nothing (exit 1), and all five lines, the empty last
    // one included, read back.
    QCOMPARE(WriteInChild(path, lines, RLIM_INFINITY, !folderWritable), 1);
    QCOMPARE(ReadLines(path), lines);
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700));
}

namespace
{
QStringList NumberedLines(const char* text, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("%1 %2").arg(text).arg(i);
    return lines;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

QByteArray TextBytes(const QStringList& lines)
{
    // The bytes WriteLines produces: each line ends with CR LF, and no lines give no bytes, as in
    // the empty in-place row.
    return lines.isEmpty() ? QByteArray() : (lines.join("\r\n") + "\r\n").toUtf8();
}
} // namespace

// The 3,000 lines "old line N" take 43,890 bytes (27,000 for the prefixes, 10,890 digits and 6,000
// for CR LF), about eleven 4096-byte pages. Every new text has another line count, so the two are
// told apart.
void TestEditorFiles::writeSurvivesACrashAtEveryStep_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("newLines");
    // Of 3,000 old lines: texts over several pages, so a kill may cut a write.
    QTest::addRow("new file, longer text") << false << 4000;
    QTest::addRow("new file, shorter text") << false << 2000;
    QTest::addRow("in place, longer text") << true << 4000;
    QTest::addRow("in place, shorter text") << true << 2000;
    QTest::addRow("in place, empty text") << true << 0;
}

// A write ended at every call that changes a file, as a kill there would end it: the file
// reads as the old text or the new one, whole; once the write got through, the file holds
// the new text and nothing else.
void TestEditorFiles::writeSurvivesACrashAtEveryStep()
{
    QFETCH(bool, inPlace);
    QFETCH(int, newLines);
    QTemporaryDir dir;
    const QString path = dir.filePath("orders.txt");
    const QStringList oldText = NumberedLines("old line", 3000);
    const QStringList newText = NumberedLines("new line", newLines);
    WriteLines(path, oldText);
    QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
    if (inPlace)
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555));
    auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)); });
    // Runs as the child's prepare step, before the countdown is set, so the user switch is never
    // counted.
    const auto asOtherUser = [&] {
        if (inPlace && ::geteuid() == 0 && ::setuid(65534) != 0)
            _exit(2);
    };
    int step = 0;
    QSet<int> seen;
    // Each round lets `step` calls through and ends the save at the next one. The loop stops at
    // the first round whose save ran to its end, so `step` finishes as the number of children run.
    for (int crashed = 1; crashed == 1; ++step) {
        // The parent resets the old text; its calls pass straight through, since only the child
        // sets the countdown.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(TextBytes(oldText));
        file.close();
        crashed = CrashesAt(step, asOtherUser, [&] { WriteLines(path, newText); });
        QVERIFY(crashed >= 0);
        const QStringList lines = ReadLines(path);
        // Wherever the save was ended, the file must read as the whole old text or the whole new
        // one.
        QVERIFY2(lines == oldText || lines == newText, qPrintable(QString("step %1").arg(step)));
        seen.insert(lines.size());
        // Removes what an ended child left, so each round starts from the same folder and the
        // final check sees only what the completed save left.
        if (!inPlace)
            for (const QString& left : QDir(dir.path()).entryList({"orders.txt.*.tmp"}, QDir::Files))
                QVERIFY(QFile::remove(dir.filePath(left))); // what the killed write left beside it
    }
    QCOMPARE(FileBytes(path), TextBytes(newText));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"orders.txt"});
    // Both texts must have been seen: some rounds ended before the file changed, some after.
    QCOMPARE(seen.size(), 2);
    // At least 8 children in place (7 ended rounds plus the completed one) or 4 with a new file,
    // so a save with fewer counted calls fails.
    QVERIFY2(step >= (inPlace ? 8 : 4), qPrintable(QString("%1 steps").arg(step)));
}

void TestEditorFiles::sharedInstallation_data()
{
    AddSharingRows();
}

// Users sharing an installation: after one writes the settings, the file keeps its group
// and mode, so that the other reads and writes it again; where the group cannot be kept,
// the file is written in place.
void TestEditorFiles::sharedInstallation()
{
    QFETCH(uint, otherUser);
    QFETCH(uint, otherGroup);
    QFETCH(bool, sameFile);
    // Acting as two users needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        QSKIP("needs root to act as two users");
    QTemporaryDir dir;
    const QString path = dir.filePath("tarvel.dat");
    WriteLines(path, {"first"});
    QVERIFY(Share(dir.path(), sameFile) && Share(path, sameFile));
    const struct stat before = StatusOf(path);

    // Builds each user's action. It expects the file to read as one line (exit 3 otherwise), then
    // writes one line; a FileError is printed and gives exit 1. `text` is captured by value.
    const auto write = [&](const char* text) {
        return [&, text] {
            try {
                if (ReadLines(path).size() != 1)
                    return 3;
                WriteLines(path, {text});
                return 0;
            } catch (const FileError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                return 1;
            }
        };
    };
    QCOMPARE(ExitCodeAsUser(otherUser, otherGroup, write("other")), 0);
    const struct stat after = StatusOf(path);
    // The file must keep the shared group and its mode. An unchanged inode means it was written in
    // place and a new one that it was replaced, and which one it is must match sameFile.
    QCOMPARE(after.st_gid, SharedGroup);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino == before.st_ino, sameFile);
    // Each user must read and write the file again after the other, ending with the last user's
    // text.
    QCOMPARE(ExitCodeAsUser(SharingOwner, SharedGroup, write("owner")), 0);
    QCOMPARE(ExitCodeAsUser(otherUser, otherGroup, write("again")), 0);
    QCOMPARE(ReadLines(path), QStringList{"again"});
}

// Another's file and a symbolic link at the names a temporary file would take stay as
// they are.
void TestEditorFiles::temporaryNamesTouchNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orders.txt");
    const QString victim = dir.filePath("victim");
    WriteLines(victim, {"someone's file"});
    // Plants links to `victim` and another program's file at the names beside orders.txt that
    // temporary files would take, built from this process's id because WriteLines runs in this
    // process here.
    const QString prefix = path + "." + QString::number(::getpid()) + ".";
    QVERIFY(QFile::link(victim, prefix + "0.tmp"));
    QVERIFY(QFile::link(victim, path + ".new"));
    WriteLines(prefix + "1.tmp", {"another program's file"});
    for (int write = 0; write < 2; ++write) // creating the file, then replacing it
        WriteLines(path, {"orders", QString::number(write)});
    QCOMPARE(ReadLines(path), QStringList({"orders", "1"}));
    QCOMPARE(ReadLines(victim), QStringList{"someone's file"});
    QCOMPARE(QFileInfo(prefix + "0.tmp").symLinkTarget(), victim);
    QCOMPARE(QFileInfo(path + ".new").symLinkTarget(), victim);
    QCOMPARE(ReadLines(prefix + "1.tmp"), QStringList{"another program's file"});
    // Five entries: orders.txt, victim, the two links and the other file, so neither write left
    // anything of its own behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 5);
}

// A file that opens but cannot be read is reported with the system's reason, never read
// as empty.
void TestEditorFiles::readErrorIsRaised()
{
    QTemporaryDir dir;
    try {
        // A folder opens but cannot be read, so the read fails with EISDIR. The error must name
        // the path and carry the system's text for it.
        ReadLines(dir.path());
        QFAIL("no error raised");
    } catch (const FileError& error) {
        QVERIFY2(QString(error.what()).contains(dir.path()) && std::strstr(error.what(), std::strerror(EISDIR)),
                 error.what());
    }
}

// `failed` lists the 1-based numbers of lines that could not be read; their settings keep the
// values init set.
void TestEditorFiles::applySettings_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("optClass");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QList<int>>("failed");
    const QList<int> none;
    QTest::addRow("all five") << QStringList{"/opt/d", "2", "4", "1", "/usr/bin/firefox"} << "/opt/d" << 2 << 4 << true
                              << "/usr/bin/firefox" << none;
    QTest::addRow("paths trimmed") << QStringList{" \t/opt/d ", "1", "1", "0", "  /b  "} << "/opt/d" << 1 << 1 << false
                                   << "/b" << none;
    // Auto-open is true only for exactly "1". Any other text, even "1 ", reads as false without
    // being reported.
    QTest::addRow("1 with a blank is false")
        << QStringList{"f", "3", "0", "1 ", ""} << "f" << 3 << 0 << false << "" << none;
    QTest::addRow("other text is false") << QStringList{"f", "3", "0", "yes", ""} << "f" << 3 << 0 << false << ""
                                         << none;
    QTest::addRow("out of range taken as is")
        << QStringList{"f", "7", "-2", "0", ""} << "f" << 7 << -2 << false << "" << none;
    QTest::addRow("leading blanks allowed")
        << QStringList{"f", " 2", "\t5", "0", ""} << "f" << 2 << 5 << false << "" << none;
    QTest::addRow("lines after the fifth ignored")
        << QStringList{"f", "2", "3", "1", "b", "junk"} << "f" << 2 << 3 << true << "b" << none;
    QTest::addRow("three lines") << QStringList{"f", "2", "6"} << "f" << 2 << 6 << false << "" << none;
    QTest::addRow("bad class keeps 3, later lines read")
        << QStringList{"f", "x", "6", "1", "b"} << "f" << 3 << 6 << true << "b" << QList<int>{2};
    QTest::addRow("empty columns line keeps 0")
        << QStringList{"f", "2", "", "1", "b"} << "f" << 2 << 0 << true << "b" << QList<int>{3};
    QTest::addRow("one line only") << QStringList{"f"} << "f" << 3 << 0 << false << "" << QList<int>{2, 3};
    QTest::addRow("number too large") << QStringList{"f", "2147483648", "1", "0", ""} << "f" << 3 << 1 << false << ""
                                      << QList<int>{2};
}

void TestEditorFiles::applySettings()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, failed);
    QCOMPARE(ApplySettingsLines(lines), failed);
    QTEST(OptimizerFolder, "folder");
    QTEST(OptimizationClass, "optClass");
    QTEST(HtmlColumns, "columns");
    QTEST(AutoOpenHtml, "autoOpen");
    QTEST(BrowserPath, "browser");
}

void TestEditorFiles::settingsLines_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("optClass");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QStringList>("lines");
    // Written back as five lines in reading order: folder, class, columns, auto-open as "1" or
    // "0", and browser.
    QTest::addRow("first start") << "/app/" << 3 << 0 << false << "" << QStringList{"/app/", "3", "0", "0", ""};
    QTest::addRow("paths trimmed, negative number")
        << " /d " << -1 << 10 << true << "\t/b\t" << QStringList{"/d", "-1", "10", "1", "/b"};
}

void TestEditorFiles::settingsLines()
{
    QFETCH(QString, folder);
    QFETCH(QString, browser);
    OptimizerFolder = folder;
    QFETCH(int, optClass);
    OptimizationClass = optClass;
    QFETCH(int, columns);
    HtmlColumns = columns;
    QFETCH(bool, autoOpen);
    AutoOpenHtml = autoOpen;
    BrowserPath = browser;
    QTEST(SettingsLines(), "lines");
}

// Always four trimmed fields: missing lines become empty fields, and lines after the fourth are
// left out.
void TestEditorFiles::lastSelectionFields_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("fields");
    QTest::addRow("four lines") << QStringList{"steel", "300", "saw", "3"} << QStringList{"steel", "300", "saw", "3"};
    QTest::addRow("trimmed") << QStringList{" steel ", "\t300", "saw  ", " 3"}
                             << QStringList{"steel", "300", "saw", "3"};
    QTest::addRow("missing lines empty") << QStringList{"steel"} << QStringList{"steel", "", "", ""};
    QTest::addRow("no lines") << QStringList{} << QStringList{"", "", "", ""};
    QTest::addRow("lines after the fourth ignored")
        << QStringList{"a", "1", "b", "2", "c"} << QStringList{"a", "1", "b", "2"};
}

void TestEditorFiles::lastSelectionFields()
{
    QFETCH(QStringList, lines);
    QTEST(LastSelectionFields(lines), "fields");
}

void TestEditorFiles::commandLineFileName_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("name");
    QTest::addRow("none") << QStringList{} << "";
    QTest::addRow("one") << QStringList{"/tmp/orders.txt"} << "/tmp/orders.txt";
    // Separate parameters are joined with one blank, so a path split at single blanks comes back
    // whole. A double blank survives only when quoted into one parameter.
    QTest::addRow("split at single blanks") << QStringList{"/tmp/my", "orders.txt"} << "/tmp/my orders.txt";
    QTest::addRow("quoted double blank kept") << QStringList{"/tmp/my  orders.txt"} << "/tmp/my  orders.txt";
    QTest::addRow("blanks at the ends trimmed") << QStringList{" /tmp/a.txt "} << "/tmp/a.txt";
}

void TestEditorFiles::commandLineFileName()
{
    QFETCH(QStringList, parameters);
    QTEST(CommandLineFileName(parameters), "name");
}

QTEST_GUILESS_MAIN(TestEditorFiles)
#include "tst_editorfiles.moc"
