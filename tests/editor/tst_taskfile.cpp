#include "editorfiles.h"
#include "optrun.h"
#include "taskfile.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ListCells)

class TestTaskFile : public QObject
{
    Q_OBJECT
private slots:
    void runFolderName_data();
    void runFolderName();
    void text_data();
    void text();
    void runPaths_data();
    void runPaths();
    void writeReplacesAnOldTaskFile();
    void writeIntoMissingFolderFails();
    void runFolderCreatedOnceAndReused();
    void runFolderThatCannotBeCreatedRaises();
};

void TestTaskFile::runFolderName_data()
{
    QTest::addColumn<QList<int>>("time");
    QTest::addColumn<QString>("name");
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

    const QByteArray info50(50, ' ');
    QTest::addRow("usual task")
        << 3 << "4" << ListCells{{"6000", "10", "20", "2", "steel bar"}}
        << ListCells{{"1500", "5", "R1", "C2", "door"}, {"700", "1", "", "", ""}}
        << QByteArray("90 3\r\n"
                      "91 4\r\n"
                      "01 6000    10    20    2     steel bar                                         \r\n"
                      "11 1500    5     R1    C2    door                                              \r\n"
                      "11 700     1                                                                   \r\n");
    QTest::addRow("quantity 0 written; cut width as shown")
        << 1 << " x5 " << ListCells{{"1000", "0", "0", "0", ""}} << ListCells{}
        << QByteArray("90 1\r\n91  x5 \r\n01 1000    0     0     0     ") + info50 + "\r\n";
    QTest::addRow("long field pushes the rest right")
        << 2 << "3" << ListCells{{"123456789", "1", "2", "3", "i"}} << ListCells{}
        << QByteArray("90 2\r\n91 3\r\n01 123456789"
                      "1     2     3     i") +
               QByteArray(49, ' ') + "\r\n";
    QTest::addRow("cells as they stand, columns are characters")
        << 3 << "0" << ListCells{} << ListCells{{" 07", "1", "žä", "c", "über"}}
        << QByteArray("90 3\r\n91 0\r\n11  07     1     ") + QString("žä    c     über").toUtf8() +
               QByteArray(46, ' ') + "\r\n";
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

void TestTaskFile::runPaths_data()
{
    QTest::addColumn<QString>("optimizerFolder");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("plain folder") << "/opt/zelmo" << QStringList{"/opt/zelmo/dravik",
                                                                 "/opt/zelmo/dravik.res",
                                                                 "/ed/tasks",
                                                                 "/ed/tasks/rk_1",
                                                                 "/ed/tasks/rk_1/task.txt",
                                                                 "/ed/tasks/rk_1/dravik.res",
                                                                 "/ed/tasks/rk_1/dravik_res.html"};
    QTest::addRow("trailing separator doubles") << "/opt/zelmo/" << QStringList{"/opt/zelmo//dravik",
                                                                                "/opt/zelmo//dravik.res",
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
    QCOMPARE((QStringList{paths.optimizer, paths.optimizerResult, paths.tasksFolder, paths.runFolder, paths.taskFile,
                          paths.runResult, paths.report}),
             expected);
}

void TestTaskFile::writeReplacesAnOldTaskFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("task.txt");
    QVERIFY(WriteTaskFile(path, std::string(500, 'x')));
    QVERIFY(WriteTaskFile(path, "90 3\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("90 3\r\n"));
}

void TestTaskFile::writeIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(!WriteTaskFile(dir.filePath("missing/task.txt"), "90 3\r\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestTaskFile::runFolderCreatedOnceAndReused()
{
    QTemporaryDir dir;
    const RunPaths paths = MakeRunPaths("/opt", dir.path() + '/', "rk_2007_03_09_14_05_07");
    CreateRunFolder(paths);
    QVERIFY(WriteTaskFile(paths.taskFile, "first"));
    CreateRunFolder(paths);
    QVERIFY(QFileInfo(paths.runFolder).isDir());
    QVERIFY(QFileInfo::exists(paths.taskFile));
}

void TestTaskFile::runFolderThatCannotBeCreatedRaises()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("tasks"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunPaths paths = MakeRunPaths("/opt", dir.path() + '/', "rk_1");
    QVERIFY_THROWS_EXCEPTION(FileError, CreateRunFolder(paths));
}

QTEST_GUILESS_MAIN(TestTaskFile)
#include "tst_taskfile.moc"
