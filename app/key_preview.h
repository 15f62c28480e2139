#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Lets a window see every key press meant for any of its controls before the
// control does. Installed on the application, it hands each key press whose
// target lies in `window` to `handler`; a handler that returns true consumes
// the key. Key presses in other windows (dialogs, drop-down lists) pass by.
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent*)>;
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handler handler_;
};
