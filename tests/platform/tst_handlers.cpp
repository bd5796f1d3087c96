// Handlers connected through ConnectHandler and run by real clicks, in a program whose
// application object catches nothing: a handler's exception must never leave its slot.

#include "application.h"
#include "errorboxes.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

class TestHandlers : public QObject
{
    Q_OBJECT
private slots:
    void throwingHandlerShowsTheErrorBoxAndRunsAgain_data();
    void throwingHandlerShowsTheErrorBoxAndRunsAgain();
};

namespace
{
class Refuser : public QObject
{
public:
    int runs = 0;
    void Run()
    {
        ++runs;
        throw std::runtime_error("Refused, run " + std::to_string(runs));
    }
};
} // namespace

void TestHandlers::throwingHandlerShowsTheErrorBoxAndRunsAgain_data()
{
    QTest::addColumn<bool>("throughAction");
    QTest::addRow("push button") << false;
    QTest::addRow("tool button with its action") << true;
}

// Each click runs the handler once and shows its refusal; the button and its action
// stay enabled and the next click runs the handler again.
void TestHandlers::throwingHandlerShowsTheErrorBoxAndRunsAgain()
{
    QFETCH(bool, throughAction);
    QWidget window;
    window.resize(200, 100);
    Refuser refuser;
    QAbstractButton* button = nullptr;
    QAction* action = nullptr;
    if (throughAction) {
        action = new QAction("Run", &window);
        ConnectHandler(action, &QAction::triggered, &refuser, &Refuser::Run);
        auto* toolButton = new QToolButton(&window);
        toolButton->setDefaultAction(action);
        button = toolButton;
    } else {
        button = new QPushButton("Run", &window);
        ConnectHandler(static_cast<QPushButton*>(button), &QPushButton::clicked, &refuser, &Refuser::Run);
    }
    button->setGeometry(10, 10, 80, 30);
    window.show();

    ErrorBoxCloser errorBoxes;
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(refuser.runs, click);
        QCOMPARE(errorBoxes.shown.size(), click);
        QCOMPARE(errorBoxes.shown.last(), QString("Refused, run %1").arg(click));
        QVERIFY(button->isEnabled() && !button->isDown());
        QVERIFY(!action || action->isEnabled());
    }
}

QTEST_MAIN(TestHandlers)
#include "tst_handlers.moc"
