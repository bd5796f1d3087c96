/*
 * Drives the main window's stock and order lists through their actions. Each modal dialog is
 * answered by a scripted step, and the test then checks the grids, the selection, the totals
 * labels and the status message. EntryState, Enter and Answer build the steps. Each step appends
 * what its dialog showed to the shared Log before clicking, so a test compares the whole sequence
 * of dialogs against an expected Log. Run triggers an action with a ModalScript of steps and fails
 * if a step is left unused or a dialog appears with no step for it. init builds a fresh window
 * with a material and minimum length set, and cleanup checks that no top-level window is still
 * visible.
 */
#include "UeditMat.h"
#include "UeditOrd.h"
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "language.h"
#include "listrows.h"
#include "modalscript.h"
#include "testlanguage.h"
#include "umain.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <memory>

using Rows = QList<QStringList>;

// Everything the dialogs of one operation showed, in order: an entry dialog as its
// five texts (and "[x]" or "[ ]" for a visible "Fast input"), a message or question
// as its text.
using Log = QStringList;

// Builds one Log line for an entry dialog: length, count and info, then either the two stock
// butt-ends or the order's rack and cell, joined by "|". A stock row stored as "500|10|20|2|old"
// therefore shows as "500|2|old|10|20", because the dialog's field order differs from the grid's
// column order.
static QString EntryState(QDialog* dialog)
{
    QStringList texts;
    for (const char* name : {"eLength", "eCount", "eAddInfo"})
        texts << dialog->findChild<QLineEdit*>(name)->text();
    // A TfEditMat dialog is the stock entry. Any other dialog is taken as the order entry, whose
    // last two fields carry other names.
    const bool stock = qobject_cast<TfEditMat*>(dialog);
    for (const char* name : stock ? std::array{"eLB", "eRB"} : std::array{"eRack", "eCell"})
        texts << dialog->findChild<QLineEdit*>(name)->text();
    auto* cbFI = dialog->findChild<QCheckBox*>("cbFI");
    QString state = texts.join('|');
    // The mark is added only while the box is visible. The first dialog of an add reads " [ ]",
    // later repetitions read " [x]", and edit dialogs carry no mark.
    if (cbFI->isVisible())
        state += cbFI->isChecked() ? " [x]" : " [ ]";
    return state;
}

// Types the five texts (tab order) into an entry dialog, sets "Fast input" and clicks OK.
static ModalScript::Step Enter(Log& log, const QString& row, bool fastInput = false)
{
    // The step keeps a reference to the log, so the Log has to outlive the ModalScript that runs
    // the step; the row is copied.
    return [&log, row, fastInput](QDialog* dialog) {
        log << EntryState(dialog);
        const QStringList texts = row.split('|');
        // Fields are filled by position among the line edits inside gb1, so "row" must follow that
        // order, not the grid's columns.
        const QList<QLineEdit*> edits = dialog->findChild<QWidget*>("gb1")->findChildren<QLineEdit*>();
        for (int i = 0; i < texts.size(); ++i) {
            // keyClicks appends, so the prefilled text of an edit dialog is cleared first. A row
            // with fewer fields leaves the remaining edits as the dialog opened them.
            edits[i]->clear();
            QTest::keyClicks(edits[i], texts[i]);
        }
        auto* cbFI = dialog->findChild<QCheckBox*>("cbFI");
        // A hidden box is left unchanged, so fastInput has no effect on edit dialogs.
        if (cbFI->isVisible())
            cbFI->setChecked(fastInput);
        // OK runs the dialog's checks. A failing check shows a message, which the next step of the
        // script must answer.
        dialog->findChild<QPushButton*>("bOK")->click();
    };
}

// Notes what a dialog shows and clicks its OK (true) or Cancel (false) button.
static ModalScript::Step Answer(Log& log, bool ok)
{
    return [&log, ok](QDialog* dialog) {
        auto* memo = dialog->findChild<QPlainTextEdit*>("memo");
        // A dialog with a memo is a message or question and is logged by its text. Any other
        // dialog is an entry dialog logged through EntryState, so a cancelled entry dialog is
        // recorded too.
        log << (memo ? memo->toPlainText() : EntryState(dialog));
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}

// Each test slot gets a new window from init. Steps write into the shared log, which tests then
// compare as a whole.
class TestListEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addStockNeedsMaterialType();
    void addStockOnce();
    void addStockFastInputSequence();
    void addOrderFastInputWithFailedCheck();
    void addOrderWithoutSelection();
    void addToEmptyListSelectsFirstRow();
    void addCancelledRefreshes_data();
    void addCancelledRefreshes();
    void editStock_data();
    void editStock();
    void editOrder_data();
    void editOrder();
    void editEmptyListDoesNothing();
    void doubleClickEdits();
    void deleteStock_data();
    void deleteStock();
    void silentDeleteAsksNothingForStockOnly();
    void deleteFromEmptyListAsksNothing();
    void moves_data();
    void moves();
    void numberingTwice();
    void numberingCancelledOrEmpty();
    void readiness_data();
    void readiness();
    void totalsLabels();
    void cellThatIsNoNumberStopsAfterStockLabel();

private:
    // Created in init and destroyed in cleanup, so no grid content, selection or label text
    // carries over between slots.
    std::unique_ptr<Tfmain> window;
    Log log;
    // Row 0 of each grid is its header. An empty list has RowCount 1, and data rows are numbered
    // from 1.
    StringGrid& stock() { return *window->sginit; }
    StringGrid& orders() { return *window->sgquery; }
    // Runs `command` while `steps` answer its dialogs; no dialog may be left over.
    void Run(QAction* command, QList<ModalScript::Step> steps);
};

void TestListEdit::initTestCase()
{
    SetNumberedLanguageList();
}

void TestListEdit::init()
{
    window = std::make_unique<Tfmain>();
    // A material name and minimum length are set so that adding stock reaches the entry dialog.
    // With a blank minimum length, adding stops at a message (see addStockNeedsMaterialType).
    window->eMaterial->setText("steel");
    window->eMatMinLength->setText("100");
    log.clear();
    // SilentDelete is a global that silentDeleteAsksNothingForStockOnly turns on. Without this
    // reset, later delete tests would get no question.
    SilentDelete = false;
}

void TestListEdit::cleanup()
{
    // The window is destroyed before the check, so any widget still shown afterwards is a dialog
    // no step closed. The failure message names it.
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestListEdit::Run(QAction* command, QList<ModalScript::Step> steps)
{
    // The script is set up before the action runs, because the action opens its dialogs modally
    // inside trigger().
    ModalScript script(steps);
    command->trigger();
    // Done holds once every step was used, and unexpected lists dialogs that arrived with no step
    // left. Both must hold for the action to match the script.
    QVERIFY2(script.Done(), "a dialog the test expected was not shown");
    QCOMPARE(script.unexpected, QStringList());
}

void TestListEdit::addStockNeedsMaterialType()
{
    // A blank minimum length counts as no material type. Add then shows one message and no entry
    // dialog, and the list keeps only its header.
    window->eMatMinLength->setText(" ");
    Run(window->AddInit, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 31"}));
    QCOMPARE(stock().RowCount(), 1);
}

void TestListEdit::addStockOnce()
{
    FillGrid(stock(), {"1000|0|0|1|a", "2000|0|0|1|b"});
    stock().SetRow(1);
    // The typed row is in dialog order. "007" is stored as 7 and the info is trimmed. Totals: 3
    // rows, 1+1+3 = 5 bars, and 1000 + 2000 + 3*(7-5-6) = 2988.
    Run(window->AddInit, {Enter(log, "007|3|  new bar |5|6")});
    QCOMPARE(log, Log({"0|0||0|0 [ ]"}));
    QCOMPARE(GridRows(stock()), QStringList({"1000|0|0|1|a", "2000|0|0|1|b", "7|5|6|3|new bar"}));
    // The new row is appended after the last one, but the selection stays on row 1.
    QCOMPARE(stock().Row(), 1);
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 3; entry 69 5; entry 70 2988;"));
}

// Every repetition opens empty with "Fast input" ticked; a failed check drops only
// that entry; Cancel ends the sequence and keeps the rows added.
void TestListEdit::addStockFastInputSequence()
{
    // Length 0 fails the check (entry 32). Its message is answered and the next dialog opens, so
    // the sequence goes on. Totals: 100*1 + 200*2 = 500 over 3 bars.
    Run(window->AddInit, {Enter(log, "100|1|first|0|0", true), Enter(log, "0|1|dropped|0|0", true), Answer(log, true),
                          Enter(log, "200|2|second|0|0", true), Answer(log, false)});
    QCOMPARE(log, Log({"0|0||0|0 [ ]", "0|0||0|0 [x]", "entry 32", "0|0||0|0 [x]", "0|0||0|0 [x]"}));
    QCOMPARE(GridRows(stock()), QStringList({"100|0|0|1|first", "200|0|0|2|second"}));
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 2; entry 69 3; entry 70 500;"));
}

// A failed check after an OK without "Fast input" ends the sequence too.
void TestListEdit::addOrderFastInputWithFailedCheck()
{
    // The first entry has quantity 0 (entry 36), the last has both values 0. With "Fast input"
    // off, only entry 35 is shown and the add ends. The one stored row gives 300*2 = 600.
    Run(window->AddQuery, {Enter(log, "300|0|||", true), Answer(log, true), Enter(log, "300|2| two | R1 | C2 ", true),
                           Enter(log, "0|0|||", false), Answer(log, true)});
    QCOMPARE(log, Log({"0|0||| [ ]", "entry 36", "0|0||| [x]", "0|0||| [x]", "entry 35"}));
    // Order rows are stored as length|count|rack|cell|info with every text trimmed, taken from the
    // dialog order length|count|info|rack|cell.
    QCOMPARE(GridRows(orders()), QStringList({"300|2|R1|C2|two"}));
    QCOMPARE(window->lQueryInfo->text(), QString("entry 72 1; entry 73 2; entry 74 600;"));
}

void TestListEdit::addOrderWithoutSelection()
{
    // Orders need no material type. A list of orders without stock reads as short (entry 80), so
    // optimising stays off.
    window->eMaterial->clear();
    window->eMatMinLength->clear();
    Run(window->AddQuery, {Enter(log, "50|4|||")});
    QCOMPARE(GridRows(orders()), QStringList({"50|4|||"}));
    QCOMPARE(window->sb1->currentMessage(), QString("entry 80"));
    QVERIFY(!window->aOptimize->isEnabled());
}

void TestListEdit::addToEmptyListSelectsFirstRow()
{
    // The first add, with "Fast input", repeats once. Two rows follow the header and row 1 is
    // selected.
    Run(window->AddQuery, {Enter(log, "50|4|||", true), Enter(log, "60|1|||", false)});
    QCOMPARE(orders().RowCount(), 3);
    QCOMPARE(orders().Row(), 1);
}

void TestListEdit::addCancelledRefreshes_data()
{
    QTest::addColumn<bool>("stockList");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("totals");
    QTest::addRow("stock") << true << "1000|0|0|2|"
                           << "entry 68 1; entry 69 2; entry 70 2000;";
    QTest::addRow("orders") << false << "300|4|||"
                            << "entry 72 1; entry 73 4; entry 74 1200;";
}

// Cancel on the first dialog still fits the columns and updates the totals.
void TestListEdit::addCancelledRefreshes()
{
    QFETCH(bool, stockList);
    QFETCH(QString, row);
    QFETCH(QString, totals);
    StringGrid& grid = stockList ? stock() : orders();
    // Appending 80 letters W to the row's last field makes the info text far wider than its
    // column, so the check below shows the columns were fitted again.
    const QString wide(80, 'W');
    FillGrid(grid, {row + wide});
    QVERIFY(grid.columnWidth(4) < grid.fontMetrics().horizontalAdvance(wide));
    // Cancel on the first dialog adds nothing, yet the totals label now shows the filled row:
    // 1*2000 for stock, 300*4 = 1200 for orders.
    Run(stockList ? window->AddInit : window->AddQuery, {Answer(log, false)});
    QCOMPARE((stockList ? window->lInitInfo : window->lQueryInfo)->text(), totals);
    QVERIFY(grid.columnWidth(4) >= grid.fontMetrics().horizontalAdvance(wide));
}

void TestListEdit::editStock_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Log>("expectedLog");
    QTest::addColumn<QString>("expectedRow");
    // Each row gives the grid row, OK or Cancel, the text typed in dialog order, the dialog texts
    // expected, and the grid row afterwards.
    QTest::addRow("OK") << "500|10|20|2| old " << true << "600|3| new |1|2" << Log({"500|2|old|10|20"})
                        << "600|1|2|3|new";
    QTest::addRow("Cancel") << "500|10|20|2|old" << false << "600|3|new|1|2" << Log({"500|2|old|10|20"})
                            << "500|10|20|2|old";
    // A failed check keeps the row unchanged. One message appears per failing value: length (entry
    // 32) comes before quantity (entry 33).
    QTest::addRow("length 0") << "500|10|20|2|old" << true << "0|2|old|10|20" << Log({"500|2|old|10|20", "entry 32"})
                              << "500|10|20|2|old";
    QTest::addRow("length and quantity 0") << "500|10|20|2|old" << true << "0|0|old|10|20"
                                           << Log({"500|2|old|10|20", "entry 32", "entry 33"}) << "500|10|20|2|old";
    // Cancel still checks the row's own values: quantity 0 gives entry 33, and each negative
    // butt-end gives one entry 157.
    QTest::addRow("own quantity 0, Cancel")
        << "500|10|20|0|old" << false << "" << Log({"500|0|old|10|20", "entry 33"}) << "500|10|20|0|old";
    QTest::addRow("own negative butt-ends, Cancel")
        << "500|-1|-2|1|old" << false << "" << Log({"500|1|old|-1|-2", "entry 157", "entry 157"}) << "500|-1|-2|1|old";
}

void TestListEdit::editStock()
{
    QFETCH(QString, row);
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(Log, expectedLog);
    QFETCH(QString, expectedRow);
    // The edited row sits between two others and is selected as row 2, so the test also shows that
    // its neighbours are left untouched.
    FillGrid(stock(), {"1|0|0|1|first", row, "3|0|0|1|last"});
    stock().SetRow(2);
    // The first step answers the entry dialog. Every further logged text is a message, answered
    // with OK.
    QList<ModalScript::Step> steps{ok ? Enter(log, typed) : Answer(log, false)};
    for (int i = 1; i < expectedLog.size(); ++i)
        steps << Answer(log, true);
    Run(window->EditInit, steps);
    QCOMPARE(log, expectedLog);
    QCOMPARE(GridRows(stock()), QStringList({"1|0|0|1|first", expectedRow, "3|0|0|1|last"}));
    // Refreshed also after Cancel and after a failed check.
    QVERIFY(window->lInitInfo->text().startsWith("entry 68 3;"));
}

void TestListEdit::editOrder_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Log>("expectedLog");
    QTest::addColumn<QString>("expectedRow");
    QTest::addRow("OK") << true << "40|5| door | R9 |C" << Log({"30|2|info|R1|C1"}) << "40|5|R9|C|door";
    // Cancel leaves " info " untrimmed even though the dialog showed "info", so only an accepted
    // edit rewrites the row.
    QTest::addRow("Cancel") << false << "" << Log({"30|2|info|R1|C1"}) << "30|2|R1|C1| info ";
    QTest::addRow("length and quantity 0")
        << true << "0|0|info|R1|C1" << Log({"30|2|info|R1|C1", "entry 35", "entry 36"}) << "30|2|R1|C1| info ";
}

void TestListEdit::editOrder()
{
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(Log, expectedLog);
    QFETCH(QString, expectedRow);
    FillGrid(orders(), {"30|2|R1|C1| info "});
    QList<ModalScript::Step> steps{ok ? Enter(log, typed) : Answer(log, false)};
    for (int i = 1; i < expectedLog.size(); ++i)
        steps << Answer(log, true);
    Run(window->EditQuery, steps);
    QCOMPARE(log, expectedLog);
    QCOMPARE(GridRows(orders()), QStringList({expectedRow}));
    // The totals follow the row: 40*5 = 200 after an accepted edit, otherwise the old 30*2 = 60.
    QCOMPARE(window->lQueryInfo->text(), ok && expectedLog.size() == 1
                                             ? QString("entry 72 1; entry 73 5; entry 74 200;")
                                             : QString("entry 72 1; entry 73 2; entry 74 60;"));
}

void TestListEdit::editEmptyListDoesNothing()
{
    // No dialog opens and the label stays empty, so editing an empty list refreshes nothing,
    // unlike deleting from one.
    Run(window->EditInit, {});
    Run(window->EditQuery, {});
    QCOMPARE(window->lInitInfo->text(), QString());
}

void TestListEdit::doubleClickEdits()
{
    FillGrid(stock(), {"500|0|0|1|a"});
    FillGrid(orders(), {"30|2|||b"});
    // One script serves both double-clicks. Each opens the edit dialog of its own grid, which is
    // then cancelled.
    ModalScript script({Answer(log, false), Answer(log, false)});
    QTest::mouseDClick(stock().viewport(), Qt::LeftButton);
    QTest::mouseDClick(orders().viewport(), Qt::LeftButton);
    QVERIFY(script.Done());
    // Both dialogs show their row in dialog order, for example stock "500|0|0|1|a" as
    // "500|1|a|0|0".
    QCOMPARE(log, Log({"500|1|a|0|0", "30|2|b||"}));
}

void TestListEdit::deleteStock_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<int>("expectedSelection");
    // Selection is 1-based below the header. Deleting the last of three rows moves the selection
    // to the new last row 2; deleting any other row keeps its number.
    QTest::addRow("middle") << 2 << true << false << QStringList({"1|0|0|1|a", "3|0|0|1|c"}) << 2;
    QTest::addRow("last") << 3 << true << false << QStringList({"1|0|0|1|a", "2|0|0|1|b"}) << 2;
    QTest::addRow("first") << 1 << true << false << QStringList({"2|0|0|1|b", "3|0|0|1|c"}) << 1;
    QTest::addRow("Cancel") << 2 << false << false << QStringList({"1|0|0|1|a", "2|0|0|1|b", "3|0|0|1|c"}) << 2;
    // AnswerByReturn presses Return, which on the delete question takes OK.
    QTest::addRow("Return takes OK") << 2 << true << true << QStringList({"1|0|0|1|a", "3|0|0|1|c"}) << 2;
}

void TestListEdit::deleteStock()
{
    QFETCH(int, selected);
    QFETCH(bool, ok);
    QFETCH(bool, byReturn);
    QFETCH(QStringList, expectedRows);
    QFETCH(int, expectedSelection);
    // Both lists get the same five-field rows, so one expected table fits both.
    for (StringGrid* grid : {&stock(), &orders()}) {
        // The log is cleared for each grid so that each run is compared on its own.
        log.clear();
        FillGrid(*grid, {"1|0|0|1|a", "2|0|0|1|b", "3|0|0|1|c"});
        grid->SetRow(selected);
        Run(grid == &stock() ? window->DelInit : window->DelQuery, {byReturn ? AnswerByReturn(log) : Answer(log, ok)});
        QCOMPARE(log, Log({grid == &stock() ? "entry 57" : "entry 58"}));
        QCOMPARE(GridRows(*grid), expectedRows);
        QCOMPARE(grid->Row(), expectedSelection);
    }
    // Cancel refreshes nothing; a delete refreshes the totals.
    QCOMPARE(window->lInitInfo->text().isEmpty(), !ok);
    QCOMPARE(window->lQueryInfo->text().isEmpty(), !ok);
}

void TestListEdit::silentDeleteAsksNothingForStockOnly()
{
    FillGrid(stock(), {"1|0|0|1|a", "2|0|0|1|b"});
    FillGrid(orders(), {"1|1|||a", "2|1|||b"});
    SilentDelete = true;
    Run(window->DelInit, {});
    QCOMPARE(GridRows(stock()), QStringList({"2|0|0|1|b"}));
    Run(window->DelQuery, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 58"}));
    QCOMPARE(GridRows(orders()), QStringList({"2|1|||b"}));
    // Deleting the only row leaves the header alone and nothing selected.
    stock().SetCells(0, 0, "header");
    // SilentDelete is still on, so the only row goes without a question. The selection drops to 0,
    // the header, and all totals are zero.
    Run(window->DelInit, {});
    QCOMPARE(stock().RowCount(), 1);
    QCOMPARE(stock().Row(), 0);
    QCOMPARE(stock().Cells(0, 0), QString("header"));
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 0; entry 69 0; entry 70 0;"));
}

void TestListEdit::deleteFromEmptyListAsksNothing()
{
    // No question is asked, but totals and status are refreshed: zero totals and entry 79.
    Run(window->DelInit, {});
    Run(window->DelQuery, {});
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 0; entry 69 0; entry 70 0;"));
    QCOMPARE(window->sb1->currentMessage(), QString("entry 79"));
}

void TestListEdit::moves_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<int>("expectedSelection");
    const QStringList unchanged{"1|0|0|1|a", "2|0|0|1|b", "3|0|0|1|c"};
    // Moving the first row up or the last row down changes nothing. In the other cases the
    // selection follows the moved row.
    QTest::addRow("first row up") << true << 1 << unchanged << 1;
    QTest::addRow("last row down") << false << 3 << unchanged << 3;
    QTest::addRow("row 2 down") << false << 2 << QStringList({"1|0|0|1|a", "3|0|0|1|c", "2|0|0|1|b"}) << 3;
    QTest::addRow("row 2 up") << true << 2 << QStringList({"2|0|0|1|b", "1|0|0|1|a", "3|0|0|1|c"}) << 1;
    QTest::addRow("last row up") << true << 3 << QStringList({"1|0|0|1|a", "3|0|0|1|c", "2|0|0|1|b"}) << 2;
}

void TestListEdit::moves()
{
    QFETCH(bool, up);
    QFETCH(int, selected);
    QFETCH(QStringList, expectedRows);
    QFETCH(int, expectedSelection);
    FillGrid(stock(), {"1|0|0|1|a", "2|0|0|1|b", "3|0|0|1|c"});
    stock().SetRow(selected);
    Run(up ? window->aInitUp : window->aInitDown, {});
    QCOMPARE(GridRows(stock()), expectedRows);
    QCOMPARE(stock().Row(), expectedSelection);
    // The label stays empty, so a move does not refresh the totals.
    QCOMPARE(window->lInitInfo->text(), QString());
}

void TestListEdit::numberingTwice()
{
    FillGrid(orders(), {"1|1|||door", "2|1|||", "3|1|||  frame "});
    // The header of the info column is kept to check that numbering leaves row 0 alone.
    const QString header = orders().Cells(4, 0);
    Run(window->aAutoNumberOrders, {Answer(log, true)});
    // Each info is trimmed and prefixed with its row number and ": ". "  frame " becomes "3:
    // frame", and an empty info becomes "2: ".
    QCOMPARE(GridRows(orders()), QStringList({"1|1|||1: door", "2|1|||2: ", "3|1|||3: frame"}));
    // OK is the question's default button.
    Run(window->aAutoNumberOrders, {AnswerByReturn(log)});
    // Numbering again adds a second prefix. "2: " is trimmed to "2:" first, which gives "2: 2:".
    QCOMPARE(GridRows(orders()), QStringList({"1|1|||1: 1: door", "2|1|||2: 2:", "3|1|||3: 3: frame"}));
    QCOMPARE(log, Log({"entry 34", "entry 34"}));
    QCOMPARE(orders().Cells(4, 0), header);
    QCOMPARE(window->lQueryInfo->text(), QString());
}

void TestListEdit::numberingCancelledOrEmpty()
{
    // An empty list still asks the question (entry 34); answering OK changes nothing.
    Run(window->aAutoNumberOrders, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 34"}));
    FillGrid(orders(), {"1|1|||door"});
    // Cancel leaves the info without a number.
    Run(window->aAutoNumberOrders, {Answer(log, false)});
    QCOMPARE(GridRows(orders()), QStringList({"1|1|||door"}));
}

void TestListEdit::readiness_data()
{
    QTest::addColumn<QStringList>("stockRows");
    QTest::addColumn<QStringList>("orderRows");
    QTest::addColumn<QString>("cutWidth");
    QTest::addColumn<QString>("minLength");
    QTest::addColumn<QString>("status");
    const QStringList bar{"1000|0|0|1|"};
    const QStringList piece{"400|2|||"};
    // The rows show the order of the checks. Short (80) wins over no stock (79); then come no
    // orders (78), a blank eTypeCW as no cutting mode (77), a blank eMatMinLength as no material
    // type (76), and otherwise ready (75).
    QTest::addRow("both lists empty") << QStringList() << QStringList() << "3"
                                      << "100"
                                      << "entry 79";
    QTest::addRow("orders without stock") << QStringList() << piece << "3"
                                          << "100"
                                          << "entry 80";
    QTest::addRow("stock shorter") << bar << QStringList({"600|2|||"}) << "3"
                                   << "100"
                                   << "entry 80";
    QTest::addRow("no orders") << bar << QStringList() << "3"
                               << "100"
                               << "entry 78";
    QTest::addRow("no cutting mode") << bar << piece << ""
                                     << "100"
                                     << "entry 77";
    QTest::addRow("no material type") << bar << piece << "3"
                                      << ""
                                      << "entry 76";
    QTest::addRow("ready") << bar << piece << "3"
                           << "100"
                           << "entry 75";
    QTest::addRow("equal lengths") << QStringList({"800|0|0|1|"}) << piece << "3"
                                   << "100"
                                   << "entry 75";
    // Butt-ends count against the bar: 810-5-6 = 799 is less than 400*2 = 800.
    QTest::addRow("butt-ends make it short") << QStringList({"810|5|6|1|"}) << piece << "3"
                                             << "100"
                                             << "entry 80";
}

void TestListEdit::readiness()
{
    QFETCH(QStringList, stockRows);
    QFETCH(QStringList, orderRows);
    QFETCH(QString, cutWidth);
    QFETCH(QString, minLength);
    QFETCH(QString, status);
    FillGrid(stock(), stockRows);
    FillGrid(orders(), orderRows);
    window->eTypeCW->setText(cutWidth);
    window->eMatMinLength->setText(minLength);
    window->UpdateInfo();
    QCOMPARE(window->sb1->currentMessage(), status);
    const bool ready = status == "entry 75";
    // All three optimise controls are enabled only with entry 75.
    QCOMPARE(window->aOptimize->isEnabled(), ready);
    QCOMPARE(window->sbOptimize->isEnabled(), ready);
    QCOMPARE(window->miOptimize->isEnabled(), ready);
}

void TestListEdit::totalsLabels()
{
    FillGrid(stock(), {"500|10|20|2|", "6000|0|0|1|", "100|60|60|5|"});
    FillGrid(orders(), {"300|4|||", "25|0|||"});
    window->UpdateInfo();
    // Stock: 2*(500-30) + 6000 + 5*(100-120) = 940 + 6000 - 100 = 6840 over 2+1+5 = 8 bars.
    // Orders: 300*4 + 25*0 = 1200 over 4 pieces; the quantity-0 row still counts as a row.
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 3; entry 69 8; entry 70 6840;"));
    QCOMPARE(window->lQueryInfo->text(), QString("entry 72 2; entry 73 4; entry 74 1200;"));
}

// The stock label is written before the order list is read; the rest keeps its state.
void TestListEdit::cellThatIsNoNumberStopsAfterStockLabel()
{
    // A first refresh of the empty lists sets zero totals and entry 79. The order label and the
    // status keep this state after the failure.
    window->UpdateInfo();
    FillGrid(stock(), {"500|0|0|2|"});
    FillGrid(orders(), {"x|1|||"});
    // "x" is no number, so ConvertError escapes UpdateInfo. The stock label already shows 1 row, 2
    // bars and 2*500 = 1000.
    QVERIFY_THROWS_EXCEPTION(ConvertError, window->UpdateInfo());
    QCOMPARE(window->lInitInfo->text(), QString("entry 68 1; entry 69 2; entry 70 1000;"));
    QCOMPARE(window->lQueryInfo->text(), QString("entry 72 0; entry 73 0; entry 74 0;"));
    QCOMPARE(window->sb1->currentMessage(), QString("entry 79"));
}

QTEST_MAIN(TestListEdit)
#include "tst_listedit.moc"
