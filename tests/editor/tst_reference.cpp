/*
 * Drives the cutting-mode and material-type reference dialogs, in manage and select mode, against
 * small DBF tables in a fresh temporary editor folder. Each test writes a table with writeTable
 * and registers with OnNextModal what to do inside the next modal dialog: clicking rows, toolbar
 * buttons or keys, or answering nested prompts and error boxes. It then opens the dialog and
 * checks the returned ID, the selected-number global and the table reread with readTable. Most
 * tests run once per table through the bool modes. cleanup requires that no window stays visible
 * and that ftype and fmat are null again.
 */
#include "application.h"
#include "editorfiles.h"
#include "language.h"
#include "modaldriver.h"
#include "testlanguage.h"
#include "uType.h"
#include "umat.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The cutting-mode and material-type reference dialogs in manage and select mode, over
// tables in a temporary editor folder.
class TestReference : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void missingTableCreatedEmpty_data();
    void missingTableCreatedEmpty();
    void addRecords_data();
    void addRecords();
    void editCuttingMode();
    void deleteRecords_data();
    void deleteRecords();
    void typingAndRightButtonKeepRecordToDelete_data();
    void typingAndRightButtonKeepRecordToDelete();
    void selectPositionsOnExactId_data();
    void selectPositionsOnExactId();
    void pick_data();
    void pick();
    void selectModeIsReadOnly_data();
    void selectModeIsReadOnly();
    void selectOnEmptyTableChoosesNothing_data();
    void selectOnEmptyTableChoosesNothing();
    void unreadableNumberPicksNothing_data();
    void unreadableNumberPicksNothing();
    void tableHeldElsewhereIsRefused();
    void tooWideNumberIsRefusedAndNothingStored();
    void idThatDoesNotFitIsRefusedNotCut();
    void escapeDoesNothing();

private:
    // Recreated per test in init, so each table starts absent unless a test writes it.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace
{
// A table row as the tests write and read it: ID and number, no number for a blank field.
struct Row {
    QString id;
    // Empty for a blank numeric field.
    std::optional<int> number;
    // The defaulted comparison lets QCOMPARE check whole lists of rows.
    bool operator==(const Row&) const = default;
};

using Rows = QList<Row>;

// Throughout this file modes is true for the cutting-mode table and false for the material table.
const char* numberField(bool modes)
{
    return modes ? "CutWidth" : "MinLength";
}

QString tableFile(bool modes)
{
    return EditorFolder() + (modes ? "types.dbf" : "material.dbf");
}

void writeTable(bool modes, const Rows& rows)
{
    DbfTable table(ReferenceFields(numberField(modes)));
    table.Open(tableFile(modes).toStdString());
    for (const Row& row : rows) {
        table.Append();
        table.SetText("ID", row.id.toStdString());
        // A row without a number leaves the numeric field blank, which
        // unreadableNumberPicksNothing relies on.
        if (row.number)
            table.SetInt(numberField(modes), *row.number);
        table.Post();
    }
}

// Opening the table also proves that the dialog closed it.
Rows readTable(bool modes)
{
    // An empty field list still opens the file and reads its declared fields, as the ID and number
    // reads below show.
    DbfTable table({});
    table.Open(tableFile(modes).toStdString());
    Rows rows;
    for (table.First(); !table.Eof(); table.Next())
        rows << Row{QString::fromStdString(table.ReadText("ID")), table.ReadInt(numberField(modes))};
    return rows;
}

void manage(bool modes)
{
    modes ? EditCuttingModes() : EditMaterials();
}

QString select(bool modes, const QString& currentId)
{
    return modes ? SelectCuttingMode(currentId) : SelectMaterial(currentId);
}

// Returns the global by reference, so tests can preset it and see whether a pick changed it.
int& selectedNumber(bool modes)
{
    return modes ? SelectedCutWidth : SelectedMinLength;
}

DbGrid* gridOf(QWidget* dialog)
{
    return dialog->findChild<DbGrid*>("dbgtype");
}

DbTableModel* modelOf(QWidget* dialog)
{
    return static_cast<DbTableModel*>(gridOf(dialog)->model());
}

// One row per reference table, for tests that differ in nothing else.
void addBothTables()
{
    QTest::addColumn<bool>("modes");
    QTest::addRow("cutting modes") << true;
    QTest::addRow("material types") << false;
}

void clickButton(QWidget* dialog, const char* name)
{
    dialog->findChild<QToolButton*>(name)->click();
}

void clickRow(QWidget* dialog, int row)
{
    DbGrid* grid = gridOf(dialog);
    // Clicks the centre of the row's first cell, making that row current as a user's click would.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(modelOf(dialog)->index(row, 0)).center());
}

// Answers the next identifier-and-number prompt; `shownNumber` receives its initial number.
void answerPrompt(const QString& id, const QString& number, QString* shownNumber = nullptr)
{
    // Copies are captured, so the handler outlives this call; shownNumber must still point to live
    // storage when the prompt opens.
    OnNextModal([=](QWidget* prompt) {
        if (shownNumber)
            *shownNumber = prompt->findChild<QLineEdit*>("eNum")->text();
        prompt->findChild<QLineEdit*>("eVal")->setText(id);
        prompt->findChild<QLineEdit*>("eNum")->setText(number);
        prompt->findChild<QPushButton*>("bOK")->click();
    });
}
} // namespace

void TestReference::initTestCase()
{
    SetNumberedLanguageList();
}

void TestReference::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // tableFile builds its paths from this folder.
    SetEditorFolder(dir->path());
}

void TestReference::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    // Both must be null again after each test, so no state carries into the next.
    QCOMPARE(ftype, nullptr);
    QCOMPARE(fmat, nullptr);
}

void TestReference::missingTableCreatedEmpty_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("titles");
    QTest::addRow("cutting modes") << true << "entry 116" << QStringList{"entry 163", "entry 164"};
    QTest::addRow("material types") << false << "entry 122" << QStringList{"entry 165", "entry 166"};
}

void TestReference::missingTableCreatedEmpty()
{
    QFETCH(bool, modes);
    QFETCH(QString, caption);
    QFETCH(QStringList, titles);
    QString shownCaption;
    QStringList shownTitles;
    // -1 stays if the handler never ran.
    int rows = -1;
    OnNextModal([&](QWidget* dialog) {
        shownCaption = dialog->windowTitle();
        DbTableModel* model = modelOf(dialog);
        rows = model->rowCount();
        for (int col = 0; col < model->columnCount(); ++col)
            shownTitles << model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        dialog->close();
    });
    manage(modes);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownTitles, titles);
    QCOMPARE(rows, 0);
    // Opening the file here also shows that it was created and released by the dialog.
    DbfTable table({});
    table.Open(tableFile(modes).toStdString());
    QCOMPARE(table.RecordCount(), 0);
    QCOMPARE(table.Fields().size(), std::size_t(2));
    QCOMPARE(table.Fields()[0].name, std::string("ID"));
    QCOMPARE(table.Fields()[0].size, 40);
    QCOMPARE(table.Fields()[1].name, std::string(numberField(modes)));
    QCOMPARE(table.Fields()[1].type, FieldType::Numeric);
    QCOMPARE(table.Fields()[1].size, 10);
}

void TestReference::addRecords_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Rows>("expected");
    const Rows saw{{"Saw", 3}};
    for (bool modes : {true, false}) {
        const char* kind = modes ? "modes" : "materials";
        // Blanks around the ID are trimmed, and a negative number is accepted.
        QTest::addRow("%s: new", kind) << modes << " Band saw "
                                       << "-2" << Rows{{"Saw", 3}, {"Band saw", -2}};
        // IDs need not be unique: a second "Saw" is appended.
        QTest::addRow("%s: same ID again", kind) << modes << "Saw"
                                                 << "5" << Rows{{"Saw", 3}, {"Saw", 5}};
        // A blank ID or a number that is not a whole number stores nothing.
        QTest::addRow("%s: blank ID", kind) << modes << "   "
                                            << "5" << saw;
        QTest::addRow("%s: invalid number", kind) << modes << "x"
                                                  << "1.5" << saw;
    }
}

void TestReference::addRecords()
{
    QFETCH(bool, modes);
    QFETCH(QString, id);
    QFETCH(QString, number);
    QFETCH(Rows, expected);
    writeTable(modes, {{"Saw", 3}});
    QString offered;
    int currentRow = -1;
    // Inside the manage dialog the handler queues the prompt's answers, presses add, and notes the
    // current row before closing.
    OnNextModal([&](QWidget* dialog) {
        answerPrompt(id, number, &offered);
        clickButton(dialog, "sbadd");
        currentRow = modelOf(dialog)->CurrentRow();
        dialog->close();
    });
    manage(modes);
    // The prompt offers 0 for a new cutting mode and 300 for a new material.
    QCOMPARE(offered, QString(modes ? "0" : "300"));
    QCOMPARE(readTable(modes), expected);
    // After an add, or a refused one, the current row is the table's last row.
    QCOMPARE(currentRow, int(expected.size()) - 1);
}

void TestReference::editCuttingMode()
{
    writeTable(true, {{"Saw", 3}, {"laser", 1}});
    QString shownId, shownNumber, prompt;
    OnNextModal([&](QWidget* dialog) {
        // Row 1 becomes current, so the edit prompt opens filled with "laser" and 1.
        clickRow(dialog, 1);
        // Registered before sbedit is pressed, since that press opens the prompt modally inside
        // this handler.
        OnNextModal([&](QWidget* editor) {
            shownId = editor->findChild<QLineEdit*>("eVal")->text();
            shownNumber = editor->findChild<QLineEdit*>("eNum")->text();
            prompt = editor->findChild<QLabel*>("lcapt")->text();
            editor->findChild<QLineEdit*>("eVal")->setText("Laser 2");
            editor->findChild<QLineEdit*>("eNum")->setText("2");
            editor->findChild<QPushButton*>("bOK")->click();
        });
        clickButton(dialog, "sbedit");
        dialog->close();
    });
    EditCuttingModes();
    QCOMPARE(shownId, QString("laser"));
    QCOMPARE(shownNumber, QString("1"));
    QCOMPARE(prompt, QString("entry 120"));
    // The edit replaces row 1 in place and keeps the order.
    QCOMPARE(readTable(true), (Rows{{"Saw", 3}, {"Laser 2", 2}}));
}

void TestReference::deleteRecords_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<int>("currentAfter");
    for (bool modes : {true, false}) {
        const char* kind = modes ? "modes" : "materials";
        // Delete on an empty table changes nothing and leaves no current row (-1).
        QTest::addRow("%s: empty table", kind) << modes << Rows{} << 0 << Rows{} << -1;
        QTest::addRow("%s: only record", kind) << modes << Rows{{"a", 1}} << 0 << Rows{} << -1;
        // After the middle record is deleted, the next one takes its index; after the last one,
        // the record before it becomes current.
        QTest::addRow("%s: middle record", kind)
            << modes << Rows{{"a", 1}, {"b", 2}, {"c", 3}} << 1 << Rows{{"a", 1}, {"c", 3}} << 1;
        QTest::addRow("%s: last record", kind) << modes << Rows{{"a", 1}, {"b", 2}} << 1 << Rows{{"a", 1}} << 0;
    }
}

void TestReference::deleteRecords()
{
    QFETCH(bool, modes);
    QFETCH(Rows, rows);
    QFETCH(int, selected);
    QFETCH(Rows, expected);
    QFETCH(int, currentAfter);
    writeTable(modes, rows);
    // -2 is not an expected CurrentRow result, so a handler that never ran fails the check.
    int currentRow = -2;
    OnNextModal([&](QWidget* dialog) {
        if (!rows.isEmpty())
            clickRow(dialog, selected);
        clickButton(dialog, "sbdel");
        currentRow = modelOf(dialog)->CurrentRow();
        dialog->close();
    });
    manage(modes);
    QCOMPARE(readTable(modes), expected);
    QCOMPARE(currentRow, currentAfter);
    // Packed: the file holds the header, the remaining records and the end mark only.
    QCOMPARE(QFileInfo(tableFile(modes)).size(), 32 + 2 * 32 + 1 + expected.size() * 51 + 1);
}

void TestReference::typingAndRightButtonKeepRecordToDelete_data()
{
    addBothTables();
}

// A letter typed into the grid or a right click elsewhere never changes the record that
// the delete button removes.
void TestReference::typingAndRightButtonKeepRecordToDelete()
{
    QFETCH(bool, modes);
    writeTable(modes, {{"ALU", 1}, {"Stahl 37", 2}, {"Zink", 3}});
    OnNextModal([&](QWidget* dialog) {
        DbGrid* grid = gridOf(dialog);
        // Row 1, "Stahl 37", becomes current; neither the typed letters nor the right click on row
        // 2 may move it.
        clickRow(dialog, 1);
        QTest::keyClicks(grid, "abc");
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                          grid->visualRect(modelOf(dialog)->index(2, 0)).center());
        clickButton(dialog, "sbdel");
        dialog->close();
    });
    manage(modes);
    QCOMPARE(readTable(modes), (Rows{{"ALU", 1}, {"Zink", 3}}));
}

void TestReference::selectPositionsOnExactId_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<QString>("currentId");
    QTest::addColumn<int>("row");
    for (bool modes : {true, false}) {
        const char* kind = modes ? "modes" : "materials";
        QTest::addRow("%s: exact", kind) << modes << "saw" << 2;
        // Blanks and tabs around the ID are trimmed before the search.
        QTest::addRow("%s: blanks around", kind) << modes << " \tsaw " << 2;
        // Matching is case sensitive: "saw" finds row 2 though "Saw" is row 0, and "SAW" finds
        // nothing, leaving row 0 as with no match.
        QTest::addRow("%s: other case only", kind) << modes << "SAW" << 0;
        QTest::addRow("%s: no match", kind) << modes << "x" << 0;
        QTest::addRow("%s: nothing selected", kind) << modes << "" << 0;
    }
}

void TestReference::selectPositionsOnExactId()
{
    QFETCH(bool, modes);
    QFETCH(QString, currentId);
    QFETCH(int, row);
    writeTable(modes, {{"Saw", 3}, {"laser", 1}, {"saw", 4}});
    int currentRow = -1, gridRow = -1;
    OnNextModal([&](QWidget* dialog) {
        currentRow = modelOf(dialog)->CurrentRow();
        // The model's record and the grid's current index must both point at the match.
        gridRow = gridOf(dialog)->currentIndex().row();
        dialog->close();
    });
    // Closing without a pick returns an empty ID.
    QCOMPARE(select(modes, currentId), QString());
    QCOMPARE(currentRow, row);
    QCOMPARE(gridRow, row);
}

void TestReference::pick_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("number");
    for (bool modes : {true, false}) {
        const char* kind = modes ? "modes" : "materials";
        // The dialog opens on "laser", so Enter picks it with its number 1.
        QTest::addRow("%s: Enter on the current record", kind) << modes << "enter"
                                                               << "laser" << 1;
        QTest::addRow("%s: click on a row", kind) << modes << "click"
                                                  << "saw 2" << -4;
        // Releasing over the header picks the current record, not a row under the pointer.
        QTest::addRow("%s: release over the title row", kind) << modes << "title"
                                                              << "laser" << 1;
        // A right click picks nothing and leaves the dialog open; closing it then returns no ID
        // and keeps the preset 99.
        QTest::addRow("%s: right button, then close box", kind) << modes << "right"
                                                                << "" << 99;
        QTest::addRow("%s: close box", kind) << modes << "close"
                                             << "" << 99;
    }
}

void TestReference::pick()
{
    QFETCH(bool, modes);
    QFETCH(QString, how);
    QFETCH(QString, id);
    QFETCH(int, number);
    writeTable(modes, {{"Saw", 3}, {"laser", 1}, {"saw 2", -4}});
    // The preset 99 tells a case that picks nothing from one that picks.
    selectedNumber(modes) = 99;
    bool openAfterRightButton = false;
    OnNextModal([&](QWidget* dialog) {
        DbGrid* grid = gridOf(dialog);
        if (how == "enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == "click") {
            clickRow(dialog, 2);
        } else if (how == "title") {
            // Point (5, 5) lies inside the header's first section.
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (how == "right") {
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                              grid->visualRect(grid->model()->index(2, 0)).center());
            openAfterRightButton = dialog->isVisible();
            dialog->close();
        } else {
            dialog->close();
        }
    });
    QCOMPARE(select(modes, "laser"), id);
    QCOMPARE(selectedNumber(modes), number);
    if (how == "right")
        QVERIFY(openAfterRightButton);
}

void TestReference::selectModeIsReadOnly_data()
{
    addBothTables();
}

// The covered delete button, pressed all the same, cannot change the table.
void TestReference::selectModeIsReadOnly()
{
    QFETCH(bool, modes);
    const Rows rows{{"Saw", 3}, {"laser", 1}};
    writeTable(modes, rows);
    OnNextModal([](QWidget* dialog) {
        clickButton(dialog, "sbdel");
        dialog->close();
    });
    QCOMPARE(select(modes, "Saw"), QString());
    QCOMPARE(readTable(modes), rows);
}

void TestReference::selectOnEmptyTableChoosesNothing_data()
{
    addBothTables();
}

void TestReference::selectOnEmptyTableChoosesNothing()
{
    QFETCH(bool, modes);
    // The preset 7 must survive: on an empty table, none of the three pick gestures may change it
    // or close the dialog.
    selectedNumber(modes) = 7;
    bool openAfterPicks = false;
    OnNextModal([&](QWidget* dialog) {
        DbGrid* grid = gridOf(dialog);
        QTest::keyClick(grid, Qt::Key_Return);
        // (20, 20) lies in the grid's empty area, where no row exists.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        openAfterPicks = dialog->isVisible();
        dialog->close();
    });
    QCOMPARE(select(modes, "any"), QString());
    QVERIFY(openAfterPicks);
    QCOMPARE(selectedNumber(modes), 7);
}

void TestReference::unreadableNumberPicksNothing_data()
{
    QTest::addColumn<bool>("modes");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QString>("message");
    QTest::addRow("mode by Enter") << true << false << "entry 117";
    QTest::addRow("mode by mouse") << true << true << "entry 118";
    QTest::addRow("material by Enter") << false << false << "entry 123";
    QTest::addRow("material by mouse") << false << true << "entry 124";
}

void TestReference::unreadableNumberPicksNothing()
{
    QFETCH(bool, modes);
    QFETCH(bool, byMouse);
    QFETCH(QString, message);
    // A record whose number field is blank cannot be picked.
    writeTable(modes, {{"blank", std::nullopt}});
    selectedNumber(modes) = 8;
    QString shown;
    OnNextModal([&](QWidget* dialog) {
        // The message box opens from inside the selection dialog, so its handler is queued before
        // the pick.
        OnNextModal([&](QWidget* box) {
            shown = box->findChild<QPlainTextEdit*>("memo")->toPlainText();
            box->findChild<QPushButton*>("bOK")->click();
        });
        if (byMouse)
            clickRow(dialog, 0);
        else
            QTest::keyClick(gridOf(dialog), Qt::Key_Return);
    });
    // Enter and mouse report different messages, and the number keeps its preset 8.
    QCOMPARE(select(modes, "blank"), QString());
    QCOMPARE(shown, message);
    QCOMPARE(selectedNumber(modes), 8);
}

void TestReference::tableHeldElsewhereIsRefused()
{
    writeTable(false, {{"steel", 300}});
    // A second open handle on the material file, held for the whole test.
    DbfTable other({});
    other.Open(tableFile(false).toStdString());
    // While the file is held, both entry points fail with DbfError.
    QVERIFY_THROWS_EXCEPTION(DbfError, SelectMaterial("steel"));
    QVERIFY_THROWS_EXCEPTION(DbfError, EditMaterials());
}

void TestReference::tooWideNumberIsRefusedAndNothingStored()
{
    writeTable(true, {{"Saw", 3}});
    QString report;
    OnNextModal([&](QWidget* dialog) {
        // -1000000000 has 11 characters, one more than the numeric field's width of 10.
        answerPrompt("huge", "-1000000000");
        OnNextModal([&](QWidget* box) {
            // Only the error box's text is kept; closing the box lets the dialog go on.
            report = static_cast<ErrorBox*>(box)->text();
            box->close();
        });
        // The click's error goes to the application's error report, as from the event loop.
        QTest::mouseClick(dialog->findChild<QToolButton*>("sbadd"), Qt::LeftButton);
        // The same dialog still adds a valid record afterwards, and the refused one left nothing
        // behind.
        answerPrompt("Laser", "1");
        clickButton(dialog, "sbadd");
        dialog->close();
    });
    EditCuttingModes();
    QVERIFY2(report.contains("CutWidth"), qPrintable(report));
    QCOMPARE(readTable(true), (Rows{{"Saw", 3}, {"Laser", 1}}));
}

// 21 Cyrillic letters take 42 bytes in UTF-8: the ID is refused, naming the field, where
// a cut would store another ID; 20 of them fit.
void TestReference::idThatDoesNotFitIsRefusedNotCut()
{
    const QString tooLong(21, QChar(0x0416));
    QString report;
    OnNextModal([&](QWidget* dialog) {
        answerPrompt(tooLong, "300");
        OnNextModal([&](QWidget* box) {
            report = static_cast<ErrorBox*>(box)->text();
            box->close();
        });
        QTest::mouseClick(dialog->findChild<QToolButton*>("sbadd"), Qt::LeftButton);
        // Twenty of the letters take 40 bytes, exactly the ID width.
        answerPrompt(tooLong.left(20), "200");
        clickButton(dialog, "sbadd");
        dialog->close();
    });
    EditMaterials();
    QVERIFY2(report.contains("field ID"), qPrintable(report));
    QCOMPARE(readTable(false), (Rows{{tooLong.left(20), 200}}));
}

void TestReference::escapeDoesNothing()
{
    writeTable(false, {{"steel", 300}});
    bool openAfterEscape = false;
    OnNextModal([&](QWidget* dialog) {
        // Escape must not close the selection dialog.
        QTest::keyClick(gridOf(dialog), Qt::Key_Escape);
        openAfterEscape = dialog->isVisible();
        // Return then picks the current record, the only row, since the current ID is empty.
        QTest::keyClick(gridOf(dialog), Qt::Key_Return);
    });
    QCOMPARE(SelectMaterial(""), QString("steel"));
    QVERIFY(openAfterEscape);
    QCOMPARE(SelectedMinLength, 300);
}

int main(int argc, char** argv)
{
    // The application is built from the real command line before the test object.
    Application app(argc, argv);
    TestReference test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reference.moc"
