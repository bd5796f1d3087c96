/*
 * Stock-bar entry dialog built on the shared entry dialog, with its fourth and fifth edits
 * relabelled as butt-ends, plus the globals through which a caller hands it a row and gets one
 * back. EditStockBarDialog fills the dialog from those globals when StockEntryMode is 1, runs it,
 * and clears fEditMat afterwards. bOKClick writes the globals only once all four numbers pass
 * NumbersValid.
 */
#include "UeditMat.h"
#include "editorfiles.h"

#include <QLabel>

int StockEntryMode = 0;
bool StockEntryFastInput = false;
int StockEntryLength = 0;
int StockEntryQuantity = 0;
QString StockEntryInfo;
int StockEntryLeft = 0;
int StockEntryRight = 0;
int StockEntryAccepted = 0;
TfEditMat* fEditMat = nullptr;

TfEditMat::TfEditMat() : TfEntryDialog(306, 120, "eLB", "eRB", StockEntryAccepted)
{
    setObjectName("fEditMat");
    Label4->setText("Left butt-end:");
    Label5->setText("Right butt-end:");
    eLB = fourthEdit;
    eRB = fifthEdit;
}

void TfEditMat::bOKClick()
{
    const int length = ParseUnsignedInt(eLength->text());
    const int quantity = ParseUnsignedInt(eCount->text());
    const int left = ParseUnsignedInt(eLB->text());
    const int right = ParseUnsignedInt(eRB->text());
    // On a failed check the dialog stays open and no global changes, so a partial entry never
    // reaches the caller.
    if (!NumbersValid({length, quantity, left, right}))
        return;
    StockEntryLength = length;
    StockEntryQuantity = quantity;
    StockEntryLeft = left;
    StockEntryRight = right;
    StockEntryInfo = TrimText(eAddInfo->text());
    AcceptEntry();
}

int EditStockBarDialog()
{
    TfEditMat dialog;
    fEditMat = &dialog;
    dialog.SetCaptions({108, 109, 110, 112, 113, 153, 154, 114});
    if (StockEntryMode == 1)
        dialog.ShowRow({QString::number(StockEntryLength), QString::number(StockEntryQuantity),
                        TrimText(StockEntryInfo), QString::number(StockEntryLeft), QString::number(StockEntryRight)});
    else
        dialog.ShowEmptyRow("0", StockEntryFastInput);
    const int result = dialog.Run();
    fEditMat = nullptr;
    return result;
}
