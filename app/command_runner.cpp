/*
 * Runs one command at a time, turns whatever it throws into a text, and then calls the hooks in a
 * fixed order: the window is enabled, put at rest after a failure or cancellation, the box is
 * shown, and last comes a deferred close.
 */
#include "app/command_runner.h"

#include "base/errors.h"
#include "session/form1_unit.h"

#include <exception>
#include <new>

CommandRunner::CommandRunner(Form1Unit& unit, Hooks hooks) : unit_(unit), hooks_(std::move(hooks)) {}

bool CommandRunner::running() const { return running_ || unit_.busy(); }

bool CommandRunner::run(const std::function<void()>& command) {
    if (running()) return false;
    running_ = true;
    QString failure;
    QString cancelled;
    // std::bad_alloc derives from std::exception, so its handler has to stand before the general
    // one.
    try {
        command();
    } catch (const Cancelled& e) {
        cancelled = e.message();
    } catch (const TarvengaError& e) {
        failure = e.message();
    } catch (const std::bad_alloc&) {
        failure = out_of_memory(QStringLiteral("выполнения команды"));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Непредвиденная ошибка.");
    }
    running_ = false;
    if (hooks_.enable_window) hooks_.enable_window();
    if (!failure.isEmpty() || !cancelled.isEmpty()) {
        if (hooks_.to_rest) hooks_.to_rest();
        if (!failure.isEmpty() && hooks_.show_error) hooks_.show_error(failure);
        if (!cancelled.isEmpty() && hooks_.show_message) hooks_.show_message(cancelled);
    }
    finish();
    // True means that the command was run, even if it failed or was cancelled.
    return true;
}

// Only this runner's own flag decides about closing: a unit left marked busy
// by a failed command must not keep the window open for ever.
void CommandRunner::finish() {
    if (!close_pending_ || running_) return;
    // Cleared before the hook runs, so one deferred request leads to one close.
    close_pending_ = false;
    if (hooks_.close_window) hooks_.close_window();
}

bool CommandRunner::allow_close() {
    if (!running_) return true;
    close_pending_ = true;
    return false;
}
