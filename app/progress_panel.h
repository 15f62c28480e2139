#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a long command at the right of the status line: a bar
// with the share done (or a moving bar and a running count), and the button
// "Отмена" that asks the command to stop. Hidden while no command runs.
class ProgressPanel : public QWidget {
public:
    explicit ProgressPanel(QWidget* parent = nullptr);

    // Shows `done` of `total`, or the count `done` when `total` is 0. Cheap:
    // the bar changes only when its tenth of a percent does.
    void show_progress(qint64 done, qint64 total);
    // Hides the panel and forgets a cancel request (the command has ended).
    void finish();
    bool cancel_requested() const { return cancel_requested_; }

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    void start();
    QProgressBar* bar_;
    QLabel* count_;
    QPushButton* cancel_;
    bool cancel_requested_ = false;
    qint64 shown_permille_ = -1;
    qint64 shown_count_ = -1;
};
