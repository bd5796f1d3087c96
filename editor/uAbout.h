#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The about box of the Help menu.
class TfAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    QPushButton* bOK;
    QPlainTextEdit* memo;
};

void ShowAboutDialog();
