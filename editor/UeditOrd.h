#pragma once

#include "entrydialog.h"

// The order entry dialog: length, quantity, user info, rack and cell.
class TfEditOrd : public TfEntryDialog
{
    Q_OBJECT
public:
    explicit TfEditOrd();

    LimitedEdit* eRack;
    LimitedEdit* eCell;

protected:
    void bOKClick() override;
};

// Values passed between the caller and the dialog.
extern int OrderEntryMode; // 1 edits the given row; anything else adds
extern bool OrderEntryFastInput;
extern int OrderEntryLength;
extern int OrderEntryQuantity;
extern QString OrderEntryInfo;
extern QString OrderEntryRack;
extern QString OrderEntryCell;
extern int OrderEntryAccepted;

// The dialog while it is shown, else null.
extern TfEditOrd* fEditOrd;

// Shows the dialog for the exchange values; 0 for Cancel or the close box, 1 for OK,
// 2 for OK with "Fast input" ticked. After 1 or 2 the value variables hold the entry.
int EditOrderDialog();
