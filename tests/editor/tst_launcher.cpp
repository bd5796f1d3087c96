#include "launcher.h"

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

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
