/*
 * The cutting-mode reference dialog, built on the shared reference base and bound to the globals
 * that hold the role, the selected ID and the cut width. It adds an edit button that changes the
 * current record through the identifier-and-number prompt. The two entry functions set the role
 * first, then build a temporary dialog and run it.
 */
#include "uType.h"
#include "application.h"
#include "language.h"
#include "uStrInt.h"

#include <QToolButton>

int ModeReferenceRole = 0;
QString SelectedModeId;
int SelectedCutWidth = 0;
Tftype* ftype = nullptr;

namespace
{
const ReferenceKind CuttingModes = {"types.dbf", CuttingModeNumberField, 116, 163, 164, 117, 118, 119, 0};
}

Tftype::Tftype(QWidget* parent) : TfReference(CuttingModes, ModeReferenceRole, SelectedModeId, SelectedCutWidth, parent)
{
    setObjectName("ftype");
    dataSource->setObjectName("dstype");
    sbedit = speedButton("sbedit", 24, 24, RedPicture::DoubleBar);
    // Moves the delete button to x 48, after the added edit button.
    sbdel->move(48, 0);
    ConnectHandler(sbedit, &QToolButton::clicked, this, &Tftype::sbeditClick);
    ftype = this;
}

Tftype::~Tftype()
{
    ftype = nullptr;
}

void Tftype::sbeditClick()
{
    // With no records there is nothing to edit.
    if (table.RecordCount() == 0)
        return;
    QString id = QString::fromStdString(table.ReadText("ID"));
    int cutWidth = table.ReadInt(CuttingModeNumberField);
    QString answer = EditStringAndNumber(id, Lang(120), cutWidth);
    // An empty answer (Cancel, blank ID or invalid number) leaves the record untouched.
    if (answer.isEmpty())
        return;
    table.Edit();
    // The table goes into edit mode first, so postRecord rewrites the current row with the new ID
    // and the number from PromptNumber.
    postRecord(answer, PromptNumber, dataSource->CurrentRow());
}

void EditCuttingModes()
{
    // The role is set before the dialog is built, because the constructor receives
    // ModeReferenceRole.
    ModeReferenceRole = 2;
    Tftype().Run(QString());
}

QString SelectCuttingMode(const QString& currentId)
{
    ModeReferenceRole = 1;
    return Tftype().Run(currentId);
}
