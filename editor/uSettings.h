#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The options dialog: the optimizer folder and class, and how the report is laid out
// and opened. It changes the settings in memory only.
class TfSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfSettings(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* eDRAVIKPath;
    QToolButton* sbSelectPath;
    QLabel* lOptClass;
    QSpinBox* seOptClass;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QSpinBox* seColumns;
    QCheckBox* cbAutoOpenHTML;
    QLabel* Label3;
    QLineEdit* eBPath;
    QToolButton* sbSelectPath2;
    QPushButton* bOK;
    QPushButton* bCancel;

    void bOKClick();
    void bCancelClick();
    void sbSelectPathClick();
    void sbSelectPath2Click();
};

// Shows the options dialog filled from the settings; OK stores them.
void ShowOptionsDialog();
