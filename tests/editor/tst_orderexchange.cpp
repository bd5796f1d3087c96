#include "editorfiles.h"
#include "filedialogs.h"
#include "language.h"
#include "modalscript.h"
#include "umain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// What the dialogs of one operation showed, in order.
using Log = QStringList;

static QStringList GridRows(const StringGrid& grid)
{
    QStringList rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, row);
        rows << cells.join('|');
    }
    return rows;
}

static void FillGrid(StringGrid& grid, const QStringList& rows)
{
    grid.SetRowCount(rows.size() + 1);
    for (int row = 1; row <= rows.size(); ++row) {
        const QStringList cells = rows[row - 1].split('|');
        for (int col = 0; col < cells.size(); ++col)
            grid.SetCells(col, row, cells[col]);
    }
}

// Notes the text of a message or question and clicks OK (true) or Cancel (false).
static ModalScript::Step Answer(Log& log, bool ok)
{
    return [&log, ok](QDialog* dialog) {
        log << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}

class TestOrderExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportWritesEveryRow_data();
    void exportWritesEveryRow();
    void exportCancelledWritesNothing();
    void exportFailureIsReported();
    void import_data();
    void import();
    void importCancelledChangesNothing();
    void importOfMissingFileIsReported();
    void startupFileIsTakenOnce();
    void exportThenImportGivesTheRowsBack();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Tfmain> window;
    Log log;
    StringGrid& orders() { return *window->sgquery; }
    QString path(const QString& name) const { return dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& data);
    QByteArray readFile(const QString& name);
    // Runs `command` while `steps` answer its dialogs; no dialog may be left over.
    void Run(QAction* command, QList<ModalScript::Step> steps);
};

void TestOrderExchange::initTestCase()
{
    QStringList lines;
    for (int entry = 0; entry < 167; ++entry)
        lines << QString("entry %1").arg(entry);
    SetLanguageList(lines);
}

void TestOrderExchange::init()
{
    dir = std::make_unique<QTemporaryDir>();
    SetEditorFolder(dir->path());
    StartupImportFile.clear();
    window = std::make_unique<Tfmain>();
    log.clear();
}

void TestOrderExchange::cleanup()
{
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestOrderExchange::writeFile(const QString& name, const QByteArray& data)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray TestOrderExchange::readFile(const QString& name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

void TestOrderExchange::Run(QAction* command, QList<ModalScript::Step> steps)
{
    ModalScript script(steps);
    command->trigger();
    QVERIFY2(script.Done(), "a dialog the test expected was not shown");
    QCOMPARE(script.unexpected, QStringList());
}

void TestOrderExchange::exportWritesEveryRow_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("file");

    const QStringList rows = {"1200|3|R1|C2|Tür", " 07|x||Ω|"};
    QTest::addRow("format 1.02.01.5") << true << rows
                                      << QByteArray("11 1200    3     R1    C2    Tür" + QByteArray(47, ' ') + "\r\n" +
                                                    "11  07     x           Ω     " + QByteArray(50, ' ') + "\r\n");
    QTest::addRow("format 1.01.00.0") << false << rows
                                      << QByteArray("11 1200    3     Tür" + QByteArray(47, ' ') + "\r\n" +
                                                    "11  07     x     " + QByteArray(50, ' ') + "\r\n");
    QTest::addRow("empty list") << true << QStringList() << QByteArray();
}

void TestOrderExchange::exportWritesEveryRow()
{
    QFETCH(bool, extended);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);
    FillGrid(orders(), rows);
    writeFile("orders.txt", "an older file, replaced without asking");
    AnswerNextFileDialog(path("orders.txt"));
    Run(extended ? window->aExportOrders2 : window->aExportOrders1, {});
    QCOMPARE(readFile("orders.txt"), file);
    QCOMPARE(LastFileDialogRequest().title, QString("Сохранить файл как"));
    QCOMPARE(GridRows(orders()), rows);
}

void TestOrderExchange::exportCancelledWritesNothing()
{
    FillGrid(orders(), {"100|1|||"});
    AnswerNextFileDialog(std::nullopt);
    Run(window->aExportOrders2, {});
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
}

void TestOrderExchange::exportFailureIsReported()
{
    FillGrid(orders(), {"100|1|||"});
    const QString target = path("missing folder/orders.txt");
    AnswerNextFileDialog(target);
    Run(window->aExportOrders1, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 37\n" + target}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

void TestOrderExchange::import_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<Log>("shown");
    QTest::addColumn<QStringList>("result");

    const QByteArray file = "11 1200    3     R1    C2    Tür  \r\n"
                            "\n"
                            "11 800     1           C9    \r";
    const QStringList three = {"1|1|||a", "2|2|||b", "3|3|||c"};
    QTest::addRow("into an empty list, asking nothing")
        << true << QStringList() << file << QList<bool>() << Log() << QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    QTest::addRow("format 1.01.00.0 reads rack and cell as user info")
        << false << QStringList() << file << QList<bool>() << Log()
        << QStringList({"1200|3|||R1    C2    Tür", "800|1|||C9"});
    QTest::addRow("Cancel appends to the list") << true << three << file << QList<bool>{false} << Log({"entry 39"})
                                                << three + QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    QTest::addRow("OK replaces the list") << true << three << file << QList<bool>{true} << Log({"entry 39"})
                                          << QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    QTest::addRow("a fault stops after its row")
        << true << QStringList() << QByteArray("\r\n11 100     1\r\n11 0       0\r\n11 300     3\r\n")
        << QList<bool>{true, true} << Log({"entry 40 3", "entry 41 3"}) << QStringList({"100|1|||", "0|0|||"});
    QTest::addRow("a number that does not convert adds no row")
        << true << three << QByteArray("11 100     1\n11 200     two\n") << QList<bool>{false, true}
        << Log({"entry 39", "entry 42 2"}) << three + QStringList({"100|1|||"});
}

void TestOrderExchange::import()
{
    QFETCH(bool, extended);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, answers);
    QFETCH(Log, shown);
    QFETCH(QStringList, result);
    FillGrid(orders(), rows);
    writeFile("orders.txt", file);
    AnswerNextFileDialog(path("orders.txt"));
    QList<ModalScript::Step> steps;
    for (const bool ok : answers)
        steps << Answer(log, ok);
    Run(extended ? window->aLoadJob2 : window->aLoadJob1, steps);
    QCOMPARE(log, shown);
    QCOMPARE(GridRows(orders()), result);
    QCOMPARE(LastFileDialogRequest().title, QString("Открыть существующий файл"));
    QVERIFY(window->lQueryInfo->text().startsWith(QString("entry 72 %1;").arg(result.size())));
}

void TestOrderExchange::importCancelledChangesNothing()
{
    FillGrid(orders(), {"100|1|||"});
    AnswerNextFileDialog(std::nullopt);
    Run(window->aLoadJob2, {});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

void TestOrderExchange::importOfMissingFileIsReported()
{
    FillGrid(orders(), {"100|1|||"});
    AnswerNextFileDialog(path("none.txt"));
    Run(window->aLoadJob1, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 38\n" + path("none.txt")}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

// The file named on the command line replaces the open dialog for the next import only.
void TestOrderExchange::startupFileIsTakenOnce()
{
    writeFile("my orders of today.txt", "11 100     1     R     C     startup\r\n");
    writeFile("chosen.txt", "11 200     2     chosen\r\n");
    StartupImportFile = path("my orders of today.txt");
    AnswerNextFileDialog(path("chosen.txt"));
    Run(window->aLoadJob2, {});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|R|C|startup"}));
    QCOMPARE(StartupImportFile, QString());
    Run(window->aLoadJob1, {Answer(log, false)});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|R|C|startup", "200|2|||chosen"}));
}

void TestOrderExchange::exportThenImportGivesTheRowsBack()
{
    FillGrid(orders(), {"0012| 3 | R1|Ç |  Grüße aus Köln ", "9999999|99999|RÄCK5|ZELLE|" + QString(60, 'w')});
    AnswerNextFileDialog(path("orders.txt"));
    Run(window->aExportOrders2, {});
    AnswerNextFileDialog(path("orders.txt"));
    Run(window->aLoadJob2, {Answer(log, true)});
    QCOMPARE(GridRows(orders()),
             QStringList({"12|3|R1|Ç|Grüße aus Köln", "9999999|99999|RÄCK5|ZELLE|" + QString(60, 'w')}));
}

QTEST_MAIN(TestOrderExchange)
#include "tst_orderexchange.moc"
