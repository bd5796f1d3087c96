#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The value of the text, trimmed of codes 0 to 32, when it is one or more decimal
// digits whose value fits a signed 32-bit integer; -1 otherwise.
int ParseUnsignedInt(const QString& text);

// An edit that refuses typing beyond `limit` characters, while a longer text set by
// the program is shown whole (and can only be shortened until it fits).
class LimitedEdit : public QLineEdit
{
    Q_OBJECT
public:
    LimitedEdit(int limit, QWidget* parent);
    void ShowText(const QString& text);

private:
    int limit;
};

// The layout both entry dialogs share: five labelled edits in the group box `gb1`,
// the "Fast input" box `cbFI` and the buttons `bOK` and `bCancel`. Enter in an edit
// moves to the next edit; in the fifth it presses OK. Escape does nothing.
class TfEntryDialog : public QDialog
{
    Q_OBJECT
public:
    QGroupBox* gb1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    LimitedEdit* eLength;
    LimitedEdit* eCount;
    LimitedEdit* eAddInfo;
    QCheckBox* cbFI;
    QPushButton* bOK;
    QPushButton* bCancel;

    // Language entries of the caption, gb1, Label1 to Label5 and cbFI.
    void SetCaptions(const std::array<int, 8>& entries);
    // Add mode: "0", "0", empty, then `sideDefault` twice; cbFI shown, ticked as preset.
    void ShowEmptyRow(const QString& sideDefault, bool fastInput);
    // Edit mode: the row's five texts in tab order; cbFI hidden and clear.
    void ShowRow(const QStringList& texts);
    // Clears the accepted flag, shows the dialog modally and answers 0 without a
    // successful OK, 1 after OK, 2 after OK with cbFI ticked.
    int Run();

protected:
    // `accepted` is the unit's accepted flag: 1 once OK has stored valid values.
    TfEntryDialog(int width, int labelWidth, const QString& fourthName, const QString& fifthName, int& accepted);

    virtual void bOKClick() = 0;
    void bCancelClick();
    // Sets the accepted flag and closes; called by OK once the values are stored.
    void AcceptEntry();
    // Shows entry 107 when any of the values is -1.
    static bool NumbersValid(std::initializer_list<int> values);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    LimitedEdit* fourthEdit;
    LimitedEdit* fifthEdit;

private:
    int& accepted;
    QList<LimitedEdit*> edits;
    void EnterPressed(int index);
};
