// Runs the real program on task files in a temporary installation folder.

#include "runfolder.h"

#include <runlock.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using Ints = QList<int>;

// Each test copies the program into its own temporary folder and runs it as a child process, so
// its log and dravik.res are read from beside that copy and no case sees another case's files.
class TestDravik : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void run_data();
    void run();
    void logIsLockedWhileTheProgramRuns();
    void fileSizeLimitFailsTheResultWrite();

private:
    // A copy of the installed program and its language file in `root`/app/, answered.
    QString Install(const QTemporaryDir& root) const;
    // Starts that copy with `parameters` in `workingFolder`, without a screen.
    static void Start(QProcess& dravik, const QString& install, const QStringList& parameters,
                      const QString& workingFolder);
    // QList::value gives an empty string for an index outside the file, so a wrong number yields
    // an empty expected text instead of a crash.
    QByteArray Entry(int n) const { return entries.value(n).toUtf8(); }
    QStringList Entries(const Ints& numbers) const;

    // Folder named by APP_DIR that holds the program and its language file; set once in
    // initTestCase.
    QString appDir;
    // Trimmed lines of the language file, entry n being line n counted from 0; expected logs and
    // failure results are built from these texts, so the tests follow whatever the file says.
    QStringList entries;
};

namespace
{

// Two bars of 1000 and pieces of 600, 300 and 200, in CRLF lines; every case that expects
// ClassOnePlan runs this task.
const QByteArray ClassOneTask = "90 1\r\n91 10\r\n"
                                "01 1000    0     0     1     A\r\n"
                                "01 1000    0     0     1     B\r\n"
                                "11 600     1\r\n11 300     1\r\n11 200     1\r\n";

// Expected dravik.res byte for byte. Bar and piece lines are padded to 73 characters: 24 + 49
// blanks for a bar line, 6 + 67 for a piece line. The leftovers 80 and 790 equal 1000 − 600 − 300
// − 2×10 and 1000 − 200 − 10.
const QByteArray ClassOnePlan = [] {
    const QByteArray separator = "--------------\r\n";
    const QByteArray pad = QByteArray(49, ' ');
    const QByteArray noFields = QByteArray(67, ' ');
    return separator + "01 1000    0     0     A" + pad + "\r\n" + "11 600" + noFields + "\r\n" + "11 300" + noFields +
           "\r\n" + "50 80      \r\n" + separator + "01 1000    0     0     B" + pad + "\r\n" + "11 200" + noFields +
           "\r\n" + "50 790     \r\n" + separator + "60 1000    2       \r\n" + separator + "70 900     \r\n" +
           separator;
}();

} // namespace

// Splitting on '\n' and trimming drops the '\r' of CRLF lines. Entries 6 and 22 must begin with
// "!!" because the failure rows expect those texts, unchanged, as the whole result file.
void TestDravik::initTestCase()
{
    appDir = qEnvironmentVariable("APP_DIR");
    QVERIFY(QFile::exists(appDir + "/dravik"));
    const QByteArray language = ReadWholeFile(appDir + "/dravik.lng");
    for (const QByteArray& line : language.split('\n'))
        entries << QString::fromUtf8(line).trimmed();
    // run_data refers to entries up to 25 and Entries indexes with operator[], so the file must be
    // at least this long.
    QVERIFY(entries.size() >= 28);
    QVERIFY(entries[6].startsWith("!!"));
    QVERIFY(entries[22].startsWith("!!"));
}

QStringList TestDravik::Entries(const Ints& numbers) const
{
    QStringList texts;
    for (int n : numbers)
        texts << entries[n];
    return texts;
}

// The program writes dravik.log and dravik.res beside its own copy, which is why the tests look
// for them in the returned folder; run() checks that the language copy is there before going on.
QString TestDravik::Install(const QTemporaryDir& root) const
{
    const QString install = root.filePath("app/");
    QDir().mkpath(install);
    QFile::copy(appDir + "/dravik", install + "dravik");
    QFile::copy(appDir + "/dravik.lng", install + "dravik.lng");
    return install;
}

// The offscreen platform lets the program start without a display. The working folder is set apart
// from the install folder so a test can tell where the program writes.
void TestDravik::Start(QProcess& dravik, const QString& install, const QStringList& parameters,
                       const QString& workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    dravik.setProcessEnvironment(environment);
    dravik.setWorkingDirectory(workingFolder);
    dravik.start(install + "dravik", parameters);
}

// Every %1 in an argument becomes the temporary folder path with a trailing slash, so a row can
// point into the folder made for it; an empty result means dravik.res must not exist.
void TestDravik::run_data()
{
    QTest::addColumn<QString>("taskPath"); // relative to the temporary folder
    QTest::addColumn<QByteArray>("task");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Ints>("log");
    QTest::addColumn<QByteArray>("result"); // empty: no result file

    // The path is passed as three parameters split at its single blanks; the program is expected
    // to join them with one blank each to find the task.
    const QString spaced = "Cutting Jobs/tasks/rk 1/task.txt";
    QTest::addRow("plan, path with single blanks unquoted")
        << spaced << ClassOneTask << QStringList{"%1Cutting", "Jobs/tasks/rk", "1/task.txt"} << Ints{2, 7}
        << ClassOnePlan;
    // "-platform" as a parameter of its own must reach the program as part of the path instead of
    // being taken as an option.
    QTest::addRow("path with a part that reads like a Qt option")
        << "Jobs -platform x/task.txt" << ClassOneTask << QStringList{"%1Jobs", "-platform", "x/task.txt"} << Ints{2, 7}
        << ClassOnePlan;
    QTest::addRow("path in one parameter, two blanks in a row and letters beyond ASCII")
        << "work shop  two/Aufträge/täsk.txt" << ClassOneTask << QStringList{"%1work shop  two/Aufträge/täsk.txt"}
        << Ints{2, 7} << ClassOnePlan;
    // Here the result file holds only entry 6 of the language file, whose "!!" start initTestCase
    // checked.
    QTest::addRow("failure line") << "task.txt"
                                  << QByteArray("90 1\r\n91 200\r\n01 2000    0     0     1\r\n"
                                                "11 1500    1\r\n11 400     1\r\n")
                                  << QStringList{"%1task.txt"} << Ints{2, 25, 5, 23} << Entry(6) + "\r\n";
    QTest::addRow("stock shorter than the pieces")
        << "task.txt" << QByteArray("90 3\r\n91 4\r\n01 9000    0     0     1\r\n11 9001    1\r\n")
        << QStringList{"%1task.txt"} << Ints{21, 24} << Entry(22) + "\r\n";
    // An empty task file gives a log but no dravik.res.
    QTest::addRow("rejected task") << "task.txt" << QByteArray() << QStringList{"%1task.txt"}
                                   << Ints{16, 17, 18, 20, 24} << QByteArray();
    QTest::addRow("no parameter") << "task.txt" << ClassOneTask << QStringList{} << Ints{1} << QByteArray();
    // Joining the two parameters gives "Cutting Jobs/task.txt" with one blank, a path that does
    // not exist, so the program logs entry 1 as it does with no parameter at all.
    QTest::addRow("two blanks in a row cannot be rebuilt")
        << "Cutting  Jobs/task.txt" << ClassOneTask << QStringList{"%1Cutting", "Jobs/task.txt"} << Ints{1}
        << QByteArray();
}

void TestDravik::run()
{
    QFETCH(QString, taskPath);
    QFETCH(QByteArray, task);
    QFETCH(QStringList, arguments);
    QFETCH(Ints, log);
    QFETCH(QByteArray, result);

    QTemporaryDir root;
    const QString install = Install(root);
    QVERIFY(QFile::exists(install + "dravik.lng"));
    QVERIFY(WriteWholeFile(root.filePath(taskPath), task));
    // This folder must still be empty at the end, so the program may leave nothing in its working
    // directory.
    const QString workingFolder = root.filePath("work");
    QVERIFY(QDir().mkpath(workingFolder));

    QProcess dravik;
    QStringList parameters;
    // The root path is substituted inside one argument, so the blanks and non-ASCII letters of a
    // row stay where the row put them.
    for (const QString& argument : arguments)
        parameters << argument.arg(root.path() + "/");
    Start(dravik, install, parameters, workingFolder);
    QVERIFY(dravik.waitForStarted(10000));
    // On timeout the process is killed and reaped before the test fails, so the QProcess is not
    // destroyed while its child still runs.
    if (!dravik.waitForFinished(30000)) {
        dravik.kill();
        dravik.waitForFinished();
        QFAIL("dravik did not end within 30 seconds");
    }
    // Every row, failures included, expects a normal exit with code 0; outcomes show only in the
    // log and the result file.
    QCOMPARE(dravik.exitStatus(), QProcess::NormalExit);
    QCOMPARE(dravik.exitCode(), 0);

    QCOMPARE(LogMessages(install), Entries(log));
    // dravik.res must exist exactly when a non-empty result is expected.
    QCOMPARE(QFile::exists(install + "dravik.res"), !result.isEmpty());
    QCOMPARE(ReadWholeFile(install + "dravik.res"), result);
    QCOMPARE(QDir(workingFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// While the program runs it holds the lock on its log by which the editor sees that an
// optimizer still works in this folder; the system drops it when the program ends.
void TestDravik::logIsLockedWhileTheProgramRuns()
{
    QTemporaryDir root;
    const QString install = Install(root);
    QVERIFY(WriteWholeFile(root.filePath("task.txt"), ClassOneTask));
    const std::string log = (install + "dravik.log").toStdString();
    QProcess dravik;
    Start(dravik, install, {root.filePath("task.txt")}, root.path());
    QVERIFY(dravik.waitForStarted(10000));
    // Stops waiting once the lock shows or the program has ended, so an early end fails at the
    // next check instead of waiting out the 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(RunLockHeld(log) || dravik.state() == QProcess::NotRunning, 10000);
    QVERIFY(RunLockHeld(log));
    QVERIFY(dravik.waitForFinished(30000));
    QVERIFY(!RunLockHeld(log));
    QCOMPARE(LogMessages(install), Entries({2, 7}));
    QCOMPARE(ReadWholeFile(install + "dravik.res"), ClassOnePlan);
}

// Under a file-size limit below the plan's size the result write fails as a write error:
// the program lives on with its error report, the log names the reason, and no partial
// file is left beside it.
void TestDravik::fileSizeLimitFailsTheResultWrite()
{
    QTemporaryDir root;
    const QString install = Install(root);
    QVERIFY(WriteWholeFile(root.filePath("task.txt"), ClassOneTask));

    QProcess dravik;
    // Start cannot be used here because the child modifier has to be set before the process
    // starts; the environment is set up the same way.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    dravik.setProcessEnvironment(environment);
    // Runs in the child before the program starts, so only the child gets a 300-byte limit on
    // files it writes; ClassOnePlan is longer than that, while the two log lines fit under it.
    dravik.setChildProcessModifier([] {
        const rlimit limit{300, 300};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    dravik.start(install + "dravik", {root.filePath("task.txt")});
    QVERIFY(dravik.waitForStarted(10000));
    // Two log lines mean the start message and the write error have both been logged.
    QTRY_COMPARE_WITH_TIMEOUT(LogMessages(install).size(), 2, 30000);
    // The short wait lets the program end if it were going to, and the state is read before the
    // kill so the check sees the program's own state.
    QTest::qWait(200);
    const bool running = dravik.state() == QProcess::Running;
    dravik.kill();
    dravik.waitForFinished();
    QVERIFY(running);
    QCOMPARE(LogMessages(install).first(), entries[2]);
    QVERIFY2(LogMessages(install).last().contains("dravik.res: File too large"),
             qPrintable(LogMessages(install).last()));
    // Only the program, its language file and the log may remain: no dravik.res, whole or partial.
    QCOMPARE(QDir(install).entryList(QDir::Files), (QStringList{"dravik", "dravik.lng", "dravik.log"}));
}

QTEST_GUILESS_MAIN(TestDravik)
#include "tst_dravik.moc"
