#pragma once

#include "application.h"

#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Closes every error box soon after it shows and keeps its text, so that a test can
// click handlers that refuse.
class ErrorBoxCloser
{
public:
    ErrorBoxCloser()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<ErrorBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->bOK->click();
            }
        });
        poll.start(5);
    }

    // The texts of the boxes closed so far, in order.
    QStringList shown;

private:
    QTimer poll;
};
