#include "../platform/dbftesting.h"
#include "application.h"
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "language.h"
#include "listedit.h"
#include "listrows.h"
#include "modaldriver.h"
#include "modalscript.h"
#include "stocktable.h"
#include "testlanguage.h"
#include "uType.h"
#include "umain.h"
#include "umat.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

// The stock table behind the stock list, the material and mode selection, and what
// managing the reference tables does to the selection, in a temporary editor folder.
class TestStock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadTakesMaterialIgnoringCaseAndSkipsUnreadable();
    void reloadKeepsSelectedRow_data();
    void reloadKeepsSelectedRow();
    void saveReplacesOnlyThatMaterial_data();
    void saveReplacesOnlyThatMaterial();
    void saveWithBadCellKeepsRecords();
    void failedPackKeepsTheList();
    void failedSaveLeavesTableAsItWas();
    void failedPurgeLeavesTableAsItWas_data();
    void failedPurgeLeavesTableAsItWas();
    void saveSurvivesKillsAtAnyMoment_data();
    void saveSurvivesKillsAtAnyMoment();
    void keepsWhatAnotherProgramWrote();
    void otherFieldOrderAndFieldsKept();
    void fieldsOfOtherTypesKept_data();
    void fieldsOfOtherTypesKept();
    void uncountedRecordShownAndKept();
    void rowsThatLookAlikeKeepTheirOwnRecords_data();
    void rowsThatLookAlikeKeepTheirOwnRecords();
    void everyLetterFoldedInLoadAndSave_data();
    void everyLetterFoldedInLoadAndSave();
    void readOnlyReferenceTablesServe();
    void lockedTableLeavesListAndRecords();
    void stockNeverReadIsNeverReplaced_data();
    void stockNeverReadIsNeverReplaced();
    void purge_data();
    void purge();
    void purgeIgnoresTheCaseOfEveryLetter();
    void materialInCodePageKeepsItsStock();
    void materialIdThatDoesNotFitIsRefused();
    void chooseMaterial_data();
    void chooseMaterial();
    void chooseMode_data();
    void chooseMode();
    void clickIntoSelectionFieldsChooses();
    void deletingReferenceEntries_data();
    void deletingReferenceEntries();
    void operatorKeepsStockAcrossMaterialsAndRestarts();

private:
    QStringList languageLines;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Tfmain> window;
    StringGrid& stock() { return *window->sginit; }
    StringGrid& orders() { return *window->sgquery; }
};

namespace
{
const char* const StockFieldNames[] = {"ID", "Q", "length", "addinfo", "bl", "br"};

std::vector<FieldDef> StockFields()
{
    return {{"ID", FieldType::Character, 40},      {"Q", FieldType::Numeric, 10},  {"length", FieldType::Numeric, 10},
            {"addinfo", FieldType::Character, 50}, {"bl", FieldType::Numeric, 10}, {"br", FieldType::Numeric, 10}};
}

std::string Path(const char* fileName)
{
    return (EditorFolder() + fileName).toStdString();
}

// Writes records given as "field|field|..." in table order; an empty numeric stays blank.
void WriteTable(const char* fileName, const std::vector<FieldDef>& fields, const QStringList& records)
{
    DbfTable table(fields);
    table.Open(Path(fileName));
    for (const QString& record : records) {
        const QStringList values = record.split('|');
        table.Append();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].type == FieldType::Character)
                table.SetText(fields[i].name, values[i].toStdString());
            else if (!values[i].isEmpty())
                table.SetInt(fields[i].name, values[i].toInt());
        }
        table.Post();
    }
}

// The records in file order, as WriteTable takes them; opening it proves the table closed.
QStringList ReadTable(const char* fileName)
{
    DbfTable table({});
    table.Open(Path(fileName));
    QStringList records;
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (const FieldDef& field : table.Fields())
            values << QString::fromStdString(table.ReadText(field.name));
        records << values.join('|');
    }
    return records;
}

void WriteStock(const QStringList& records)
{
    WriteTable("stock.dbf", StockFields(), records);
}

void WriteMaterials(const QStringList& records)
{
    WriteTable("material.dbf", MaterialFields(), records);
}

void WriteModes(const QStringList& records)
{
    WriteTable("types.dbf", CuttingModeFields(), records);
}

// Picks the record `id` (exact) in reference dialog `dialog` with a click; an empty or
// missing `id` closes the dialog with its close box instead.
void Pick(QWidget* dialog, const QString& id)
{
    auto* grid = dialog->findChild<DbGrid*>("dbgtype");
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount() && !id.isEmpty(); ++row) {
        if (model->index(row, 0).data().toString() == id) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, 0)).center());
            return;
        }
    }
    dialog->close();
}

void PickInNextDialog(const QString& id)
{
    OnNextModal([id](QWidget* dialog) { Pick(dialog, id); });
}

// Replaces `from` by `to` in the table's bytes, as another program would have written it.
void Patch(const char* fileName, const QByteArray& from, const QByteArray& to)
{
    QFile file(EditorFolder() + fileName);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = QByteArray(file.readAll()).replace(from, to);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes material.dbf as a program keeping it in Windows-1251 does, with `id` and
// `minLength`: the ID's bytes in that code page and the code page named in the header.
void WriteMaterialInWindows1251(const QString& id, int minLength)
{
    WriteMaterials({QString(int(id.size()), '#') + "|" + QString::number(minLength)});
    Patch("material.dbf", QByteArray(int(id.size()), '#'), QStringEncoder("windows-1251").encode(id));
    QFile file(EditorFolder() + "material.dbf");
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(29) && file.putChar('\xC9'));
}

QByteArray ReadBytes(const char* fileName)
{
    QFile file(EditorFolder() + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the table's bytes from `at` on with `bytes`, as another program would have
// written them.
void PatchAt(const char* fileName, int at, const QByteArray& bytes)
{
    QFile file(EditorFolder() + fileName);
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(at));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Deletes the record `id` in the next reference dialog (manage mode) and closes it.
void DeleteInNextDialog(const QString& id)
{
    OnNextModal([id](QWidget* dialog) {
        auto* grid = dialog->findChild<DbGrid*>("dbgtype");
        QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == id)
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(model->index(row, 0)).center());
        dialog->findChild<QToolButton*>("sbdel")->click();
        dialog->close();
    });
}

// Adds `id` with `number` in the next reference dialog (manage mode) and closes it.
void AddInNextDialog(const QList<std::pair<QString, int>>& records)
{
    OnNextModal([records](QWidget* dialog) {
        for (const auto& [id, number] : records) {
            OnNextModal([id, number](QWidget* prompt) {
                prompt->findChild<QLineEdit*>("eVal")->setText(id);
                prompt->findChild<QLineEdit*>("eNum")->setText(QString::number(number));
                prompt->findChild<QPushButton*>("bOK")->click();
            });
            dialog->findChild<QToolButton*>("sbadd")->click();
        }
        dialog->close();
    });
}

// Notes the text of a message box and presses its OK.
ModalScript::Step Note(QStringList& messages)
{
    return [&messages](QDialog* box) {
        messages << box->findChild<QPlainTextEdit*>("memo")->toPlainText();
        box->findChild<QPushButton*>("bOK")->click();
    };
}

void SetSelection(Tfmain& window, const QString& material, const QString& minLength, const QString& mode = QString(),
                  const QString& cutWidth = QString())
{
    window.eMaterial->setText(material);
    window.eMatMinLength->setText(minLength);
    window.eType->setText(mode);
    window.eTypeCW->setText(cutWidth);
}
} // namespace

void TestStock::initTestCase()
{
    languageLines = NumberedLanguageLines();
    SetLanguageList(languageLines);
}

// A shown main window reads its language file from the editor folder.
void TestStock::init()
{
    dir = std::make_unique<QTemporaryDir>();
    SetEditorFolder(dir->path());
    WriteLines(EditorFolder() + "tarvel.lng", languageLines);
    window = std::make_unique<Tfmain>();
}

void TestStock::cleanup()
{
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestStock::loadTakesMaterialIgnoringCaseAndSkipsUnreadable()
{
    WriteStock({"steel|2|1000|a|5|6", "alu|1|500|other|0|0", " STEEL |3|2000|  b  |0|1", "steel||3000|blank|0|0",
                "Steel|4|4000|Ø 20 mm|1|1"});
    SetSelection(*window, "Steel", "300");
    FillGrid(stock(), {"1|1|1|1|old"});
    QStringList messages;
    ModalScript script({Note(messages)});
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), QStringList({"1000|5|6|2|a", "2000|0|1|3|b", "4000|1|1|4|Ø 20 mm"}));
    QCOMPARE(messages, QStringList({"entry 66\nentry 67"}));
    // A carriage return, not a line feed, separates the two entries.
    QCOMPARE(UnreadableStockRecordMessage(), QString("entry 66\rentry 67"));
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(window->lInitInfo->text().contains("entry 68"));
}

void TestStock::reloadKeepsSelectedRow_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("after");
    QTest::addRow("new list long enough") << 4 << 3 << 3;
    QTest::addRow("new list too short") << 2 << 3 << 1;
    QTest::addRow("nothing selected before") << 2 << 0 << 1;
}

void TestStock::reloadKeepsSelectedRow()
{
    QFETCH(int, records);
    QFETCH(int, selected);
    QFETCH(int, after);
    QStringList table;
    for (int i = 1; i <= records; ++i)
        table << QString("steel|1|%1|r%1|0|0").arg(i * 100);
    WriteStock(table);
    SetSelection(*window, "steel", "300");
    if (selected > 0) {
        FillGrid(stock(), {"1|0|0|1|x", "2|0|0|1|x", "3|0|0|1|x", "4|0|0|1|x", "5|0|0|1|x"});
        stock().SetRow(selected);
    }
    window->aRefreshMat->trigger();
    QCOMPARE(stock().RowCount(), records + 1);
    QCOMPARE(stock().Row(), after);
}

void TestStock::saveReplacesOnlyThatMaterial_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("expected");
    // Reading drops the blanks that end a text field.
    const QStringList table{"steel|2|1000|a|5|6", "alu|1|500|other|0|0", " STEEL|3|2000|b|0|1"};
    QTest::addRow("rows replace the material's records, in list order")
        << " Steel " << QStringList{"3000|1|2|4|  new bar  ", "100|0|0|9|"}
        << QStringList{"alu|1|500|other|0|0", "steel|4|3000|new bar|1|2", "steel|9|100||0|0"};
    QTest::addRow("an empty list removes them") << "STEEL" << QStringList{} << QStringList{"alu|1|500|other|0|0"};
    QTest::addRow("nothing selected stores an empty ID")
        << "" << QStringList{"7|0|0|1|x"} << (table + QStringList{"|1|7|x|0|0"});
    QTest::addRow("only A to Z folded") << "STÄHL" << QStringList{"7|0|0|1|x"}
                                        << (table + QStringList{"stÄhl|1|7|x|0|0"});
}

void TestStock::saveReplacesOnlyThatMaterial()
{
    QFETCH(QString, material);
    QFETCH(QStringList, list);
    QFETCH(QStringList, expected);
    WriteStock({"steel|2|1000|a|5|6", "alu|1|500|other|0|0", " STEEL |3|2000|b|0|1"});
    SetSelection(*window, material, "300");
    FillGrid(stock(), list);
    window->aSaveMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), expected);
}

void TestStock::saveWithBadCellKeepsRecords()
{
    const QStringList records{"steel|2|1000|a|5|6", "steel|3|2000|b|0|1"};
    WriteStock(records);
    SetSelection(*window, "steel", "300");
    FillGrid(stock(), {"3000|1|2|4|ok", "abc|0|0|1|bad"});
    QVERIFY_THROWS_EXCEPTION(ConvertError, window->aSaveMatExecute());
    QCOMPARE(ReadTable("stock.dbf"), records);
}

void TestStock::failedPackKeepsTheList()
{
    const QStringList records{"steel|2|1000|a|5|6", "alu|1|500|other|0|0"};
    WriteStock(records);
    SetSelection(*window, "steel", "300");
    FillGrid(stock(), {"3000|1|2|4|ok"});
    // A disk without room for the packed table makes the pack fail.
    WithFileSizeLimit(0, [&] { QVERIFY_THROWS_EXCEPTION(std::exception, window->aSaveMatExecute()); });
    QCOMPARE(ReadTable("stock.dbf"), records);
    QCOMPARE(GridRows(stock()), QStringList({"3000|1|2|4|ok"}));
}

// A file system that takes only so many bytes, at every size up to the saved table's:
// the save fails with the table as it was, never doubled or half, or gets through whole.
void TestStock::failedSaveLeavesTableAsItWas()
{
    QStringList records;
    for (int i = 1; i <= 5; ++i)
        records << QString("steel|1|%1|bar %1|0|0").arg(i * 1000);
    records.insert(2, "alu|1|500|other|0|0");
    WriteStock(records);
    const QByteArray before = ReadBytes("stock.dbf");
    QStringList saved = records.filter("alu");
    for (int i = 1; i <= 5; ++i)
        saved << QString("steel|1|%1|bar %1|0|0").arg(i * 1000);
    saved << "steel|2|700|added|0|0";

    SetSelection(*window, "steel", "300");
    window->aRefreshMat->trigger();
    AppendRow(stock(), {"700", "0", "0", "2", "added"});
    const int savedSize = 32 + 6 * 32 + 1 + 7 * 131 + 1;
    for (int limit = 0; limit < savedSize + 50; limit += 50) {
        if (ReadBytes("stock.dbf") != before) {
            QFile::remove(dir->filePath("stock.dbf"));
            WriteStock(records);
        }
        bool failed = false;
        WithFileSizeLimit(limit, [&] {
            try {
                window->aSaveMatExecute();
            } catch (const DbfError&) {
                failed = true;
            }
        });
        QCOMPARE(failed, limit < savedSize);
        if (failed)
            QCOMPARE(ReadBytes("stock.dbf"), before);
        QCOMPARE(ReadTable("stock.dbf"), failed ? records : saved);
        if (limit == 0 || !failed) // the other reader once for either outcome
            QCOMPARE(DbfreadRecords(dir->filePath("stock.dbf")), failed ? records : saved);
        QCOMPARE(QDir(dir->path()).entryList({"stock.dbf*"}), QStringList({"stock.dbf"}));
        QCOMPARE(stock().RowCount(), 7);
    }
}

void TestStock::failedPurgeLeavesTableAsItWas_data()
{
    AddFolderRows();
}

// A file system that takes only so many bytes, at every size up to what the purge needs:
// the purge fails with the table as it was, or gets through whole.
void TestStock::failedPurgeLeavesTableAsItWas()
{
    QFETCH(bool, inPlace);
    QStringList records;
    for (int i = 1; i <= 6; ++i)
        records << QString("%1|1|%2|bar %2|0|0").arg(i % 2 ? "steel" : "gone").arg(i * 1000);
    WriteStock(records);
    WriteMaterials({"steel|300"});
    const QByteArray before = ReadBytes("stock.dbf");
    const QStringList purged = records.filter("steel");
    const NoNewFiles noNewFiles(dir->path(), inPlace);
    if (inPlace && !noNewFiles.Refuses())
        QSKIP("this user may create files in a folder without write permission");

    const int savedSize = 32 + 6 * 32 + 1 + 3 * 131 + 1;
    // In place the file holds the old table, an image of the new one and a trailer.
    const int needed = inPlace ? (before.size() + savedSize + 63) / 64 * 64 + 64 : savedSize;
    for (int limit = 0; limit < needed + 50; limit += 50) {
        QFile file(dir->filePath("stock.dbf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        bool failed = false;
        WithFileSizeLimit(limit, [&] {
            try {
                PurgeStock();
            } catch (const DbfError&) {
                failed = true;
            }
        });
        QCOMPARE(failed, limit < needed);
        QCOMPARE(ReadBytes("stock.dbf").size(), failed ? before.size() : savedSize);
        QCOMPARE(ReadTable("stock.dbf"), failed ? records : purged);
        QCOMPARE(QDir(dir->path()).entryList({"stock.dbf*"}), QStringList({"stock.dbf"}));
    }
}

void TestStock::saveSurvivesKillsAtAnyMoment_data()
{
    AddFolderRows();
}

// The stock save of a list of 5,000 bars, killed at moments spread over its run: the table
// opens after each kill and holds the old records or the new ones, whole.
void TestStock::saveSurvivesKillsAtAnyMoment()
{
    QFETCH(bool, inPlace);
    constexpr int Bars = 5000;
    QStringList oldRecords{"alu|1|1000|bar|0|0"}, newRecords{"alu|1|1000|bar|0|0"};
    ListCells rows;
    {
        DbfTable table(StockFields());
        table.Open(Path("stock.dbf"));
        table.HoldChanges();
        for (int i = 0; i < Bars; ++i) {
            table.Append();
            table.SetFields(
                {std::string(i == 0 ? "alu" : "steel"), i == 0 ? 1 : 2, 1000 + i, std::string("bar"), 0, 0});
            table.Post();
            if (i > 0)
                oldRecords << QString("steel|2|%1|bar|0|0").arg(1000 + i);
        }
        table.Pack();
    }
    for (int i = 1; i <= Bars + 100; ++i) {
        rows.push_back({std::to_string(2000 + i), "1", "2", "3", "new"});
        newRecords << QString("steel|3|%1|new|1|2").arg(2000 + i);
    }
    const QByteArray before = ReadBytes("stock.dbf");
    const NoNewFiles noNewFiles(dir->path(), inPlace);
    if (inPlace && !noNewFiles.Refuses())
        QSKIP("this user may create files in a folder without write permission");

    // Runs the save in a child, killed after `delay` unless it ended before.
    const auto saveKilledAfter = [&](std::chrono::microseconds delay) {
        QFile file(dir->filePath("stock.dbf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        const pid_t child = fork();
        if (child == 0) {
            SaveStockRows(rows, "Steel", false);
            _exit(0);
        }
        QElapsedTimer running;
        running.start();
        int status = 0;
        pid_t ended = 0;
        while (ended == 0 && running.nsecsElapsed() / 1000 < delay.count()) {
            ended = waitpid(child, &status, WNOHANG);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ended = waitpid(child, &status, 0);
        }
        QCOMPARE(ended, child);
        QVERIFY(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    };
    QElapsedTimer timer;
    timer.start();
    saveKilledAfter(std::chrono::seconds(10));
    const auto whole = std::chrono::microseconds(timer.nsecsElapsed() / 1000);
    QCOMPARE(ReadTable("stock.dbf"), newRecords);

    constexpr int Trials = 40;
    int kept = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        saveKilledAfter(whole * trial / Trials);
        const QStringList records = ReadTable("stock.dbf");
        QVERIFY2(records == oldRecords || records == newRecords,
                 qPrintable(QString("trial %1: %2 records").arg(trial).arg(records.size())));
        kept += records == oldRecords;
        for (const QString& left : QDir(dir->path()).entryList({"stock.dbf.*.tmp"}, QDir::Files))
            QFile::remove(dir->filePath(left)); // what the killed save left beside the table
    }
    qInfo("%d of %d kills kept the old records", kept, Trials);
    QVERIFY(kept > 0);
}

// Tables another dBase program wrote: a blank quantity, and text in Windows-1252 in a
// material ID and a user info. The record the list never showed stays byte for byte;
// the others come back as readable text and keep matching their material.
void TestStock::keepsWhatAnotherProgramWrote()
{
    WriteStock({"m#rz|2|1000|Tr#ger|0|0", "m#rz||500|blank Q|0|0", "steel|1|700|other|0|0"});
    WriteMaterials({"M#rz|300", "steel|200"});
    Patch("stock.dbf", "#", "\xE4");
    Patch("material.dbf", "#", "\xE4");
    const QByteArray unread = ReadBytes("stock.dbf").mid(32 + 6 * 32 + 1 + 131, 131);
    QVERIFY(unread.startsWith(" m\xE4rz"));

    QStringList messages;
    ModalScript script({[](QDialog* dialog) { Pick(dialog, "März"); }, Note(messages)});
    window->sbSelectMaterial->click();
    QVERIFY(script.Done() && script.unexpected.isEmpty());
    QCOMPARE(window->eMaterial->text(), QString("März"));
    QCOMPARE(messages, QStringList({"entry 66\nentry 67"}));
    QCOMPARE(GridRows(stock()), QStringList({"1000|0|0|2|Träger"}));

    FillGrid(stock(), {"1000|0|0|2|Träger", "300|0|0|1|neu"});
    window->aSaveMat->trigger();
    window->aClearMat->trigger();
    const QByteArray bytes = ReadBytes("stock.dbf");
    QVERIFY(bytes.contains(unread));
    QVERIFY(bytes.contains("Tr\xE4ger"));     // back in the table's code page
    QVERIFY(!bytes.contains("\xEF\xBF\xBD")); // no replacement character
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"märz||500|blank Q|0|0", "steel|1|700|other|0|0",
                                                  "märz|2|1000|Träger|0|0", "märz|1|300|neu|0|0"}));
}

// A stock table another program laid out: the known fields in another order, and a
// field the editor does not know. Values go by name; a row saved unchanged keeps its
// record whole, the other field included.
void TestStock::otherFieldOrderAndFieldsKept()
{
    const std::vector<FieldDef> fields{{"ID", FieldType::Character, 40},  {"length", FieldType::Numeric, 10},
                                       {"Q", FieldType::Numeric, 10},     {"addinfo", FieldType::Character, 50},
                                       {"bl", FieldType::Numeric, 10},    {"br", FieldType::Numeric, 10},
                                       {"note", FieldType::Character, 20}};
    WriteTable("stock.dbf", fields,
               {"steel|6000|2|long|5|6|rack 3", "alu|500|1|other|0|0|keep", "steel|3000|1|short|0|0|rack 4"});
    SetSelection(*window, "steel", "300");
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), QStringList({"6000|5|6|2|long", "3000|0|0|1|short"}));
    FillGrid(stock(), {"3000|0|0|1|short", "6000|5|6|2|long", "700|0|0|4|new"});
    window->aSaveMat->trigger();
    const QStringList expected{"alu|500|1|other|0|0|keep", "steel|3000|1|short|0|0|rack 4",
                               "steel|6000|2|long|5|6|rack 3", "steel|700|4|new|0|0|"};
    QCOMPARE(ReadTable("stock.dbf"), expected);
    QCOMPARE(DbfreadRecords(dir->filePath("stock.dbf")), expected);
}

// A stock table with fields of other types than the editor writes, behind the known
// ones: a bar saved unchanged keeps their bytes, a bar changed or added has them blank,
// and another dBase reader reads both back.
void TestStock::fieldsOfOtherTypesKept_data()
{
    QTest::addColumn<QByteArray>("types");    // a field type letter per extra field
    QTest::addColumn<QList<int>>("decimals"); // per extra field
    QTest::addColumn<QStringList>("values");  // the extra fields' bytes
    QTest::addColumn<QString>("otherReader"); // dbfread's reading of those values
    QTest::addRow("date and logical") << QByteArray("DL") << QList<int>{0, 0} << QStringList{"20240115", "T"}
                                      << "2024-01-15|True";
    QTest::addRow("float") << QByteArray("F") << QList<int>{2} << QStringList{"   12.50"} << "12.5";
    QTest::addRow("numeric with decimals") << QByteArray("N") << QList<int>{2} << QStringList{"    -3.25"} << "-3.25";
}

void TestStock::fieldsOfOtherTypesKept()
{
    QFETCH(QByteArray, types);
    QFETCH(QList<int>, decimals);
    QFETCH(QStringList, values);
    QFETCH(QString, otherReader);
    std::vector<FieldDef> fields = StockFields();
    for (int i = 0; i < values.size(); ++i)
        fields.push_back({"extra" + std::to_string(i), FieldType::Character, int(values[i].size())});
    const QString extras = values.join('|');
    WriteTable(
        "stock.dbf", fields,
        {"steel|2|6000|long|0|0|" + extras, "alu|1|500|other|0|0|" + extras, "steel|1|3000|short|0|0|" + extras});
    for (int i = 0; i < values.size(); ++i) {
        const int descriptor = 32 * (1 + 6 + i);
        PatchAt("stock.dbf", descriptor + 11, types.mid(i, 1));
        PatchAt("stock.dbf", descriptor + 17, QByteArray(1, char(decimals[i])));
    }
    WriteMaterials({"steel|300", "alu|200"});
    SetSelection(*window, "steel", "300");
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|2|long", "3000|0|0|1|short"}));
    FillGrid(stock(), {"6000|0|0|2|long", "3000|0|0|5|short", "700|0|0|4|new"});
    window->aSaveMat->trigger();
    window->aClearMat->trigger();

    const QString blank = QString("|").repeated(values.size() - 1);
    QCOMPARE(DbfreadRecords(dir->filePath("stock.dbf")),
             QStringList({"alu|1|500|other|0|0|" + otherReader, "steel|2|6000|long|0|0|" + otherReader,
                          "steel|5|3000|short|0|0|" + blank, "steel|4|700|new|0|0|" + blank}));
    const QByteArray bytes = ReadBytes("stock.dbf");
    const QByteArray kept = values.join("").toLatin1();
    const int headerLength = 32 * (1 + 6 + values.size()) + 1;
    const int recordLength = 1 + 40 + 10 + 10 + 50 + 10 + 10 + kept.size();
    for (int record = 0; record < 4; ++record)
        QCOMPARE(bytes.mid(headerLength + (record + 1) * recordLength - kept.size(), kept.size()),
                 record < 2 ? kept : QByteArray(kept.size(), ' '));
}

// A record another program wrote but did not count in the header (a crash between the
// two): the editor shows it and stores it back, counted, when it closes unchanged.
void TestStock::uncountedRecordShownAndKept()
{
    WriteStock({"steel|2|6000|long|0|0", "steel|1|3000|short|0|0", "steel|4|700|uncounted|0|0"});
    PatchAt("stock.dbf", 4, QByteArray(1, 2));
    WriteMaterials({"steel|300"});
    SetSelection(*window, "steel", "300");
    window->aRefreshMat->trigger();
    const QStringList rows{"6000|0|0|2|long", "3000|0|0|1|short", "700|0|0|4|uncounted"};
    QCOMPARE(GridRows(stock()), rows);
    window->aSaveMat->trigger();
    window->aClearMat->trigger();
    const QStringList records{"steel|2|6000|long|0|0", "steel|1|3000|short|0|0", "steel|4|700|uncounted|0|0"};
    QCOMPARE(ReadTable("stock.dbf"), records);
    QCOMPARE(DbfreadRecords(dir->filePath("stock.dbf")), records);
    QCOMPARE(int(ReadBytes("stock.dbf")[4]), 3);
}

void TestStock::rowsThatLookAlikeKeepTheirOwnRecords_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("notes");
    QTest::addRow("both saved") << 2 << QStringList{"rack 3", "rack 4"};
    QTest::addRow("one more like them, new") << 3 << QStringList{"rack 3", "rack 4", ""};
    QTest::addRow("one deleted") << 1 << QStringList{"rack 3"};
}

// Remnants come back as rows of quantity 1 with the same text: each row saved unchanged
// copies a record of its own, in table order, never one twice.
void TestStock::rowsThatLookAlikeKeepTheirOwnRecords()
{
    QFETCH(int, rows);
    QFETCH(QStringList, notes);
    const std::vector<FieldDef> fields{{"ID", FieldType::Character, 40},   {"Q", FieldType::Numeric, 10},
                                       {"length", FieldType::Numeric, 10}, {"addinfo", FieldType::Character, 50},
                                       {"bl", FieldType::Numeric, 10},     {"br", FieldType::Numeric, 10},
                                       {"note", FieldType::Character, 20}};
    WriteTable("stock.dbf", fields, {"steel|1|700|rest|0|0|rack 3", "steel|1|700|rest|0|0|rack 4"});
    SetSelection(*window, "steel", "300");
    window->aRefreshMat->trigger();
    FillGrid(stock(), QStringList(rows, "700|0|0|1|rest"));
    window->aSaveMat->trigger();
    QStringList expected;
    for (const QString& note : notes)
        expected << "steel|1|700|rest|0|0|" + note;
    QCOMPARE(ReadTable("stock.dbf"), expected);
}

void TestStock::everyLetterFoldedInLoadAndSave_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("saved");
    QTest::addRow("ærø under Ærø") << "Ærø" << QStringList{"ærø|1|100|n|0|0", "ær|3|300|other|0|0", "ÆRØ|2|200|m|0|0"}
                                   << QStringList{"100|0|0|1|n", "200|0|0|2|m"}
                                   << QStringList{"ær|3|300|other|0|0", "Ærø|1|100|n|0|0", "Ærø|2|200|m|0|0"};
    QTest::addRow("сталь under СТАЛЬ") << " СТАЛЬ "
                                       << QStringList{"сталь|4|6000|a|0|0", "Сталь|5|3000|b|1|1", "steel|1|10|c|0|0"}
                                       << QStringList{"6000|0|0|4|a", "3000|1|1|5|b"}
                                       << QStringList{"steel|1|10|c|0|0", "СТАЛЬ|4|6000|a|0|0", "СТАЛЬ|5|3000|b|1|1"};
    QTest::addRow("A to Z") << "STEEL" << QStringList{"steel|4|6000|a|0|0", "Steel|5|3000|b|1|1"}
                                      << QStringList{"6000|0|0|4|a", "3000|1|1|5|b"}
                                      << QStringList{"steel|4|6000|a|0|0", "steel|5|3000|b|1|1"};
}

// Loading and saving fold the case of every letter, as the purge does, so the stock the
// purge keeps for a material shows under it and its next save replaces it.
void TestStock::everyLetterFoldedInLoadAndSave()
{
    QFETCH(QString, material);
    QFETCH(QStringList, records);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, saved);
    WriteStock(records);
    SetSelection(*window, material, "300");
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), rows);
    window->aSaveMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), saved);
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), rows);
}

// The reference tables without write permission: choosing and the purge at close only
// read them.
void TestStock::readOnlyReferenceTablesServe()
{
    WriteMaterials({"Steel|300", "Alu|250"});
    WriteModes({"Saw|3"});
    WriteStock({"steel|1|1000|s1|0|0", "gone|1|500|g1|0|0"});
    for (const char* table : {"material.dbf", "types.dbf"})
        QVERIFY(QFile::setPermissions(dir->filePath(table), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    WithoutPermissionOverride lowered;
    if (QFile(dir->filePath("material.dbf")).open(QIODevice::WriteOnly))
        QSKIP("this user may write files without write permission");
    const QByteArray materials = ReadBytes("material.dbf");

    PickInNextDialog("Steel");
    window->sbSelectMaterial->click();
    QCOMPARE(window->eMaterial->text(), QString("Steel"));
    QCOMPARE(GridRows(stock()), QStringList({"1000|0|0|1|s1"}));
    PickInNextDialog("Saw");
    window->sbSelectType->click();
    QCOMPARE(window->eType->text(), QString("Saw"));
    window->aClearMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"steel|1|1000|s1|0|0"}));
    QCOMPARE(DbfreadRecords(dir->filePath("stock.dbf")), QStringList({"steel|1|1000|s1|0|0"}));
    QCOMPARE(ReadBytes("material.dbf"), materials);
}

void TestStock::lockedTableLeavesListAndRecords()
{
    WriteStock({"steel|2|1000|a|5|6"});
    SetSelection(*window, "steel", "300");
    FillGrid(stock(), {"1|0|0|1|kept"});
    {
        DbfTable other({});
        other.Open(Path("stock.dbf"));
        QVERIFY_THROWS_EXCEPTION(DbfError, window->aRefreshMatExecute());
        QVERIFY_THROWS_EXCEPTION(DbfError, window->aSaveMatExecute());
    }
    QCOMPARE(GridRows(stock()), QStringList({"1|0|0|1|kept"}));
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"steel|2|1000|a|5|6"}));
}

void TestStock::stockNeverReadIsNeverReplaced_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addRow("at start-up") << true;
    QTest::addRow("on choosing a material") << false;
}

// Another program holds the stock table while the list would be loaded, and lets it go
// before the list is saved: the records the list never held stay, the rows added
// meanwhile are stored once, and the list then holds all of the material's records.
void TestStock::stockNeverReadIsNeverReplaced()
{
    QFETCH(bool, atStart);
    const QStringList records{"steel|2|1000|a|5|6", "alu|1|500|other|0|0"};
    WriteMaterials({"steel|300", "alu|250"});
    WriteStock(records);
    QStringList errors;
    const ModalScript::Step noteError = [&errors](QDialog* box) {
        errors << qobject_cast<ErrorBox*>(box)->text();
        box->accept();
    };
    {
        DbfTable other({});
        other.Open(Path("stock.dbf"));
        if (atStart) {
            WriteLines(EditorFolder() + "last.dat", {"steel", "300", "", ""});
            ModalScript script({noteError});
            window->show();
            QVERIFY(script.Done() && script.unexpected.isEmpty());
        } else {
            FillGrid(stock(), {"1|0|0|1|not steel's"});
            ModalScript script({[](QDialog* dialog) { Pick(dialog, "steel"); }, noteError});
            window->sbSelectMaterial->click();
            QVERIFY(script.Done() && script.unexpected.isEmpty());
        }
    }
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("stock.dbf"), qPrintable(errors[0]));
    QCOMPARE(window->eMaterial->text(), QString("steel"));
    QCOMPARE(stock().RowCount(), 1);
    FillGrid(stock(), {"300|0|0|1|new"});
    window->aSaveMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), records + QStringList{"steel|1|300|new|0|0"});
    // Read now, the list holds the material's records, so the next save replaces them.
    QCOMPARE(GridRows(stock()), QStringList({"1000|5|6|2|a", "300|0|0|1|new"}));
    window->aSaveMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"alu|1|500|other|0|0", "steel|2|1000|a|5|6", "steel|1|300|new|0|0"}));
    window->hide();
}

void TestStock::purge_data()
{
    QTest::addColumn<QStringList>("materials");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("no material table") << QStringList{} << QStringList{};
    QTest::addRow("material kept ignoring case and blanks")
        << QStringList{"Steel|300"} << QStringList{"steel|2|1000|a|5|6", " STEEL|3|2000|b|0|1"};
    QTest::addRow("every material kept") << QStringList{"ALU|1", "steel|2"}
                                         << QStringList{"steel|2|1000|a|5|6", "alu|1|500|other|0|0",
                                                        " STEEL|3|2000|b|0|1"};
}

void TestStock::purge()
{
    QFETCH(QStringList, materials);
    QFETCH(QStringList, expected);
    WriteStock({"steel|2|1000|a|5|6", "alu|1|500|other|0|0", " STEEL |3|2000|b|0|1", "|1|7|x|0|0"});
    if (!materials.isEmpty())
        WriteMaterials(materials);
    window->aClearMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), expected);
    // Packed: the file holds the header, the remaining records and the end mark only.
    QCOMPARE(QFileInfo(dir->filePath("stock.dbf")).size(), 32 + 6 * 32 + 1 + expected.size() * 131 + 1);
}

// Stock kept under another spelling of case, also of letters beyond A to Z, stays.
void TestStock::purgeIgnoresTheCaseOfEveryLetter()
{
    WriteStock({"ærø|1|100|n|0|0", "ÆRØ|2|200|m|0|0", "ær|3|300|gone|0|0"});
    WriteMaterials({"Ærø|1"});
    window->aClearMat->trigger();
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"ærø|1|100|n|0|0", "ÆRØ|2|200|m|0|0"}));
}

// With no stock table yet, one is created in the code page of material.dbf, so a name
// that fits the material table fits the stock table whole and its stock survives the
// purge and a restart.
void TestStock::materialInCodePageKeepsItsStock()
{
    const QString id = "Швеллер горячекатаный 10П";
    WriteMaterialInWindows1251(id, 300);
    SetSelection(*window, id, "300");
    window->aRefreshMat->trigger();
    FillGrid(stock(), {"6000|0|0|2|первая", "3000|5|5|1|"});
    window->aSaveMat->trigger();
    window->aClearMat->trigger();
    QCOMPARE(ReadBytes("stock.dbf").at(29), '\xC9');
    QCOMPARE(ReadTable("stock.dbf"), QStringList({id + "|2|6000|первая|0|0", id + "|1|3000||5|5"}));
    window = std::make_unique<Tfmain>();
    SetSelection(*window, id, "300");
    window->aRefreshMat->trigger();
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|2|первая", "3000|5|5|1|"}));
}

// An existing UTF-8 stock table cannot hold that name whole in its 40 bytes: the save is
// refused, naming the field, before anything is written, and the list keeps its rows.
void TestStock::materialIdThatDoesNotFitIsRefused()
{
    const QString id = "Швеллер горячекатаный 10П";
    WriteStock({"steel|1|700|other|0|0"});
    WriteMaterialInWindows1251(id, 300);
    const QByteArray before = ReadBytes("stock.dbf");
    SetSelection(*window, id, "300");
    FillGrid(stock(), {"6000|0|0|2|x"});
    try {
        window->aSaveMatExecute();
        QFAIL("the save was not refused");
    } catch (const DbfError& error) {
        QVERIFY2(QString(error.what()).contains("field ID"), error.what());
    }
    QCOMPARE(ReadBytes("stock.dbf"), before);
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|2|x"}));
}

void TestStock::chooseMaterial_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("minLength");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("table");
    const QStringList stockTable{"steel|1|1000|s1|0|0", "alu|1|500|a1|0|0"};
    const QStringList edited{"1500|0|0|2|  edited  "};
    QTest::addRow("another material: list saved, new one loaded")
        << "Steel"
        << "Alu"
        << "Alu"
        << "250" << QStringList{"500|0|0|1|a1"} << QStringList{"alu|1|500|a1|0|0", "steel|2|1500|edited|0|0"};
    QTest::addRow("the same material: saved and loaded back trimmed")
        << "Steel"
        << "Steel"
        << "Steel"
        << "300" << QStringList{"1500|0|0|2|edited"} << QStringList{"alu|1|500|a1|0|0", "steel|2|1500|edited|0|0"};
    QTest::addRow("IDs differing in case share their records")
        << "Steel"
        << "STEEL"
        << "STEEL"
        << "400" << QStringList{"1500|0|0|2|edited"} << QStringList{"alu|1|500|a1|0|0", "steel|2|1500|edited|0|0"};
    QTest::addRow("none selected: nothing saved, list replaced") << ""
                                                                 << "Alu"
                                                                 << "Alu"
                                                                 << "250" << QStringList{"500|0|0|1|a1"} << stockTable;
    QTest::addRow("cancelled: nothing changes") << "Steel"
                                                << ""
                                                << "Steel"
                                                << "300" << edited << stockTable;
}

void TestStock::chooseMaterial()
{
    QFETCH(QString, selected);
    QFETCH(QString, pick);
    QFETCH(QString, material);
    QFETCH(QString, minLength);
    QFETCH(QStringList, list);
    QFETCH(QStringList, table);
    WriteMaterials({"Steel|300", "Alu|250", "STEEL|400"});
    WriteStock({"steel|1|1000|s1|0|0", "alu|1|500|a1|0|0"});
    SetSelection(*window, selected, selected.isEmpty() ? "" : "300");
    FillGrid(stock(), {"1500|0|0|2|  edited  "});
    PickInNextDialog(pick);
    window->sbSelectMaterial->click();
    QCOMPARE(window->eMaterial->text(), material);
    QCOMPARE(window->eMatMinLength->text(), minLength);
    QCOMPARE(GridRows(stock()), list);
    QCOMPARE(ReadTable("stock.dbf"), table);
    QVERIFY(!window->sb1->currentMessage().isEmpty());
}

void TestStock::chooseMode_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("cutWidth");
    QTest::addRow("picked") << "laser"
                            << "laser"
                            << "1";
    QTest::addRow("cancelled") << ""
                               << "Saw"
                               << "3";
}

void TestStock::chooseMode()
{
    QFETCH(QString, pick);
    QFETCH(QString, mode);
    QFETCH(QString, cutWidth);
    WriteModes({"Saw|3", "laser|1"});
    SetSelection(*window, "steel", "300", "Saw", "3");
    FillGrid(stock(), {"1500|0|0|2|bar"});
    FillGrid(orders(), {"100|1|R|C|order"});
    PickInNextDialog(pick);
    window->sbSelectType->click();
    QCOMPARE(window->eType->text(), mode);
    QCOMPARE(window->eTypeCW->text(), cutWidth);
    QCOMPARE(GridRows(stock()), QStringList({"1500|0|0|2|bar"}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|R|C|order"}));
    QVERIFY(!window->sb1->currentMessage().isEmpty());
}

void TestStock::clickIntoSelectionFieldsChooses()
{
    WriteMaterials({"Steel|300"});
    WriteModes({"Saw|3"});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    PickInNextDialog("Steel");
    QTest::mouseClick(window->eMaterial, Qt::LeftButton);
    window->pcmain->setCurrentWidget(window->tsOrders);
    PickInNextDialog("Saw");
    QTest::mouseClick(window->eType, Qt::LeftButton);
    QCOMPARE(window->eMaterial->text(), QString("Steel"));
    QCOMPARE(window->eType->text(), QString("Saw"));
    QCOMPARE(window->eTypeCW->text(), QString("3"));
    // Only the left button clicks: a right click opens no dialog.
    bool opened = false;
    QTimer::singleShot(100, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = true;
            dialog->close();
        }
    });
    QTest::mouseClick(window->eMaterial, Qt::RightButton);
    QTest::qWait(150);
    QVERIFY(!opened);
    window->hide();
}

void TestStock::deletingReferenceEntries_data()
{
    QTest::addColumn<bool>("materials");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("stockKept");
    QTest::addColumn<bool>("ordersKept");
    const QStringList all{"Steel", "300", "Saw", "3"};
    // The selection is looked up trimmed and ignoring letter case.
    const QStringList otherCase{" STEEL ", "300", "saw ", "3"};
    QTest::addRow("the selected material")
        << true << "Steel" << all << QStringList{"", "", "Saw", "3"} << false << true;
    QTest::addRow("another material") << true << "Alu" << all << all << true << true;
    QTest::addRow("another material, selection in other case")
        << true << "Alu" << otherCase << otherCase << true << true;
    QTest::addRow("the selected mode") << false << "Saw" << all << QStringList{"Steel", "300", "", ""} << true << false;
    QTest::addRow("another mode") << false << "laser" << all << all << true << true;
    QTest::addRow("another mode, selection in other case")
        << false << "laser" << otherCase << otherCase << true << true;
}

void TestStock::deletingReferenceEntries()
{
    QFETCH(bool, materials);
    QFETCH(QString, deleted);
    QFETCH(QStringList, before);
    QFETCH(QStringList, selection);
    QFETCH(bool, stockKept);
    QFETCH(bool, ordersKept);
    WriteMaterials({"Steel|300", "Alu|250"});
    WriteModes({"Saw|3", "laser|1"});
    WriteStock({"steel|1|1000|s1|0|0"});
    SetSelection(*window, before[0], before[1], before[2], before[3]);
    FillGrid(stock(), {"1500|0|0|2|bar"});
    FillGrid(orders(), {"100|1|R|C|order"});
    window->UpdateInfo();
    const QString stockInfo = window->lInitInfo->text();
    DeleteInNextDialog(deleted);
    (materials ? window->miEditMat : window->miEditType)->trigger();
    const QStringList shown{window->eMaterial->text(), window->eMatMinLength->text(), window->eType->text(),
                            window->eTypeCW->text()};
    QCOMPARE(shown, selection);
    QCOMPARE(stock().RowCount(), stockKept ? 2 : 1);
    QCOMPARE(orders().RowCount(), ordersKept ? 2 : 1);
    // The totals follow an emptied list at once.
    QCOMPARE(window->lInitInfo->text() == stockInfo, stockKept);
    // The dropped rows were not saved; the old records stay until the purge at close.
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"steel|1|1000|s1|0|0"}));
}

// The operator adds material types and a cutting mode, keeps a stock list for two
// materials, and finds them again after switching and after restarting the editor.
void TestStock::operatorKeepsStockAcrossMaterialsAndRestarts()
{
    auto addBar = [this](const QString& texts) {
        ModalScript script({[texts](QDialog* dialog) {
            const QStringList values = texts.split('|');
            const QList<QLineEdit*> edits = dialog->findChild<QWidget*>("gb1")->findChildren<QLineEdit*>();
            for (int i = 0; i < values.size(); ++i)
                edits[i]->setText(values[i]);
            dialog->findChild<QPushButton*>("bOK")->click();
        }});
        window->AddInit->trigger();
        QVERIFY(script.Done() && script.unexpected.isEmpty());
    };

    window->show();
    AddInNextDialog({{"Stahl Ø20", 400}, {"Alu", 250}});
    window->miEditMat->trigger();
    AddInNextDialog({{"Saw", 3}});
    window->miEditType->trigger();
    PickInNextDialog("Stahl Ø20");
    window->sbSelectMaterial->click();
    addBar("6000|1|Lager Süd|10|10");
    addBar("3000|2|rest|0|0");
    PickInNextDialog("Alu");
    window->sbSelectMaterial->click();
    QCOMPARE(stock().RowCount(), 1);
    addBar("4000|5|alu bar|0|0");
    PickInNextDialog("Stahl Ø20");
    window->sbSelectMaterial->click();
    QCOMPARE(GridRows(stock()), QStringList({"6000|10|10|1|Lager Süd", "3000|0|0|2|rest"}));
    PickInNextDialog("Saw");
    window->sbSelectType->click();
    window->close();
    QVERIFY(!window->isVisible());

    window = std::make_unique<Tfmain>();
    window->show();
    QCOMPARE(window->eMaterial->text(), QString("Stahl Ø20"));
    QCOMPARE(window->eMatMinLength->text(), QString("400"));
    QCOMPARE(window->eTypeCW->text(), QString("3"));
    QCOMPARE(GridRows(stock()), QStringList({"6000|10|10|1|Lager Süd", "3000|0|0|2|rest"}));
    PickInNextDialog("Alu");
    window->sbSelectMaterial->click();
    QCOMPARE(GridRows(stock()), QStringList({"4000|0|0|5|alu bar"}));
    DeleteInNextDialog("Alu");
    window->miEditMat->trigger();
    QCOMPARE(stock().RowCount(), 1);
    QCOMPARE(ReadTable("stock.dbf").size(), 3);
    window->close();
    // The deleted material's records went with the purge at close; only A to Z are lower-cased.
    QCOMPARE(ReadTable("stock.dbf"), QStringList({"stahl Ø20|1|6000|Lager Süd|10|10", "stahl Ø20|2|3000|rest|0|0"}));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestStock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stock.moc"
