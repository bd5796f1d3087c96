/*
 * Runs the reference dialog shared by two tables. Run opens the kind's table file, through
 * OpenForReading in select mode and Open otherwise, then reloads the grid's model, shows the
 * dialog modally and answers the picked ID. In manage mode the red buttons append a record through
 * the string-and-number editor or delete the current one. In select mode the grid covers the
 * dialog, and Enter or a left click copies the current record's ID and number into the caller's
 * variables and closes. Closing closes the table through done.
 */
#include "uReference.h"
#include "application.h"
#include "fixedcolumn.h"
#include "language.h"
#include "uMessage.h"
#include "uStrInt.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace
{
// Role 1 is select mode; every other role manages the table.
constexpr int SelectRole = 1;

QIcon DrawRedPicture(RedPicture picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(200, 30, 30));
    QPainter painter(&pixmap);
    const QColor white(Qt::white);
    switch (picture) {
    case RedPicture::Plus:
        painter.fillRect(3, 7, 10, 2, white);
        painter.fillRect(7, 3, 2, 10, white);
        break;
    case RedPicture::DoubleBar:
        painter.fillRect(3, 5, 10, 2, white);
        painter.fillRect(3, 9, 10, 2, white);
        break;
    case RedPicture::Minus:
        painter.fillRect(3, 7, 10, 2, white);
        break;
    }
    return QIcon(pixmap);
}
} // namespace

TfReference::TfReference(const ReferenceKind& kind, int& role, QString& selectedId, int& selectedNumber,
                         QWidget* parent)
    : Form(parent), table(ReferenceFields(kind.numberField)), kind(kind), role(role), selectedId(selectedId),
      selectedNumber(selectedNumber)
{
    setFixedSize(401, 296);
    // sbadd spans x 1 to 23 and sbdel x 24 to 47, side by side above the grid, which starts at y
    // 24.
    sbadd = speedButton("sbadd", 1, 23, RedPicture::Plus);
    sbdel = speedButton("sbdel", 24, 24, RedPicture::Minus);
    dataSource = new DbTableModel(table, this);
    dbgtype = new DbGrid(this);
    dbgtype->setObjectName("dbgtype");
    dbgtype->setGeometry(0, 24, 400, 272);
    dbgtype->SetDataSource(dataSource);
    dbgtype->setFocus();
    ConnectHandler(sbadd, &QToolButton::clicked, this, &TfReference::sbaddClick);
    ConnectHandler(sbdel, &QToolButton::clicked, this, &TfReference::sbdelClick);
    ConnectHandler(dbgtype, &DbGrid::KeyDown, this, &TfReference::dbgtypeKeyDown);
    ConnectHandler(dbgtype, &DbGrid::MouseUp, this, &TfReference::dbgtypeMouseUp);
}

QToolButton* TfReference::speedButton(const char* name, int left, int width, RedPicture picture)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setGeometry(left, 0, width, 24);
    button->setIcon(DrawRedPicture(picture));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString TfReference::Run(const QString& currentId)
{
    openTable(currentId);
    exec();
    // Outside select mode the answer is always empty.
    return role == SelectRole ? selectedId : QString();
}

void TfReference::openTable(const QString& currentId)
{
    setWindowTitle(Lang(kind.caption));
    const std::filesystem::path file = TablePath(kind.fileName);
    if (role == SelectRole)
        OpenForReading(table, file);
    else
        table.Open(file);
    dataSource->Reload(0);
    if (role == SelectRole) {
        // The grid then covers the whole dialog and lies over the add and delete buttons.
        dbgtype->setGeometry(rect());
        dbgtype->raise();
        // The current row becomes the one whose first column equals the trimmed current ID.
        // Clearing selectedId afterwards makes a close without a pick answer empty.
        dataSource->SetCurrentRow(dataSource->FindRow(0, Trim(currentId.toStdString())));
        selectedId.clear();
    }
    dataSource->SetDisplayLabel(0, Lang(kind.idTitle));
    dataSource->SetDisplayLabel(1, Lang(kind.numberTitle));
}

void TfReference::sbaddClick()
{
    QString id = EditStringAndNumber(QString(), Lang(kind.addPrompt), kind.addNumber);
    // An empty ID adds nothing.
    if (id.isEmpty())
        return;
    table.Append();
    postRecord(id, PromptNumber, dataSource->rowCount());
}

void TfReference::postRecord(const QString& id, int number, int row)
{
    try {
        // An ID cut to fit its field would name another material or mode.
        table.CheckFits("ID", id.toStdString());
        table.SetFields({id.toStdString(), number});
        table.Post();
    } catch (const DbfError&) {
        // Cancel drops the unposted record, and the grid is reloaded at its current row before the
        // error goes on to the caller.
        table.Cancel();
        dataSource->Reload(dataSource->CurrentRow());
        throw;
    }
    dataSource->Reload(row);
}

void TfReference::sbdelClick()
{
    // An empty table has nothing to delete.
    if (table.RecordCount() == 0)
        return;
    int row = dataSource->CurrentRow();
    try {
        table.Delete();
        table.Pack();
    } catch (const DbfError&) {
        // Deleting is silent: a failure leaves the table as far as it got.
    }
    dataSource->Reload(row);
}

void TfReference::dbgtypeKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        pick(kind.enterFailure);
}

void TfReference::dbgtypeMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        pick(kind.mouseFailure);
}

void TfReference::pick(int failureEntry)
{
    if (role != SelectRole || !table.IsOpen() || table.RecordCount() == 0)
        return;
    try {
        QString id = QString::fromStdString(table.ReadText("ID"));
        int number = table.ReadInt(kind.numberField);
        // Both values are read before either is stored, so a failed read leaves selectedNumber as
        // it was.
        selectedId = id;
        selectedNumber = number;
    } catch (const DbfError&) {
        selectedId.clear();
        ShowMessageDialog(Lang(failureEntry));
    }
    // The dialog closes after a failed pick too, answering an empty ID.
    close();
}

// Whatever closes the dialog closes its table first.
void TfReference::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfReference::FormClose()
{
    table.Close();
}
