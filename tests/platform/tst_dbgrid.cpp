/*
 * Runs a Qt Test suite that checks DbGrid showing a DbTableModel built over a DbfTable. Before
 * each test, init writes a fresh three-record table file in a temporary directory, wraps it in a
 * model, binds the grid and shows it; cleanup destroys all three. The tests drive the grid with
 * mouse clicks and keys. They then check that the model's current row, the grid's current index
 * and selection, the row indicator in the vertical header and the table's current record all move
 * together.
 */
#include "dbgrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// A grid over a small table of three records, as the reference dialogs use it.
class TestDbGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsRecordsWithTitlesAndIndicator();
    void clickingRowMovesCurrentRecord();
    void reloadKeepsOrClampsRow_data();
    void reloadKeepsOrClampsRow();
    void findRowIsExact();
    void mouseUpOverTitlesAndRows_data();
    void mouseUpOverTitlesAndRows();
    void keyDownThenGridMoves();
    void typingKeepsCurrentRecord_data();
    void typingKeepsCurrentRecord();
    void otherButtonsKeepCurrentRecord_data();
    void otherButtonsKeepCurrentRecord();

private:
    QTemporaryDir dir;
    std::unique_ptr<DbfTable> table;
    std::unique_ptr<DbTableModel> model;
    std::unique_ptr<DbGrid> grid;
};

void TestDbGrid::init()
{
    table = std::make_unique<DbfTable>(
        std::vector<FieldDef>{{"ID", FieldType::Character, 40}, {"CutWidth", FieldType::Numeric, 10}});
    // The temporary directory lives for the whole test object while init runs before every test,
    // so the old file is removed to start each test with exactly three records.
    QFile::remove(dir.filePath("types.dbf"));
    table->Open(dir.filePath("types.dbf").toStdString());
    // Two IDs differ only in case, which findRowIsExact relies on. The widths 3, 1 and 4 let tests
    // tell the current record apart by CutWidth.
    for (auto [id, width] : {std::pair{"Saw", 3}, {"laser", 1}, {"saw", 4}}) {
        table->Append();
        table->SetFields({std::string(id), width});
        table->Post();
    }
    model = std::make_unique<DbTableModel>(*table);
    grid = std::make_unique<DbGrid>();
    grid->SetDataSource(model.get());
    grid->resize(400, 272);
    // Reload(0) runs after SetDataSource, so the grid picks up row 0 as the current row before it
    // is shown.
    model->Reload(0);
    grid->show();
    // Waiting for exposure ensures visualRect and the synthetic clicks hit laid-out cells.
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
}

void TestDbGrid::cleanup()
{
    // Destroyed in reverse order of creation, because the grid is bound to the model and the model
    // was built over *table.
    grid.reset();
    model.reset();
    table.reset();
}

void TestDbGrid::showsRecordsWithTitlesAndIndicator()
{
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("ID"));
    model->SetDisplayLabel(1, "Cut width");
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Cut width"));
    QCOMPARE(model->index(1, 0).data().toString(), QString("laser"));
    QCOMPARE(model->index(2, 1).data().toString(), QString("4"));
    // The vertical header text is the indicator: only the current row, 0 after Reload(0), has a
    // non-empty title.
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
    QVERIFY(model->headerData(1, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

void TestDbGrid::clickingRowMovesCurrentRecord()
{
    QRect cell = grid->visualRect(model->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(model->CurrentRow(), 2);
    QCOMPARE(table->ReadText("ID"), std::string("saw"));
    QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
    // The indicator follows the click from row 0 to row 2.
    QVERIFY(!model->headerData(2, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
    QVERIFY(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
}

void TestDbGrid::reloadKeepsOrClampsRow_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("current");
    QTest::addRow("inside") << 1 << 1;
    // Reload clamps to the last row: with three records, asking for row 7 gives row 2.
    QTest::addRow("past the end") << 7 << 2;
}

void TestDbGrid::reloadKeepsOrClampsRow()
{
    QFETCH(int, asked);
    QFETCH(int, current);
    model->Reload(asked);
    QCOMPARE(model->CurrentRow(), current);
    QCOMPARE(grid->currentIndex().row(), current);
    // The table's current record follows as well, for example CutWidth "1" for row 1.
    QCOMPARE(table->ReadText("CutWidth"), std::vector<std::string>({"3", "1", "4"})[current]);
}

void TestDbGrid::findRowIsExact()
{
    // FindRow matches column 0 exactly and by case: "saw" finds row 2 rather than "Saw" at row 0,
    // and "SAW" finds nothing, giving -1.
    QCOMPARE(model->FindRow(0, "saw"), 2);
    QCOMPARE(model->FindRow(0, "Saw"), 0);
    QCOMPARE(model->FindRow(0, "SAW"), -1);
}

void TestDbGrid::mouseUpOverTitlesAndRows_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addRow("data row") << "rows" << Qt::LeftButton;
    QTest::addRow("title row") << "titles" << Qt::LeftButton;
    QTest::addRow("indicator column") << "indicator" << Qt::LeftButton;
    QTest::addRow("corner above the indicator") << "corner" << Qt::LeftButton;
    QTest::addRow("right button") << "rows" << Qt::RightButton;
}

void TestDbGrid::mouseUpOverTitlesAndRows()
{
    QFETCH(QString, where);
    QFETCH(Qt::MouseButton, button);
    QSignalSpy spy(grid.get(), &DbGrid::MouseUp);
    // The corner case clicks the first QAbstractButton child of the grid, which this test takes as
    // the button above the indicator column.
    QWidget* target = where == "titles"      ? grid->horizontalHeader()->viewport()
                      : where == "indicator" ? grid->verticalHeader()->viewport()
                      : where == "corner"    ? grid->findChild<QAbstractButton*>()
                                             : grid->viewport();
    QVERIFY(target);
    QTest::mouseClick(target, button, {}, QPoint(5, 5));
    // Every click area and button emits exactly one MouseUp, carrying the button pressed.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<Qt::MouseButton>(), button);
}

void TestDbGrid::keyDownThenGridMoves()
{
    QSignalSpy spy(grid.get(), &DbGrid::KeyDown);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    // KeyDown carries the key code, and the grid still handles the key afterwards, moving down one
    // record.
    QCOMPARE(spy.first().first().toInt(), int(Qt::Key_Down));
    QCOMPARE(model->CurrentRow(), 1);
    QCOMPARE(table->ReadText("ID"), std::string("laser"));
}

void TestDbGrid::typingKeepsCurrentRecord_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addRow("first letter of another record") << 0 << "l";
    QTest::addRow("whole ID of another record") << 0 << "laser";
    // Each typed text would match another record's ID by prefix, including "L" against "laser"
    // from row 2, yet the current record must not change.
    QTest::addRow("capital letter of an earlier record") << 2 << "L";
}

void TestDbGrid::typingKeepsCurrentRecord()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    model->SetCurrentRow(start);
    QSignalSpy keys(grid.get(), &DbGrid::KeyDown);
    QTest::keyClicks(grid.get(), typed);
    // One KeyDown is emitted per typed character.
    QCOMPARE(keys.count(), typed.size());
    QCOMPARE(model->CurrentRow(), start);
    QCOMPARE(grid->currentIndex().row(), start);
    QCOMPARE(table->ReadText("CutWidth"), std::vector<std::string>({"3", "1", "4"})[start]);
}

void TestDbGrid::otherButtonsKeepCurrentRecord_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addRow("right") << Qt::RightButton;
    QTest::addRow("middle") << Qt::MiddleButton;
}

void TestDbGrid::otherButtonsKeepCurrentRecord()
{
    QFETCH(Qt::MouseButton, button);
    // A right or middle click on row 2 must leave row 0 current and selected.
    QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(model->index(2, 0)).center());
    QCOMPARE(model->CurrentRow(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(table->ReadText("ID"), std::string("Saw"));
}

QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"
