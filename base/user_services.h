#pragma once

#include <QString>
#include <QtGlobal>

// What the core may ask of the user, whoever shows it: the main window, the
// command-line tool or a test. Every call happens on the one thread that runs
// the program.
class UserServices {
public:
    virtual ~UserServices() = default;

    // Status line: shows `text` at once (texts begin with a blank by convention).
    virtual void set_status(const QString& text) = 0;
    // Message box with one OK button; returns when the user has closed it.
    virtual void show_message(const QString& text) = 0;
    // Error box for a failed command; returns when closed.
    virtual void show_error(const QString& text) = 0;
    // Yes/No question; true only for an explicit "Yes".
    virtual bool ask_yes_no(const QString& text) = 0;
    // Lets pending window events run. May be coalesced by the implementation.
    virtual void process_messages() = 0;
    // Progress of a long command, shown beside the status text: `done` of
    // `total` (the share of a file read or of persons written), or a running
    // count when `total` is 0. Called often: implementations keep it cheap.
    // It goes when the command ends.
    virtual void show_progress(qint64 done, qint64 total) {
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    // True once the user has asked to cancel the running command ("Отмена").
    // Commands ask where stopping leaves nothing half done, and then throw
    // Cancelled.
    virtual bool cancel_requested() { return false; }
    // Opens a file with the program the desktop associates with its type.
    // Failures are silent, as the shell's request is.
    virtual void open_with_associated_program(const QString& path) = 0;
};
