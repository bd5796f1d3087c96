#pragma once

#include "form.h"

class QPlainTextEdit;
class QPushButton;

// The about box of the Help menu.
class TfAbout : public Form
{
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    QPushButton* bOK;
    QPlainTextEdit* memo;
};

void ShowAboutDialog();
