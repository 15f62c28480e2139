#pragma once

#include <exception>
#include <functional>
#include <utility>

// Puts things back at rest when a command's scope ends: always, or only when
// the scope is left by an exception. `to_rest` is told whether the command
// failed. It runs at most once and never throws out of the guard: it may run
// while another exception unwinds, so anything it throws is swallowed.
class CommandGuard {
public:
    enum When { Always, OnFailure };

    CommandGuard(When when, std::function<void(bool failed)> to_rest)
        : when_(when), to_rest_(std::move(to_rest)), exceptions_(std::uncaught_exceptions()) {}
    ~CommandGuard() {
        const bool failed = std::uncaught_exceptions() > exceptions_;
        if (!to_rest_ || (when_ == OnFailure && !failed)) return;
        try {
            to_rest_(failed);
        } catch (...) {
        }
    }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    // The command has put things at rest itself; the guard does nothing more.
    void dismiss() { to_rest_ = nullptr; }

private:
    When when_;
    std::function<void(bool)> to_rest_;
    int exceptions_;
};

// Sets `flag` for the length of a command and gives it back its value at the
// end, also when the command throws.
inline CommandGuard keep_busy(bool& flag) {
    const bool was = flag;
    flag = true;
    return CommandGuard(CommandGuard::Always, [&flag, was](bool) { flag = was; });
}
