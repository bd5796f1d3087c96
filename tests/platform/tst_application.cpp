// The application object started with a command line whose parameters look like Qt's
// own options.

#include "application.h"

#include <QtTest>

static const QStringList StartParameters = {"/tmp/Jobs", "-platform", "x/task.txt", "-reverse", "-style", "y"};

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void parametersReachTheProgramWhole();
};

void TestApplication::parametersReachTheProgramWhole()
{
    QCOMPARE(Application::Parameters(), StartParameters);
    QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

int main(int argc, char** argv)
{
    QList<QByteArray> arguments = {argv[0]};
    for (const QString& parameter : StartParameters)
        arguments << parameter.toLocal8Bit();
    QList<char*> appArgv;
    for (QByteArray& argument : arguments)
        appArgv << argument.data();
    int appArgc = int(appArgv.size());
    Application app(appArgc, appArgv.data());
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
