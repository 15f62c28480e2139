#pragma once

#include <QString>
#include <functional>

class Form1Unit;

// Runs the window's commands one at a time. A command that starts while
// another one runs (through events processed inside the first) is ignored.
// A failure of the command is shown in an error box after the window has been
// put back at rest; a command the user cancelled is put back at rest the same
// way, and its message (what was kept) is shown in a message box. A request to close the window that arrives while a command
// runs is remembered and carried out once the command has finished, so the
// tables are never closed under a running report or import.
class CommandRunner {
public:
    struct Hooks {
        std::function<void()> enable_window;                // after every command
        std::function<void()> to_rest;                      // after a failure: menus on, idle status
        std::function<void(const QString&)> show_error;     // error box
        std::function<void(const QString&)> show_message;   // what a cancelled command kept
        std::function<void()> close_window;                 // the deferred close
    };

    CommandRunner(Form1Unit& unit, Hooks hooks);

    // Runs `command` unless another one runs; false when it was ignored.
    bool run(const std::function<void()>& command);
    // True while a command of this runner, or any command of the unit, runs.
    bool running() const;

    // Called by the window's close request: true when the close may go on
    // now, false when it was deferred until the running command ends.
    bool allow_close();
    bool close_pending() const { return close_pending_; }

private:
    void finish();
    Form1Unit& unit_;
    Hooks hooks_;
    bool running_ = false;
    bool close_pending_ = false;
};
