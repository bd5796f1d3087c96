#pragma once

#include "form.h"

#include <shell.h>

class QLabel;
class QPushButton;
class QTimer;

// The wait dialog shown while the optimizer works: it polls once a second for the
// optimizer's result file and closes one tick after the file first appears, or at once
// when the optimizer it watches has ended without it. Cancel ends only the waiting; the
// run that shows it then ends the optimizer.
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
    // The optimizer whose end without a result ends the wait; none when null.
    const StartedProgram* watched = nullptr;

private:
    void bCancelClick();
    void tmainTimer();
    void tsecondTimer();
};

// The file whose appearance ends the wait.
extern QString AwaitedResultPath;
// Set once a poll has seen the awaited file.
extern bool ResultSeen;
// Set where a poll found the watched optimizer ended and the file not there.
extern bool OptimizerEnded;
// The dialog while it is shown, otherwise null.
extern TfOptWait* fOptWait;

enum class WaitEnd { ResultSeen, OptimizerEnded, Cancelled };

// Shows the wait dialog until it closes: ResultSeen when the file at `path` was seen;
// OptimizerEnded when `optimizer` had ended and the file was not there; Cancelled when the
// operator cancelled before either. There is no time limit.
WaitEnd WaitForOptimizer(const QString& path, const StartedProgram& optimizer);
