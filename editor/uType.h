#pragma once

#include "uReference.h"

// The cutting-mode reference: types.dbf with its ID and cut width.
class Tftype : public TfReference
{
    Q_OBJECT
public:
    explicit Tftype(QWidget* parent = nullptr);
    ~Tftype() override;

    QToolButton* sbedit;

private:
    void sbeditClick();
};

// 1 = select mode, 2 = manage mode; set by the operation that opens the dialog.
extern int ModeReferenceRole;
// The ID taken in select mode; empty when nothing was taken.
extern QString SelectedModeId;
// The cut width taken with the ID; never reset.
extern int SelectedCutWidth;
// The dialog while it exists.
extern Tftype* ftype;

// Shows the cutting modes to add, change and delete them.
void EditCuttingModes();
// Shows the cutting modes positioned on `currentId`; answers the chosen ID, empty when
// none was chosen. When not empty, SelectedCutWidth holds the chosen cut width.
QString SelectCuttingMode(const QString& currentId);
