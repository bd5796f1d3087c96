// The application object started with a command line whose parameters look like Qt's
// own options.

#include "application.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

static const QStringList StartParameters = {"/tmp/Jobs", "-platform", "x/task.txt", "-reverse", "-style", "y"};

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void parametersReachTheProgramWhole();
    void errorLetThroughIsShownInTheErrorBox();
};

namespace
{
class ThrowingReceiver : public QObject
{
public:
    bool event(QEvent*) override { throw std::runtime_error("The folder could not be created:\r/srv/work shop"); }
};
} // namespace

void TestApplication::parametersReachTheProgramWhole()
{
    QCOMPARE(Application::Parameters(), StartParameters);
    QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

// The handler ends; its text, CR as a line break, is shown in the error box and the
// program goes on.
void TestApplication::errorLetThroughIsShownInTheErrorBox()
{
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<ErrorBox*>(QApplication::activeModalWidget())) {
            shown = box->memo->toPlainText();
            box->bOK->click();
        }
    });
    poll.start(5);
    ThrowingReceiver receiver;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &event));
    QCOMPARE(shown, QString("The folder could not be created:\n/srv/work shop"));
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
