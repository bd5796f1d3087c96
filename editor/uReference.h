#pragma once

#include "dbgrid.h"
#include "reftables.h"

#include "form.h"
#include <QString>

class QToolButton;

// The small pictures of the reference dialogs' buttons, white on red.
enum class RedPicture { Plus, DoubleBar, Minus };

// What tells the two reference tables apart: the file, its number field, the language
// entries the dialog shows and the number a new record starts with.
struct ReferenceKind {
    const char* fileName;
    const char* numberField;
    int caption;
    int idTitle;
    int numberTitle;
    int enterFailure;
    int mouseFailure;
    int addPrompt;
    int addNumber;
};

// The dialog the cutting-mode and the material-type references share: the table in a
// data-aware grid, with add and delete buttons in manage mode (role 2) and picking by
// Enter or left mouse button in select mode (role 1).
class TfReference : public Form
{
    Q_OBJECT
public:
    // `role`, `selectedId` and `selectedNumber` are the unit variables of the dialog's unit.
    TfReference(const ReferenceKind& kind, int& role, QString& selectedId, int& selectedNumber,
                QWidget* parent = nullptr);

    // Opens the table, shows the dialog modally and answers the selected ID (select mode).
    QString Run(const QString& currentId);

    QToolButton* sbadd;
    QToolButton* sbdel;
    DbGrid* dbgtype;
    DbTableModel* dataSource;
    DbfTable table;

protected:
    // A button in the top row, without caption or hint.
    QToolButton* speedButton(const char* name, int left, int width, RedPicture picture);
    // Stores the record being appended or edited. A failure drops it and leaves the
    // table as it was, then goes on to the error report.
    void postRecord(const QString& id, int number, int row);
    void done(int result) override;

private:
    void openTable(const QString& currentId);
    void sbaddClick();
    void sbdelClick();
    void dbgtypeKeyDown(int key);
    void dbgtypeMouseUp(Qt::MouseButton button);
    void pick(int failureEntry);
    void FormClose();

    const ReferenceKind& kind;
    int& role;
    QString& selectedId;
    int& selectedNumber;
};
