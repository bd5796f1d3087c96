#include "editorfiles.h"
#include "runfixture.h"
#include "taskfile.h"
#include "uOptWait.h"
#include "umain.h"

#include <commandline.h>
#include <runlock.h>
#include <shell.h>

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

// Every wait for the optimizer ends: a wait dialog still open after this long is
// cancelled and the test fails.
constexpr int WaitLimitMs = 30000;

static QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A browser stand-in in `folder`/browser that notes its working folder and its
// arguments, one a line, in the file beside it that StandInOutput reads.
static QString BrowserStandIn(const QString& folder)
{
    const QString standIn = folder + "/browser/stand-in";
    QDir().mkpath(folder + "/browser");
    WriteFile(standIn, "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$0.tmp\" && "
                       "mv \"$0.tmp\" \"$0.out\"\n");
    QFile(standIn).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return standIn;
}

static QString StandInOutput(const QString& standIn)
{
    return QString::fromUtf8(FileBytes(standIn + ".out"));
}

// True while the process `pid` runs: it exists and has not ended (state Z, not yet reaped).
static bool Running(const QByteArray& pid)
{
    QFile stat("/proc/" + pid + "/stat");
    return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
}

// Ends every program still running in `folder` or below (the optimizers a failed test
// left), so that the test ends instead of its runner waiting for them.
static void EndProgramsRunningIn(const QString& folder)
{
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        const QString cwd = QFileInfo("/proc/" + pid + "/cwd").symLinkTarget();
        if (pid.toInt() > 0 && (cwd == folder || cwd.startsWith(folder + '/')))
            ::kill(pid.toInt(), SIGKILL);
    }
}

static bool CopyFromInstallation(const QString& name, const QString& folder)
{
    return QFile::copy(qEnvironmentVariable("APP_DIR") + '/' + name, folder + '/' + name);
}

// Puts the shell script `script` in the place of the optimizer in `folder`; the real one
// stays beside it as dravik-real.
static void OptimizerStandIn(const QString& folder, const QByteArray& script)
{
    QVERIFY(QFile::rename(folder + "/dravik", folder + "/dravik-real"));
    WriteFile(folder + "/dravik", "#!/bin/sh\ndir=$(dirname \"$0\")\n" + script);
    QFile(folder + "/dravik").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The text of language entry `n` of the installed optimizer's language file.
static QByteArray OptimizerEntry(const QString& folder, int n)
{
    return FileBytes(folder + "/dravik.lng").split('\n').value(n).trimmed();
}

// `path` as one parameter of a parameter string.
static QString Quoted(const QString& path)
{
    return QString::fromStdString(QuotedArgument(path.toStdString()));
}

static ListCells Cells(const QStringList& rows)
{
    ListCells cells;
    for (const QString& row : rows) {
        cells.emplace_back();
        for (const QString& cell : row.split('|'))
            cells.back().push_back(cell.toStdString());
    }
    return cells;
}

// The stock of the runs where an earlier optimizer's plan is at stake.
static const QStringList EarlierStock = {"6000|10|10|5|"};
static const QStringList EarlierOrders = {"2500|2|R1|C1|door", "1200|3|R2|C2|shelf"};

// Writes the earlier run's task as `folder`/earlier.txt.
static void WriteEarlierTask(const QString& folder)
{
    WriteFile(folder + "/earlier.txt",
              QByteArray::fromStdString(TaskFileText(3, "4", Cells(EarlierStock), Cells(EarlierOrders))));
}

// How many lines of the file at `path` start with `code`.
static int LinesStartingWith(const QString& path, const QByteArray& code)
{
    int count = 0;
    for (const QByteArray& line : FileBytes(path).split('\n'))
        count += line.startsWith(code);
    return count;
}

class TestOptimizeRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedCheckCreatesNothing_data();
    void failedCheckCreatesNothing();
    void valueTheTaskFileCannotCarryCreatesNothing_data();
    void valueTheTaskFileCannotCarryCreatesNothing();
    void taskFileThatCannotBeCreated();
    void taskFileThatCannotBeWrittenLeavesNoRunFolder();
    void wholeRun();
    void runFolderHoldingAResultStops();
    void rejectedTaskEndsTheWaitWithItsReason();
    void optimizerThatCannotStart_data();
    void optimizerThatCannotStart();
    void earlierResultThatCannotBeRemovedStartsNothing();
    void optimizerStillWorkingRefusesTheRun();
    void reportOpening_data();
    void reportOpening();
    void pathsReachTheProgramsWhole_data();
    void pathsReachTheProgramsWhole();
    void cancelledRunsResultIsNeverTaken();
    void resultOfAnotherTaskIsNotReported_data();
    void resultOfAnotherTaskIsNotReported();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString folder;
    std::unique_ptr<Tfmain> window;
    QStringList log;
    bool timedOut = false;

    // The wait dialog's step: it closes by itself; `onShown` may act on it.
    ModalScript::Step Waiting(std::function<void(QDialog*)> onShown = {});
    // Runs aOptimize while `steps` answer its dialogs; no dialog may be left over.
    void Run(QList<ModalScript::Step> steps);
    // Runs aOptimize, which must show no dialog but those `steps` answer; `error` receives
    // the FileError it raises.
    void RunRefused(QString& error, QList<ModalScript::Step> steps = {});
    QStringList RunFolders() const;
    QString RunFolder() const;
};

void TestOptimizeRun::initTestCase()
{
    SetNumberedLanguageList();
}

// An editor folder with a copy of the installed optimizer beside it, the optimizer
// folder setting pointing there.
void TestOptimizeRun::init()
{
    dir = std::make_unique<QTemporaryDir>();
    folder = QDir(dir->path()).canonicalPath();
    SetEditorFolder(folder);
    QVERIFY(CopyFromInstallation("dravik", folder));
    QVERIFY(CopyFromInstallation("dravik.lng", folder));
    WriteFile(folder + "/rep_begin.tpl", "<html><body>\n");
    WriteFile(folder + "/rep_end.tpl", "</body></html>\n");
    OptimizerFolder = folder;
    OptimizationClass = 3;
    HtmlColumns = 3;
    AutoOpenHtml = false;
    BrowserPath.clear();
    SilentDelete = false;

    window = std::make_unique<Tfmain>();
    window->eMaterial->setText(" steel ");
    window->eMatMinLength->setText("100");
    window->eType->setText(" saw ");
    window->eTypeCW->setText("4");
    FillGrid(*window->sginit, {"6000|0|0|2|a", "6000|0|0|3|b"});
    FillGrid(*window->sgquery, {"2500|4|R1|C1|door"});
    log.clear();
    timedOut = false;
}

void TestOptimizeRun::cleanup()
{
    window.reset();
    EndProgramsRunningIn(QDir(dir->path()).canonicalPath());
    QVERIFY(!timedOut);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

ModalScript::Step TestOptimizeRun::Waiting(std::function<void(QDialog*)> onShown)
{
    return [this, onShown](QDialog* dialog) {
        QVERIFY(qobject_cast<TfOptWait*>(dialog));
        QTimer::singleShot(WaitLimitMs, dialog, [this]() {
            timedOut = true;
            fOptWait->bCancel->click();
        });
        if (onShown)
            onShown(dialog);
    };
}

void TestOptimizeRun::Run(QList<ModalScript::Step> steps)
{
    ModalScript script(steps);
    window->aOptimizeExecute();
    QVERIFY2(script.Done(), "a dialog the test expected was not shown");
    QCOMPARE(script.unexpected, QStringList());
}

void TestOptimizeRun::RunRefused(QString& error, QList<ModalScript::Step> steps)
{
    ModalScript script(steps);
    try {
        window->aOptimizeExecute();
    } catch (const FileError& raised) {
        error = raised.what();
    }
    QVERIFY2(script.Done(), "a dialog the test expected was not shown");
    QCOMPARE(script.unexpected, QStringList());
}

QStringList TestOptimizeRun::RunFolders() const
{
    return QDir(folder + "/tasks").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString TestOptimizeRun::RunFolder() const
{
    const QStringList folders = RunFolders();
    return folders.size() == 1 ? folder + "/tasks/" + folders[0] : QString();
}

void TestOptimizeRun::failedCheckCreatesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addRow("no optimizer") << "optimizer"
                                  << "entry 43";
    QTest::addRow("no stock row") << "stock"
                                  << "entry 45";
    QTest::addRow("no order row") << "orders"
                                  << "entry 46";
    QTest::addRow("neither stock nor order row") << "stock and orders"
                                                 << "entry 45";
    QTest::addRow("blank minimum length") << "min length"
                                          << "entry 47";
    QTest::addRow("blank cut width") << "cut width"
                                     << "entry 48";
}

void TestOptimizeRun::failedCheckCreatesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (fault == "optimizer")
        OptimizerFolder = folder + "/elsewhere";
    if (fault.startsWith("stock"))
        window->sginit->SetRowCount(1);
    if (fault.endsWith("orders"))
        window->sgquery->SetRowCount(1);
    if (fault == "min length")
        window->eMatMinLength->setText("  ");
    if (fault == "cut width")
        window->eTypeCW->setText(" \t");
    Run({Answer(log, true)});
    QCOMPARE(log, QStringList({message}));
    QVERIFY(!QFileInfo::exists(folder + "/tasks"));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log"));
}

void TestOptimizeRun::valueTheTaskFileCannotCarryCreatesNothing_data()
{
    QTest::addColumn<int>("optClass");
    QTest::addColumn<QString>("cutWidth");
    QTest::addColumn<QStringList>("stock");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("message");

    const QStringList stock = {"6000|0|0|2|a", "6000|0|0|3|b"};
    const QStringList orders = {"2500|4|R1|C1|door"};
    QTest::addRow("cut width 999") << 3 << "999" << stock << orders << "Cutting mode, cut width: \"999\"";
    QTest::addRow("cut width 1000") << 3 << "1000" << stock << orders << "Cutting mode, cut width: \"1000\"";
    QTest::addRow("stock length 10,000,000") << 3 << "4" << QStringList{"6000|0|0|2|a", "10000000|0|0|1|b"} << orders
                                             << "Stock list, row 2, length: \"10000000\"";
    QTest::addRow("order quantity 100,000") << 3 << "4" << stock << QStringList{"2500|4|R1|C1|door", "100|100000|||"}
                                            << "Order list, row 2, quantity: \"100000\"";
    QTest::addRow("class 12") << 12 << "4" << stock << orders << "Options, optimization class: 12 ";
    QTest::addRow("line break in a stock text")
        << 3 << "4" << QStringList{"6000|0|0|2|a", "6000|0|0|3|x\r\n11 100     5     R     C     injected"} << orders
        << "Stock list, row 2, user info: the text holds a line break";
    QTest::addRow("butt-ends longer than the bar, which the optimizer rejects")
        << 3 << "4" << QStringList{"6000|0|0|2|a", "100|60|60|1|b"} << orders
        << "Stock list, row 2, butt-ends: \"60\" and \"60\" leave nothing of the length \"100\"";
    QTest::addRow("order length that is no number")
        << 3 << "4" << stock << QStringList{"25x0|4|R1|C1|door"} << "Order list, row 1, length: \"25x0\"";
    QTest::addRow("50,001 stock bars") << 3 << "4" << QStringList{"6000|0|0|50000|a", "6000|0|0|1|b"} << orders
                                       << "Stock list: 50001 stock bars";
    QTest::addRow("50,001 pieces") << 3 << "4" << stock << QStringList{"2500|50000|R1|C1|door", "100|1|||"}
                                   << "Order list: 50001 pieces";
}

// The value is refused before the run folder, the task file or the optimizer exist.
void TestOptimizeRun::valueTheTaskFileCannotCarryCreatesNothing()
{
    QFETCH(int, optClass);
    QFETCH(QString, cutWidth);
    QFETCH(QStringList, stock);
    QFETCH(QStringList, orders);
    QFETCH(QString, message);
    OptimizationClass = optClass;
    window->eTypeCW->setText(cutWidth);
    FillGrid(*window->sginit, stock);
    FillGrid(*window->sgquery, orders);
    QString refused;
    try {
        Run({});
    } catch (const std::exception& error) {
        refused = error.what();
    }
    QVERIFY2(refused.startsWith(message), qPrintable(refused));
    QVERIFY(!QFileInfo::exists(folder + "/tasks"));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log"));
    QCOMPARE(GridRows(*window->sginit), stock);
    QCOMPARE(GridRows(*window->sgquery), orders);
}

// Every run folder the next seconds can name already holds a folder "task.txt".
void TestOptimizeRun::taskFileThatCannotBeCreated()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 10; ++second)
        QDir().mkpath(folder + "/tasks/" + now.addSecs(second).toString("'rk_'yyyy_MM_dd_HH_mm_ss") + "/task.txt");
    Run({Answer(log, true)});
    QCOMPARE(log.size(), 1);
    QVERIFY(log[0].startsWith("entry 49\n" + folder + "/tasks/rk_"));
    QVERIFY2(log[0].endsWith("/task.txt\nIs a directory"), qPrintable(log[0]));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log"));
}

// Every run folder the next seconds can name holds a task file that takes no byte: what
// the write left is removed, the run folder with it, and the error names the reason.
void TestOptimizeRun::taskFileThatCannotBeWrittenLeavesNoRunFolder()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 10; ++second) {
        const QString run = folder + "/tasks/" + now.addSecs(second).toString("'rk_'yyyy_MM_dd_HH_mm_ss");
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::link("/dev/full", run + "/task.txt"));
    }
    QString error;
    RunRefused(error);
    QVERIFY2(error.contains("/task.txt: No space left on device"), qPrintable(error));
    const QStringList left = RunFolders();
    QCOMPARE(left.size(), 9);
    QVERIFY(!error.contains(folder + "/tasks/" + left.join("|")));
    for (const QString& name : left)
        QCOMPARE(QDir(folder + "/tasks/" + name).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"task.txt"});
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log"));
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
}

// The whole road: task file, optimizer, wait, hand-over, report, write-off, remnants.
void TestOptimizeRun::wholeRun()
{
    WriteFile(folder + "/dravik.res", "stale result\r\n");
    Run({Waiting(), Answer(log, true), Answer(log, true), Answer(log, true)});

    const QString run = RunFolder();
    QVERIFY(QFileInfo(run).fileName().contains(QRegularExpression("^rk_\\d{4}(_\\d\\d){5}$")));
    QCOMPARE(QDir(run).entryList(QDir::Files), QStringList({"dravik.res", "dravik_res.html", "task.txt"}));
    QCOMPARE(FileBytes(run + "/task.txt"),
             QByteArray("90 3\r\n"
                        "91 4\r\n"
                        "01 6000    0     0     2     a                                                 \r\n"
                        "01 6000    0     0     3     b                                                 \r\n"
                        "11 2500    4     R1    C1    door                                              \r\n"));
    QVERIFY(FileBytes(run + "/dravik.res").startsWith("--------------\r\n01 6000"));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.res"));
    const QByteArray report = FileBytes(run + "/dravik_res.html");
    QVERIFY(report.startsWith("<html><body>\r\n"));
    QVERIFY(report.contains("steel"));
    QVERIFY(report.contains("entry 128 <b>100</b>"));
    QVERIFY(report.contains("entry 130 <b>4</b>"));
    QVERIFY(report.endsWith("</body></html>\r\n"));

    QCOMPARE(log, QStringList({"entry 51\nentry 52\n" + run + "/dravik_res.html", "entry 53\n6000: 2 entry 54\n",
                               "entry 55\n992;\n992;\n"}));
    QCOMPARE(GridRows(*window->sginit), QStringList({"992|0|0|1|entry 56", "992|0|0|1|entry 56", "6000|0|0|3|b"}));
    QVERIFY(window->lInitInfo->text().startsWith("entry 68 3;"));
}

// A run folder of the same name already holds a result (a clock set back): the new result
// is not moved over it, and neither the old nor the new one gets a report or a write-off.
void TestOptimizeRun::runFolderHoldingAResultStops()
{
    const QByteArray old = "--------------\r\n01 4000    0     0     old\r\n50 10\r\n60 4000    1\r\n";
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 10; ++second) {
        const QString run = folder + "/tasks/" + now.addSecs(second).toString("'rk_'yyyy_MM_dd_HH_mm_ss");
        QDir().mkpath(run);
        WriteFile(run + "/dravik.res", old);
    }
    QString error;
    RunRefused(error);
    QVERIFY2(error.contains(folder + "/tasks/rk_"), qPrintable(error));
    for (const QString& name : RunFolders()) {
        QVERIFY(!QFileInfo::exists(folder + "/tasks/" + name + "/task.txt"));
        QCOMPARE(FileBytes(folder + "/tasks/" + name + "/dravik.res"), old);
    }
    QVERIFY(!QFileInfo::exists(folder + "/dravik.res")); // the optimizer was not started
    QCOMPARE(log, QStringList());
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
}

// The optimizer (here given a stock line, the last one it reads, that the editor would
// refuse) rejects the task and ends without a result: the wait ends by itself with the reason from the optimizer's log,
// and nothing is reported or written off. A stale result from an earlier run is deleted
// before the start, so it does not end the wait.
void TestOptimizeRun::rejectedTaskEndsTheWaitWithItsReason()
{
    WriteFile(folder + "/dravik.res", "stale result\r\n");
    WriteFile(folder + "/dravik.log", "an earlier run's line\r\n");
    OptimizerStandIn(folder,
                     "sed 's/^01 6000    0     0     3 /01 100     60    60    3 /' \"$1\" > \"$dir/rejected.txt\"\n"
                     "exec \"$dir/dravik-real\" \"$dir/rejected.txt\"\n");
    QString error;
    RunRefused(error, {Waiting()});
    const QByteArray stockRejected = OptimizerEntry(folder, 10) + " 4";
    const QByteArray taskRejected = OptimizerEntry(folder, 24);
    QVERIFY(!taskRejected.isEmpty());
    QVERIFY2(error.startsWith("The optimizer " + folder + "/dravik ended without a result") &&
                 error.contains(stockRejected) && error.endsWith(taskRejected) && !error.contains("earlier run"),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.res"));
    QCOMPARE(QDir(RunFolder()).entryList(QDir::Files), QStringList({"task.txt"}));
    QCOMPARE(log, QStringList());
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
}

void TestOptimizeRun::optimizerThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reason");
    QTest::addRow("no execute bit") << QByteArray() << false << "Permission denied";
    QTest::addRow("another architecture") << QByteArray("\x7f"
                                                        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x15\0",
                                                        20)
                                          << true << "Exec format error";
}

// The start fails before any wait: the error names the optimizer and the system's reason,
// and nothing of the run is left.
void TestOptimizeRun::optimizerThatCannotStart()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, executable);
    QFETCH(QString, reason);
    const QString optimizer = folder + "/dravik";
    if (!program.isEmpty())
        WriteFile(optimizer, program);
    QFile(optimizer).setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    QString error;
    RunRefused(error);
    QVERIFY2(error.startsWith("Cannot start the optimizer " + optimizer + ": ") && error.endsWith(reason),
             qPrintable(error));
    QCOMPARE(RunFolders(), QStringList());
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log"));
    QCOMPARE(log, QStringList());
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
}

// A folder in the place of the result cannot be removed; the run must not wait for it.
void TestOptimizeRun::earlierResultThatCannotBeRemovedStartsNothing()
{
    QVERIFY(QDir().mkpath(folder + "/dravik.res/kept"));
    QString error;
    RunRefused(error);
    QVERIFY2(error.contains(folder + "/dravik.res"), qPrintable(error));
    QVERIFY(QFileInfo::exists(folder + "/dravik.res/kept"));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.log")); // the optimizer was not started
    QVERIFY(!QFileInfo::exists(folder + "/tasks"));
    QCOMPARE(log, QStringList());
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
}

// An optimizer that an editor started before it was killed during the wait still works on
// the earlier task (2500 x2, 1200 x3), held back until the file "release" exists. The run
// for 2500 x2, 1200 x3 and 800 x4 is refused before anything of it exists. Once the
// earlier optimizer has written its plan and ended, the next run removes that plan and
// reports and writes off only its own.
void TestOptimizeRun::optimizerStillWorkingRefusesTheRun()
{
    OptimizerStandIn(folder, "exec 9>>\"$dir/dravik.log\"\n"
                             "flock 9\n"
                             "while [ ! -e \"$dir/release\" ]; do sleep 0.05; done\n"
                             "exec \"$dir/dravik-real\" \"$@\"\n");
    WriteEarlierTask(folder);
    FillGrid(*window->sginit, EarlierStock);
    FillGrid(*window->sgquery, EarlierOrders + QStringList{"800|4|R3|C3|leg"});
    StartedProgram earlier = ShellOpen(folder + "/dravik", Quoted(folder + "/earlier.txt"), folder);
    QTRY_VERIFY_WITH_TIMEOUT(RunLockHeld((folder + "/dravik.log").toStdString()), 10000);

    QString error;
    RunRefused(error);
    QVERIFY2(error.startsWith("An optimizer still works in the folder " + folder + '/'), qPrintable(error));
    QVERIFY(!QFileInfo::exists(folder + "/tasks"));

    WriteFile(folder + "/release", "");
    QTRY_VERIFY_WITH_TIMEOUT(earlier.Ended(), 20000);
    QCOMPARE(LinesStartingWith(folder + "/dravik.res", "11 "), 5);
    Run({Waiting(), Answer(log, true), Answer(log, true), Answer(log, false)});
    const QString result = RunFolder() + "/dravik.res";
    QCOMPARE(LinesStartingWith(result, "11 800"), 4);
    QCOMPARE(LinesStartingWith(result, "11 "), 9);
    const int bars = LinesStartingWith(result, "01 ");
    QCOMPARE(log.value(1), QString("entry 53\n6000: %1 entry 54\n").arg(bars));
    QCOMPARE(GridRows(*window->sginit).value(0), QString("6000|10|10|%1|").arg(5 - bars));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.res"));
}

void TestOptimizeRun::reportOpening_data()
{
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("message");
    QTest::addRow("not opened: path named") << false << ""
                                            << "entry 51\nentry 52\n<report>";
    QTest::addRow("no browser path") << true << ""
                                     << "entry 50\n";
    QTest::addRow("browser missing") << true << "/no/such/browser"
                                     << "entry 50\n/no/such/browser";
    QTest::addRow("browser opens the report") << true << "<stand-in>"
                                              << "";
}

// The browser here is a stand-in that notes its working folder and arguments.
void TestOptimizeRun::reportOpening()
{
    QFETCH(bool, autoOpen);
    QFETCH(QString, browser);
    QFETCH(QString, message);
    const QString standIn = BrowserStandIn(folder);
    AutoOpenHtml = autoOpen;
    BrowserPath = browser == "<stand-in>" ? standIn : browser;

    QList<ModalScript::Step> steps{Waiting()};
    if (!message.isEmpty())
        steps << Answer(log, true);
    steps << Answer(log, false) << Answer(log, false);
    Run(steps);

    const QString report = RunFolder() + "/dravik_res.html";
    if (!message.isEmpty())
        QCOMPARE(log.value(0), QString(message).replace("<report>", report));
    QCOMPARE(log.size(), steps.size() - 1);
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|2|a", "6000|0|0|3|b"}));
    if (browser == "<stand-in>") {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(standIn + ".out"), 10000);
        QCOMPARE(StandInOutput(standIn), folder + "/browser\n[" + report + "]\n");
    }
}

void TestOptimizeRun::pathsReachTheProgramsWhole_data()
{
    QTest::addColumn<QString>("editorFolder");
    QTest::addRow("single blanks") << "work shop/app";
    QTest::addRow("two blanks in a row, a Qt option") << "shop -platform x  two";
    QTest::addRow("letters beyond ASCII") << "jürgen/Aufträge";
}

// The editor, the optimizer beside it and the browser live in the folder named: the
// optimizer must find its task and the browser get the report, each as one argument.
void TestOptimizeRun::pathsReachTheProgramsWhole()
{
    QFETCH(QString, editorFolder);
    const QString app = folder + '/' + editorFolder;
    QVERIFY(QDir().mkpath(app));
    for (const QString& name : QStringList{"dravik", "dravik.lng", "rep_begin.tpl", "rep_end.tpl"})
        QVERIFY(QFile::copy(folder + '/' + name, app + '/' + name));
    folder = app;
    SetEditorFolder(folder);
    OptimizerFolder = folder;
    AutoOpenHtml = true;
    BrowserPath = BrowserStandIn(folder);

    Run({Waiting(), Answer(log, false), Answer(log, false)});
    const QString report = RunFolder() + "/dravik_res.html";
    QVERIFY(FileBytes(report).contains("steel"));
    QCOMPARE(log.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(BrowserPath + ".out"), 10000);
    QCOMPARE(StandInOutput(BrowserPath), folder + "/browser\n[" + report + "]\n");
}

// Run 1 (2500 x2, 1200 x3) is slow and its wait is cancelled; the 1200 order is deleted
// and run 2 started. The optimizer is a stand-in that notes its start, holds until the
// file "release" exists, holds two seconds more for a task without the 1200 order, and
// then runs the real optimizer. "release" appears once run 2 waits, so an optimizer of
// run 1 still running would write its plan first: run 2 must report and write off only
// its own plan, and leave no result behind.
void TestOptimizeRun::cancelledRunsResultIsNeverTaken()
{
    OptimizerStandIn(folder, "echo $$ >> \"$dir/started\"\n"
                             "while [ ! -e \"$dir/release\" ]; do sleep 0.05; done\n"
                             "grep -q '^11 1200' \"$1\" || sleep 2\n"
                             "exec \"$dir/dravik-real\" \"$@\"\n");
    const QString started = folder + "/started";

    FillGrid(*window->sgquery, {"2500|2|R1|C1|door", "1200|3|R2|C2|shelf"});
    Run({Waiting([started](QDialog* dialog) {
        auto* poll = new QTimer(dialog);
        connect(poll, &QTimer::timeout, dialog, [started]() {
            if (QFileInfo::exists(started) && !fOptWait->tsecond->isActive())
                fOptWait->bCancel->click();
        });
        poll->start(50);
    })});
    const QByteArray firstOptimizer = FileBytes(started).trimmed();
    QVERIFY(!firstOptimizer.isEmpty());
    QVERIFY(!Running(firstOptimizer));
    const QString firstRun = RunFolder();
    QVERIFY(!firstRun.isEmpty());

    QTest::qWait(1100); // the next run gets a run folder of its own
    FillGrid(*window->sgquery, {"2500|2|R1|C1|door"});
    const QString release = folder + "/release";
    Run({Waiting([release](QDialog*) { WriteFile(release, ""); }), Answer(log, true), Answer(log, true),
         Answer(log, false)});

    QCOMPARE(FileBytes(started).split('\n').size(), 3); // two starts, one line each
    QCOMPARE(log.value(1), QString("entry 53\n6000: 1 entry 54\n"));
    QCOMPARE(GridRows(*window->sginit), QStringList({"6000|0|0|1|a", "6000|0|0|3|b"}));
    const QStringList runs = RunFolders();
    QCOMPARE(runs.size(), 2);
    const QString secondRun = folder + "/tasks/" + runs[1];
    QVERIFY(!FileBytes(secondRun + "/dravik.res").contains("11 1200"));
    QCOMPARE(QDir(firstRun).entryList(QDir::Files), QStringList({"task.txt"}));
    QVERIFY(!QFileInfo::exists(folder + "/dravik.res"));
}

void TestOptimizeRun::resultOfAnotherTaskIsNotReported_data()
{
    QTest::addColumn<QStringList>("orders");
    QTest::addRow("a piece the earlier task did not hold") << QStringList{"2500|2|R1|C1|door"};
    QTest::addRow("the earlier task was a subset of the orders") << EarlierOrders + QStringList{"800|4|R3|C3|leg"};
    QTest::addRow("the earlier task had fewer pieces of one length")
        << QStringList{"2500|3|R1|C1|door", "1200|3|R2|C2|shelf"};
}

// An optimizer that some other program started in this folder, unseen by the run, writes
// its plan of an earlier task (2500 x2, 1200 x3) before this run's own: the run reports and
// writes off nothing of it.
void TestOptimizeRun::resultOfAnotherTaskIsNotReported()
{
    QFETCH(QStringList, orders);
    OptimizerStandIn(folder, "exec \"$dir/dravik-real\" \"$dir/earlier.txt\"\n");
    WriteEarlierTask(folder);
    FillGrid(*window->sginit, EarlierStock);
    FillGrid(*window->sgquery, orders);
    QString error;
    RunRefused(error, {Waiting()});
    QVERIFY2(error.contains(RunFolder() + "/dravik.res") && error.contains("not this run's plan"), qPrintable(error));
    QCOMPARE(LinesStartingWith(RunFolder() + "/dravik.res", "11 "), 5);
    QCOMPARE(QDir(RunFolder()).entryList(QDir::Files), QStringList({"dravik.res", "task.txt"}));
    QCOMPARE(log, QStringList());
    QCOMPARE(GridRows(*window->sginit), EarlierStock);
}

QTEST_MAIN(TestOptimizeRun)
#include "tst_optimizerun.moc"
