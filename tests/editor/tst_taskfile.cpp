/*
 * Checks how an optimizer run is prepared: the run folder name built from a time, the text
 * TaskFileText builds, the limits CheckTaskValues enforces by throwing TaskValueError, the paths
 * MakeRunPaths joins, and the file steps of WriteTaskFile, CreateRunFolder and MoveResultFile.
 * Each _data function feeds the test of the same name. Each QTemporaryDir test works in a fresh
 * folder that is removed when it goes out of scope. WriteTaskFile returns the system error text
 * when it cannot open the file, while a later write failure or a folder conflict raises FileError,
 * which ErrorOf turns into text.
 */
#include "editorfiles.h"
#include "optrun.h"
#include "taskfile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// QTest columns need a registered metatype, so ListCells can serve as a column type in the _data
// functions only after this.
Q_DECLARE_METATYPE(ListCells)

class TestTaskFile : public QObject
{
    Q_OBJECT
private slots:
    void runFolderName_data();
    void runFolderName();
    void text_data();
    void text();
    void valuesThatFitTheReadColumns();
    void valueThatDoesNotFitIsRefused_data();
    void valueThatDoesNotFitIsRefused();
    void runPaths_data();
    void runPaths();
    void writeReplacesAnOldTaskFile();
    void writeIntoMissingFolderFails();
    void failedWriteLeavesNoTaskFile();
    void runFolderCreatedOnceAndReused();
    void runFolderHoldingAResultRaises();
    void runFolderThatCannotBeCreatedRaises();
};

namespace
{
// The text of the FileError `action` raises; empty when it raises none.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}
} // namespace

void TestTaskFile::runFolderName_data()
{
    QTest::addColumn<QList<int>>("time");
    QTest::addColumn<QString>("name");
    // Month, day, hour, minute and second below ten get a leading zero, so 3 becomes 03 and 0
    // becomes 00; each part follows an underscore.
    QTest::addRow("single digits padded") << QList<int>{2007, 3, 9, 14, 5, 7} << "rk_2007_03_09_14_05_07";
    QTest::addRow("two digits kept") << QList<int>{2026, 12, 31, 23, 59, 58} << "rk_2026_12_31_23_59_58";
    QTest::addRow("midnight") << QList<int>{2026, 1, 1, 0, 0, 0} << "rk_2026_01_01_00_00_00";
}

void TestTaskFile::runFolderName()
{
    QFETCH(QList<int>, time);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(RunFolderName(time[0], time[1], time[2], time[3], time[4], time[5])), name);
}

void TestTaskFile::text_data()
{
    QTest::addColumn<int>("optClass");
    QTest::addColumn<QString>("cutWidth");
    QTest::addColumn<ListCells>("stock");
    QTest::addColumn<ListCells>("orders");
    QTest::addColumn<QByteArray>("expected");

    // The user info column as written for an empty info: 50 blanks.
    const QByteArray info50(50, ' ');
    // Lines end in CR LF: 90 carries the class, 91 the cut width, 01 a stock row and 11 an order
    // row. Fields are left-aligned and padded with blanks: the length to 8 characters, the next
    // three to 6 each and the info to 50, so "6000" is followed by 4 blanks and "steel bar" by 41.
    QTest::addRow("usual task")
        << 3 << "4" << ListCells{{"6000", "10", "20", "2", "steel bar"}}
        << ListCells{{"1500", "5", "R1", "C2", "door"}, {"700", "1", "", "", ""}}
        << QByteArray("90 3\r\n"
                      "91 4\r\n"
                      "01 6000    10    20    2     steel bar                                         \r\n"
                      "11 1500    5     R1    C2    door                                              \r\n"
                      "11 700     1                                                                   \r\n");
    // A quantity of 0 is still written, and the cut width goes out exactly as given, blanks
    // included.
    QTest::addRow("quantity 0 written; cut width as shown")
        << 1 << " x5 " << ListCells{{"1000", "0", "0", "0", ""}} << ListCells{}
        << QByteArray("90 1\r\n91  x5 \r\n01 1000    0     0     0     ") + info50 + "\r\n";
    // Padding only widens a field: the 9-character "123456789" is written whole with no blank
    // after it, so every later field starts one place further right.
    QTest::addRow("long field pushes the rest right")
        << 2 << "3" << ListCells{{"123456789", "1", "2", "3", "i"}} << ListCells{}
        << QByteArray("90 2\r\n91 3\r\n01 123456789"
                      "1     2     3     i") +
               QByteArray(49, ' ') + "\r\n";
    // Widths count characters, not bytes: "žä" gets 4 blanks to reach 6 although it is 4 bytes in
    // UTF-8, and the leading blank of " 07" is kept.
    QTest::addRow("cells as they stand, columns are characters")
        << 3 << "0" << ListCells{} << ListCells{{" 07", "1", "žä", "c", "über"}}
        << QByteArray("90 3\r\n91 0\r\n11  07     1     ") + QString("žä    c     über").toUtf8() +
               QByteArray(46, ' ') + "\r\n";
    // With no rows only the two header lines remain, and an empty cut width leaves "91 " alone.
    QTest::addRow("no rows") << 3 << "" << ListCells{} << ListCells{} << QByteArray("90 3\r\n91 \r\n");
}

void TestTaskFile::text()
{
    QFETCH(int, optClass);
    QFETCH(QString, cutWidth);
    QFETCH(ListCells, stock);
    QFETCH(ListCells, orders);
    QFETCH(QByteArray, expected);
    const std::string text = TaskFileText(optClass, cutWidth.toStdString(), stock, orders);
    QCOMPARE(QByteArray::fromStdString(text), expected);
}

// The widest values the optimizer still reads whole (a rack or a cell of five letters,
// some beyond ASCII), the most bars and pieces it holds, the smallest lengths it cuts, and
// rows of quantity 0 or below, which add nothing and whose other values it never reads.
void TestTaskFile::valuesThatFitTheReadColumns()
{
    // Passes only if CheckTaskValues returns without throwing for both classes and each cut width;
    // " 12" fits the three-character column, and "$3E" is hexadecimal.
    for (const int optClass : {1, 3}) {
        // The stock quantities 49999 and 1 and the piece quantities 49999 and 1 each add up to
        // exactly 50000, the most allowed; the bar of length 2 with butt-ends 0 and 1 still leaves
        // 1 to cut.
        for (const char* cutWidth : {"0", "998", " 12", "$3E"})
            CheckTaskValues(optClass, cutWidth,
                            {{"9999999", "-9999", "99999", "49999", "info of any length"},
                             {"2", "0", "1", "1", ""},
                             {"1", "0", "0", "-9999", ""},
                             {"0", "x", "0", "0", ""}},
                            {{"9999999", "49999", "rack5", "cell5", ""},
                             {"1", "1", "Fäch1", "Zöüß1"},
                             {"0", "0"},
                             {"abc", "-5", "", "", ""}});
    }
}

void TestTaskFile::valueThatDoesNotFitIsRefused_data()
{
    QTest::addColumn<int>("optClass");
    QTest::addColumn<QString>("cutWidth");
    QTest::addColumn<ListCells>("stock");
    QTest::addColumn<ListCells>("orders");
    QTest::addColumn<QString>("message");

    // A valid stock list and order list, so each row below fails only on the value it changes.
    const ListCells stock = {{"6000", "0", "0", "2", ""}};
    const ListCells orders = {{"1500", "5", "", "", ""}};
    // Messages are matched by prefix, so some rows give only the first words. A one-character
    // class column would read 12 as 1, so only 1 to 3 pass.
    QTest::addRow("class 12 would be read as 1")
        << 12 << "4" << stock << orders << "Options, optimization class: 12 is not a class from 1 to 3";
    QTest::addRow("class 0") << 0 << "4" << stock << orders << "Options, optimization class: 0 ";
    QTest::addRow("class 4") << 4 << "4" << stock << orders << "Options, optimization class: 4 ";
    // The cut width must be a whole number from 0 to 998 written in at most three characters, so "
    // 123" and "0004" are refused along with 999 and 1000.
    QTest::addRow("cut width 999 means not given")
        << 3 << "999" << stock << orders << "Cutting mode, cut width: \"999\" is not a whole number from 0 to 998";
    QTest::addRow("cut width 1000") << 3 << "1000" << stock << orders << "Cutting mode, cut width: \"1000\"";
    QTest::addRow("negative cut width") << 3 << "-5" << stock << orders << "Cutting mode, cut width: \"-5\"";
    QTest::addRow("cut width no number") << 3 << "x" << stock << orders << "Cutting mode, cut width: \"x\"";
    QTest::addRow("cut width in four characters")
        << 3 << "0004" << stock << orders << "Cutting mode, cut width: \"0004\"";
    QTest::addRow("cut width after a blank would be read as 12")
        << 3 << " 123" << stock << orders << "Cutting mode, cut width: \" 123\"";
    QTest::addRow("cut width with a line break")
        << 3 << "4\r" << stock << orders << "Cutting mode, cut width: the text holds a line break";
    // Rows are counted from 1 and checked in order, so the fault is reported at row 2 even though
    // row 1 is fine.
    QTest::addRow("stock length of 8 characters")
        << 3 << "4" << ListCells{{"6000", "0", "0", "1", ""}, {"10000000", "0", "0", "1", ""}} << orders
        << "Stock list, row 2, length: \"10000000\" has more than 7 characters";
    QTest::addRow("left butt-end") << 3 << "4" << ListCells{{"6000", "100000", "0", "1", ""}} << orders
                                   << "Stock list, row 1, left butt-end: \"100000\" has more than 5 characters";
    QTest::addRow("right butt-end") << 3 << "4" << ListCells{{"6000", "0", "-10000", "1", ""}} << orders
                                    << "Stock list, row 1, right butt-end: \"-10000\"";
    QTest::addRow("stock quantity") << 3 << "4" << ListCells{{"6000", "0", "0", "100000", ""}} << orders
                                    << "Stock list, row 1, quantity: \"100000\"";
    QTest::addRow("order length") << 3 << "4" << stock << ListCells{{"10000000", "1", "", "", ""}}
                                  << "Order list, row 1, length: \"10000000\"";
    QTest::addRow("order quantity") << 3 << "4" << stock
                                    << ListCells{{"1500", "5", "", "", ""},
                                                 {"1", "1", "", "", ""},
                                                 {"700", "100000", "", "", ""}}
                                    << "Order list, row 3, quantity: \"100000\" has more than 5 characters";
    QTest::addRow("rack of 6 characters would move the cell")
        << 3 << "4" << stock << ListCells{{"1500", "5", "R12345", "C1", ""}}
        << "Order list, row 1, rack: \"R12345\" has more than 5 characters";
    QTest::addRow("cell of 6 characters") << 3 << "4" << stock << ListCells{{"1500", "5", "R1", "Zelle6", ""}}
                                          << "Order list, row 1, cell: \"Zelle6\" has more than 5 characters";
    // A line break inside any field would start a new task line, here a forged order row, so a CR
    // or an LF anywhere is refused, in number fields too.
    QTest::addRow("stock user info that would add an order line")
        << 3 << "4" << ListCells{{"6000", "0", "0", "2", "x\r\n11 100     5     R     C     injected"}} << orders
        << "Stock list, row 1, user info: the text holds a line break; the task file cannot carry it.";
    QTest::addRow("LF alone in an order rack")
        << 3 << "4" << stock << ListCells{{"1500", "5", "", "", ""}, {"700", "1", "R\n1", "", ""}}
        << "Order list, row 2, rack: the text holds a line break";
    QTest::addRow("CR alone in an order cell")
        << 3 << "4" << stock << ListCells{{"1500", "5", "", "C\r", ""}} << "Order list, row 1, cell: the text holds";
    QTest::addRow("line break in a number field")
        << 3 << "4" << stock << ListCells{{"1500", "5\n", "", "", ""}} << "Order list, row 1, quantity: the text holds";
    // 50000 + 1 bars is one above the limit of 50000.
    QTest::addRow("50,001 stock bars")
        << 3 << "4" << ListCells{{"6000", "0", "0", "50000", ""}, {"6000", "0", "0", "1", ""}} << orders
        << "Stock list: 50001 stock bars once the quantities are expanded; the optimizer holds at most 50000.";
    // A negative quantity adds nothing: 25000 + 25001 pieces make 50001 whatever lies between
    // them.
    QTest::addRow("50,001 pieces around a negative quantity")
        << 3 << "4" << stock
        << ListCells{{"100", "25000", "", "", ""}, {"100", "-1", "", "", ""}, {"100", "25001", "", "", ""}}
        << "Order list: 50001 pieces once";
    QTest::addRow("stock length 0") << 3 << "4" << ListCells{{"0", "0", "0", "1", ""}} << orders
                                    << "Stock list, row 1, length: \"0\" is not above 0; the optimizer would reject";
    // The butt-ends must leave some length to cut: 60 + 60 exceeds 100, and 40 + 60 equals 100, so
    // both rows are refused.
    QTest::addRow("butt-ends longer than the bar")
        << 3 << "4" << ListCells{{"6000", "0", "0", "1", ""}, {"100", "60", "60", "1", ""}} << orders
        << "Stock list, row 2, butt-ends: \"60\" and \"60\" leave nothing of the length \"100\" to cut";
    QTest::addRow("butt-ends as long as the bar") << 3 << "4" << ListCells{{"100", "40", "60", "1", ""}} << orders
                                                  << "Stock list, row 1, butt-ends: \"40\" and \"60\"";
    QTest::addRow("stock length no number") << 3 << "4" << ListCells{{"6x00", "0", "0", "1", ""}} << orders
                                            << "Stock list, row 1, length: \"6x00\" is not a whole number";
    // An empty number field is not read as 0 but refused.
    QTest::addRow("butt-end left empty") << 3 << "4" << ListCells{{"6000", "0", "", "1", ""}} << orders
                                         << "Stock list, row 1, right butt-end: \"\" is not a whole number";
    QTest::addRow("stock quantity no number") << 3 << "4" << ListCells{{"6000", "0", "0", "zwei", ""}} << orders
                                              << "Stock list, row 1, quantity: \"zwei\" is not a whole number";
    QTest::addRow("no stock bar") << 3 << "4" << ListCells{{"6000", "0", "0", "0", ""}, {"6000", "0", "0", "-1", ""}}
                                  << orders << "Stock list: no stock bars once the quantities are expanded";
    QTest::addRow("order length 0") << 3 << "4" << stock << ListCells{{"1500", "5", "", "", ""}, {"0", "1", "", "", ""}}
                                    << "Order list, row 2, length: \"0\" is not above 0";
    QTest::addRow("negative order length") << 3 << "4" << stock << ListCells{{"-5", "1", "", "", ""}}
                                           << "Order list, row 1, length: \"-5\" is not above 0";
    QTest::addRow("order length no number") << 3 << "4" << stock << ListCells{{"25x0", "4", "R1", "C1", ""}}
                                            << "Order list, row 1, length: \"25x0\" is not a whole number";
    QTest::addRow("order quantity left empty") << 3 << "4" << stock << ListCells{{"1500", "", "", "", ""}}
                                               << "Order list, row 1, quantity: \"\" is not a whole number";
    QTest::addRow("no piece") << 3 << "4" << stock << ListCells{{"1500", "0", "", "", ""}}
                              << "Order list: no pieces once the quantities are expanded";
    // "$61A9" is hexadecimal 25001, so together with 25000 the pieces again reach 50001.
    QTest::addRow("50,001 pieces") << 3 << "4" << stock
                                   << ListCells{{"100", "25000", "", "", ""}, {"100", "$61A9", "", "", ""}}
                                   << "Order list: 50001 pieces once the quantities are expanded; the optimizer "
                                      "holds at most 50000.";
}

void TestTaskFile::valueThatDoesNotFitIsRefused()
{
    QFETCH(int, optClass);
    QFETCH(QString, cutWidth);
    QFETCH(ListCells, stock);
    QFETCH(ListCells, orders);
    QFETCH(QString, message);
    // Passes only when TaskValueError is thrown and its text starts with the expected message; a
    // normal return reaches QFAIL.
    try {
        CheckTaskValues(optClass, cutWidth.toStdString(), stock, orders);
        QFAIL("the value was not refused");
    } catch (const TaskValueError& error) {
        QVERIFY2(QString(error.what()).startsWith(message), error.what());
    }
}

void TestTaskFile::runPaths_data()
{
    QTest::addColumn<QString>("optimizerFolder");
    QTest::addColumn<QStringList>("expected");
    // The optimizer and its .res and .log files sit in the optimizer folder, the tasks folder
    // under the editor folder, and the run folder with task.txt, the result and the report under
    // that. Joining adds '/' without tidying, so the second row shows a trailing separator
    // doubled.
    QTest::addRow("plain folder") << "/opt/zelmo" << QStringList{"/opt/zelmo/dravik",
                                                                 "/opt/zelmo/dravik.res",
                                                                 "/opt/zelmo/dravik.log",
                                                                 "/ed/tasks",
                                                                 "/ed/tasks/rk_1",
                                                                 "/ed/tasks/rk_1/task.txt",
                                                                 "/ed/tasks/rk_1/dravik.res",
                                                                 "/ed/tasks/rk_1/dravik_res.html"};
    QTest::addRow("trailing separator doubles") << "/opt/zelmo/" << QStringList{"/opt/zelmo//dravik",
                                                                                "/opt/zelmo//dravik.res",
                                                                                "/opt/zelmo//dravik.log",
                                                                                "/ed/tasks",
                                                                                "/ed/tasks/rk_1",
                                                                                "/ed/tasks/rk_1/task.txt",
                                                                                "/ed/tasks/rk_1/dravik.res",
                                                                                "/ed/tasks/rk_1/dravik_res.html"};
}

void TestTaskFile::runPaths()
{
    QFETCH(QString, optimizerFolder);
    QFETCH(QStringList, expected);
    const RunPaths paths = MakeRunPaths(optimizerFolder, "/ed/", "rk_1");
    QCOMPARE((QStringList{paths.optimizer, paths.optimizerResult, paths.optimizerLog, paths.tasksFolder,
                          paths.runFolder, paths.taskFile, paths.runResult, paths.report}),
             expected);
}

void TestTaskFile::writeReplacesAnOldTaskFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("task.txt");
    // An empty QString means success; the 500-byte content is fully replaced by the shorter text,
    // so nothing of the old file is left at its end.
    QCOMPARE(WriteTaskFile(path, std::string(500, 'x')), QString());
    QCOMPARE(WriteTaskFile(path, "90 3\r\n"), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("90 3\r\n"));
}

void TestTaskFile::writeIntoMissingFolderFails()
{
    QTemporaryDir dir;
    // The folder is not created on the way: the open fails, and the system error text is returned.
    QCOMPARE(WriteTaskFile(dir.filePath("missing/task.txt"), "90 3\r\n"), "No such file or directory");
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

// The task file opens but the device takes nothing: the error names the reason, and
// nothing of the task file is left.
void TestTaskFile::failedWriteLeavesNoTaskFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("task.txt");
    // /dev/full accepts the open but fails every write with no space left, so the failure comes
    // only after the file is open.
    QVERIFY(QFile::link("/dev/full", path));
    // This failure is raised as FileError rather than returned, and its text names both the path
    // and the reason.
    const QString error = ErrorOf([&] { WriteTaskFile(path, "90 3\r\n"); });
    QVERIFY2(error.contains(path) && error.contains("No space left on device"), qPrintable(error));
    // System entries are listed too, so the link to the device, had it been left in place, would
    // make the listing non-empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

void TestTaskFile::runFolderCreatedOnceAndReused()
{
    QTemporaryDir dir;
    const RunPaths paths = MakeRunPaths("/opt", dir.path() + '/', "rk_2007_03_09_14_05_07");
    // A second call on a run folder that holds a task file but no result succeeds and keeps what
    // is there.
    CreateRunFolder(paths);
    QCOMPARE(WriteTaskFile(paths.taskFile, "first"), QString());
    CreateRunFolder(paths);
    QVERIFY(QFileInfo(paths.runFolder).isDir());
    QVERIFY(QFileInfo::exists(paths.taskFile));
}

// A run folder that holds a result already is refused before anything is written into
// it; should one appear during the run, moving the new result there is refused too.
void TestTaskFile::runFolderHoldingAResultRaises()
{
    QTemporaryDir dir;
    // The optimizer folder is the temporary folder itself, so optimizerResult and the tasks folder
    // both lie inside it.
    const RunPaths paths = MakeRunPaths(dir.path(), dir.path() + '/', "rk_2007_03_09_14_05_07");
    CreateRunFolder(paths);
    // WriteTaskFile plants both result files; the old one in the run folder makes CreateRunFolder
    // refuse.
    QCOMPARE(WriteTaskFile(paths.runResult, "old"), QString());
    QVERIFY(ErrorOf([&] { CreateRunFolder(paths); }).contains(paths.runFolder));
    QCOMPARE(WriteTaskFile(paths.optimizerResult, "new"), QString());
    // MoveResultFile refuses too and names both paths, and neither file changes, as the ReadLines
    // checks confirm.
    const QString error = ErrorOf([&] { MoveResultFile(paths); });
    QVERIFY2(error.contains(paths.optimizerResult) && error.contains(paths.runResult), qPrintable(error));
    QCOMPARE(ReadLines(paths.runResult), QStringList{"old"});
    QCOMPARE(ReadLines(paths.optimizerResult), QStringList{"new"});
}

void TestTaskFile::runFolderThatCannotBeCreatedRaises()
{
    QTemporaryDir dir;
    // A plain file named tasks stands where the tasks folder must go, so creating the folder fails
    // and the system reason is appended to the message.
    QFile blocker(dir.filePath("tasks"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunPaths paths = MakeRunPaths("/opt", dir.path() + '/', "rk_1");
    const QString error = ErrorOf([&] { CreateRunFolder(paths); });
    QCOMPARE(error, "Cannot create the folder " + dir.filePath("tasks") + ": File exists");
}

QTEST_GUILESS_MAIN(TestTaskFile)
#include "tst_taskfile.moc"
