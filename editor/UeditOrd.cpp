/*
 * Order entry dialog on the shared entry dialog, with the fourth and fifth edits relabelled as
 * rack and cell, plus the globals that carry a row to and from its caller. EditOrderDialog shows
 * the stored row when OrderEntryMode is 1, or an empty row otherwise. It points fEditOrd at the
 * dialog only while it runs.
 */
#include "UeditOrd.h"
#include "editorfiles.h"

#include <QLabel>

int OrderEntryMode = 0;
bool OrderEntryFastInput = false;
int OrderEntryLength = 0;
int OrderEntryQuantity = 0;
QString OrderEntryInfo;
QString OrderEntryRack;
QString OrderEntryCell;
int OrderEntryAccepted = 0;
TfEditOrd* fEditOrd = nullptr;

TfEditOrd::TfEditOrd() : TfEntryDialog(266, 80, "eRack", "eCell", OrderEntryAccepted)
{
    setObjectName("fEditOrd");
    Label4->setText("Rack:");
    Label5->setText("Cell:");
    eRack = fourthEdit;
    eCell = fifthEdit;
}

void TfEditOrd::bOKClick()
{
    const int length = ParseUnsignedInt(eLength->text());
    const int quantity = ParseUnsignedInt(eCount->text());
    // Only length and quantity are checked; rack, cell and info are free text, trimmed on the way
    // out.
    if (!NumbersValid({length, quantity}))
        return;
    OrderEntryLength = length;
    OrderEntryQuantity = quantity;
    OrderEntryInfo = TrimText(eAddInfo->text());
    OrderEntryRack = TrimText(eRack->text());
    OrderEntryCell = TrimText(eCell->text());
    AcceptEntry();
}

int EditOrderDialog()
{
    TfEditOrd dialog;
    fEditOrd = &dialog;
    dialog.SetCaptions({146, 147, 148, 149, 151, 155, 156, 152});
    if (OrderEntryMode == 1)
        dialog.ShowRow({QString::number(OrderEntryLength), QString::number(OrderEntryQuantity),
                        TrimText(OrderEntryInfo), TrimText(OrderEntryRack), TrimText(OrderEntryCell)});
    else
        dialog.ShowEmptyRow("", OrderEntryFastInput);
    const int result = dialog.Run();
    fEditOrd = nullptr;
    return result;
}
