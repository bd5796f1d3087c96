#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal dialog: schedule it before the call that shows the dialog.
// It polls until a modal widget other than the one active now is shown, then runs
// `action` on it. Dialogs nest (a message over an entry dialog), so the one active
// when scheduling is never taken for the new one.
inline void OnNextModal(std::function<void(QWidget*)> action)
{
    QWidget* before = QApplication::activeModalWidget();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            action(modal);
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}
