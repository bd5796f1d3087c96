#pragma once

#include "form.h"

class QLabel;
class QPushButton;
class QTimer;

// The wait dialog shown while the optimizer works: it polls once a second for the
// optimizer's result file and closes one tick after the file first appears. Cancel ends
// only the waiting; the run that shows it then ends the optimizer.
class TfOptWait : public Form
{
    Q_OBJECT
public:
    explicit TfOptWait(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* bCancel;
    QTimer* tmain;
    QTimer* tsecond;

private:
    void bCancelClick();
    void tmainTimer();
    void tsecondTimer();
};

// The file whose appearance ends the wait.
extern QString AwaitedResultPath;
// Set once a poll has seen the awaited file.
extern bool ResultSeen;
// The dialog while it is shown, otherwise null.
extern TfOptWait* fOptWait;

// Shows the wait dialog until it closes: true when the file at `path` was seen, false
// when the operator cancelled before that. There is no time limit.
bool WaitForOptimizer(const QString& path);
