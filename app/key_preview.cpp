/*
 * Filters the application's events, so the handler sees a key press before the focused control
 * does.
 */
#include "app/key_preview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A dialog is its own window(), so its keys fail this test even when its parent is window_.
    if (widget->window() != window_ || !window_->isEnabled()) return false;
    return handler_(static_cast<QKeyEvent*>(event));
}
