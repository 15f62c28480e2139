/*
 * Turns frequent progress calls into few repaints. The first show_progress() on a hidden panel
 * runs start(), which resets the cancel flag and both shown values; -1 there means nothing is
 * drawn yet in that mode, so the next call sets the bar's range. The button only raises a flag,
 * which the running command has to poll.
 */
#include "app/progress_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kScale = 1000;   // the bar counts in tenths of a percent
// The count is redrawn only now and then: a label repaint per entry would
// cost more than the entry.
constexpr qint64 kCountStep = 50;
}  // namespace

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progress_panel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(6);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("progress_count"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress_bar"));
    bar_->setFixedWidth(200);
    bar_->setMaximumHeight(16);
    bar_->setFormat(QStringLiteral("%p%"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("progress_cancel"));
    cancel_->setMaximumHeight(18);
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->setAutoDefault(false);
    layout->addWidget(count_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_requested_ = true;
        cancel_->setEnabled(false);
    });
    hide();
}

void ProgressPanel::start() {
    cancel_requested_ = false;
    cancel_->setEnabled(true);
    shown_permille_ = -1;
    shown_count_ = -1;
    show();
}

void ProgressPanel::show_progress(qint64 done, qint64 total) {
    // isHidden() rather than !isVisible(): a panel merely covered by a hidden parent must not
    // restart, as start() would drop a cancel request.
    if (isHidden()) start();
    if (total > 0) {
        // 1 of 3 gives 1000 / 3 = 333, drawn as 33%; the clamp holds the bar at its end when done
        // exceeds total.
        const qint64 permille = std::clamp<qint64>(done * kScale / total, 0, kScale);
        if (permille == shown_permille_) return;
        if (shown_permille_ < 0) {
            count_->hide();
            bar_->setRange(0, kScale);
        }
        shown_permille_ = permille;
        bar_->setValue(static_cast<int>(permille));
        return;
    }
    // After 100 was drawn, 149 is skipped and 150 is drawn; a count that has not grown is redrawn
    // at once.
    if (shown_count_ >= 0 && done - shown_count_ < kCountStep && done > shown_count_) return;
    if (shown_count_ < 0) {
        bar_->setRange(0, 0);  // a moving bar: the end is not known
        count_->show();
    }
    shown_count_ = done;
    count_->setText(QStringLiteral("Записей: %1").arg(done));
}

void ProgressPanel::finish() {
    hide();
    cancel_requested_ = false;
    shown_permille_ = -1;
    shown_count_ = -1;
}
