// The main window in a program whose application object catches nothing: a run that the
// value check refuses, started by real clicks, shows its refusal in the error box from
// inside its handler, and the window goes on working.

#include "application.h"
#include "editorfiles.h"
#include "errorboxes.h"
#include "listrows.h"
#include "testlanguage.h"
#include "umain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestRefusedClick : public QObject
{
    Q_OBJECT
private slots:
    void refusedRunShowsTheErrorBoxAndTheWindowGoesOn();
};

void TestRefusedClick::refusedRunShowsTheErrorBoxAndTheWindowGoesOn()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    SetEditorFolder(folder);
    QFile optimizer(OptimizerExecutable(folder));
    QVERIFY(optimizer.open(QIODevice::WriteOnly));
    optimizer.close();

    QFile language(folder + "/tarvel.lng");
    QVERIFY(language.open(QIODevice::WriteOnly));
    language.write(NumberedLanguageLines().join("\r\n").toUtf8());
    language.close();

    // An optimizer file and lists that pass every check before the value check, which
    // refuses the rack; the window shown has read its settings and its empty stock.
    Tfmain window;
    window.show();
    window.pcmain->setCurrentWidget(window.tsOrders);
    window.eMaterial->setText("steel");
    window.eMatMinLength->setText("100");
    window.eType->setText("saw");
    window.eTypeCW->setText("4");
    FillGrid(*window.sginit, {"6000|0|0|2|a"});
    FillGrid(*window.sgquery, {"2500|4|RACK12|C1|door"});
    window.UpdateInfo();

    ErrorBoxCloser errorBoxes;
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(window.sbOptimize, Qt::LeftButton);
        QCOMPARE(errorBoxes.shown.size(), click);
        QVERIFY2(errorBoxes.shown.last().contains("RACK12"), qPrintable(errorBoxes.shown.last()));
        QVERIFY(window.aOptimize->isEnabled() && window.sbOptimize->isEnabled());
    }
    window.miOptimize->trigger();
    QCOMPARE(errorBoxes.shown.size(), 3);
    QVERIFY(!QDir(folder + "/tasks").exists());
}

QTEST_MAIN(TestRefusedClick)
#include "tst_refusedclick.moc"
