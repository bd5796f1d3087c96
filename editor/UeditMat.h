#pragma once

#include "entrydialog.h"

// The stock-bar entry dialog: length, quantity, user info, left and right butt-end.
class TfEditMat : public TfEntryDialog
{
    Q_OBJECT
public:
    explicit TfEditMat();

    LimitedEdit* eLB;
    LimitedEdit* eRB;

protected:
    void bOKClick() override;
};

// Values passed between the caller and the dialog.
extern int StockEntryMode; // 1 edits the given row; anything else adds
extern bool StockEntryFastInput;
extern int StockEntryLength;
extern int StockEntryQuantity;
extern QString StockEntryInfo;
extern int StockEntryLeft;
extern int StockEntryRight;
extern int StockEntryAccepted;

// The dialog while it is shown, else null.
extern TfEditMat* fEditMat;

// Shows the dialog for the exchange values; 0 for Cancel or the close box, 1 for OK,
// 2 for OK with "Fast input" ticked. After 1 or 2 the value variables hold the entry.
int EditStockBarDialog();
