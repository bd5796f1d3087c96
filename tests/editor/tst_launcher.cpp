#include "launcher.h"

#include <commandline.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// A stand-in program that writes its working folder and its arguments, one a line,
// into the file "out" beside itself.
static QString StandIn(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + "/stand-in";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/out\"\n"
               "{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

static QStringList Output(const QString& folder)
{
    QFile file(folder + "/out");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void startsTargetInItsFolderWithSplitArgument();
    void eachLaunchKeepsItsOwnTexts();
    void quotedPathArrivesWhole_data();
    void quotedPathArrivesWhole();
    void endingTheStartedProgram();
};

// The task file path goes unquoted: its single blanks split it into several arguments.
void TestLauncher::startsTargetInItsFolderWithSplitArgument()
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath() + "/opt folder";
    StartOptimizerAsync(StandIn(folder), "/x/run folder/task.txt");
    QTRY_VERIFY_WITH_TIMEOUT(!Output(folder).isEmpty(), 10000);
    QCOMPARE(Output(folder), QStringList({folder, "[/x/run]", "[folder/task.txt]"}));
}

// The second launch is created before the first thread can have made its call.
void TestLauncher::eachLaunchKeepsItsOwnTexts()
{
    QTemporaryDir dir;
    const QString optimizer = QDir(dir.path()).canonicalPath() + "/opt";
    const QString browser = QDir(dir.path()).canonicalPath() + "/browser";
    const QString optimizerPath = StandIn(optimizer);
    const QString browserPath = StandIn(browser);
    StartOptimizerAsync(optimizerPath, "task.txt");
    OpenReportAsync(browserPath, "\"/r d/dravik_res.html\"");
    QTRY_VERIFY_WITH_TIMEOUT(!Output(optimizer).isEmpty() && !Output(browser).isEmpty(), 10000);
    QCOMPARE(Output(optimizer), QStringList({optimizer, "[task.txt]"}));
    QCOMPARE(Output(browser), QStringList({browser, "[/r d/dravik_res.html]"}));
}

void TestLauncher::quotedPathArrivesWhole_data()
{
    QTest::addColumn<QString>("folderName"); // of the started program
    QTest::addColumn<QString>("path");
    QTest::addRow("single blanks") << "work shop"
                                   << "/srv/work shop/app/tasks/rk 1/dravik_res.html";
    QTest::addRow("two blanks in a row") << "shop -platform x  two"
                                         << "/srv/shop -platform x  two/task.txt";
    QTest::addRow("letters beyond ASCII") << "jürgen"
                                          << "/home/jürgen/Aufträge/täsk.txt";
}

// The program's own folder has the same blanks or letters, so its working folder must
// arrive whole as well.
void TestLauncher::quotedPathArrivesWhole()
{
    QFETCH(QString, folderName);
    QFETCH(QString, path);
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath() + '/' + folderName;
    const QString quoted = QString::fromStdString(QuotedArgument(path.toStdString()));
    StartOptimizerAsync(StandIn(folder), quoted);
    QTRY_VERIFY_WITH_TIMEOUT(!Output(folder).isEmpty(), 10000);
    QCOMPARE(Output(folder), QStringList({folder, '[' + path + ']'}));
}

// The program runs until it is ended; End returns once it has ended.
void TestLauncher::endingTheStartedProgram()
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    QFile script(folder + "/sleeper");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 600\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    std::future<StartedProgram> started = StartOptimizerAsync(script.fileName(), QString());
    StartedProgram program = started.get();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(script.fileName() + ".pid").size() > 0, 10000);
    QFile pidFile(script.fileName() + ".pid");
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString stat = "/proc/" + QString::fromUtf8(pidFile.readAll().trimmed()) + "/stat";
    const auto running = [&stat] {
        QFile file(stat);
        // An ended process not yet reaped shows state Z after its name in parentheses.
        return file.open(QIODevice::ReadOnly) && !file.readAll().contains(") Z ");
    };
    QVERIFY(running());
    program.End();
    QVERIFY(!running());
    program.End(); // ending an ended program changes nothing
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
