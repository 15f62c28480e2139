#pragma once

#include <QString>
#include <QtGlobal>

// What the core may ask of whoever shows it: the main window, the command-line
// tool or a test. Every call happens on the one thread that runs the program.
class WindowServices {
public:
    virtual ~WindowServices() = default;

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

    // Menu lock of the reports: "Файл", "Выгрузить", "Выход", "Настройки".
    virtual void enable_menus(bool on) = 0;
    // The import disables the whole main window while it runs.
    virtual void enable_window(bool on) = 0;

    // Report view `redt1`.
    virtual void show_report_view(bool visible) = 0;
    // Chooser panel `pnl1`: shown or hidden; when shown, the search field gets the focus.
    virtual void show_chooser(bool visible) = 0;
    // Chooser layout for one command: panel height and whether `chk1` is visible.
    virtual void setup_chooser(int panel_height, bool maiden_box_visible) = 0;
    // The lookup list `dblkcbb1`: its key value (a person number; the list
    // shows that person's name, or nothing when no person has the number).
    virtual void set_chooser_key(qint32 person_no) = 0;
    virtual qint32 chooser_key() const = 0;
    // No person is chosen (a search matched nobody): the list shows an empty
    // text. Where there is no list, the key value simply becomes 0.
    virtual void clear_chooser_key() { set_chooser_key(0); }
    // Tells the view that the sorted person list behind `dblkcbb1` was rebuilt.
    virtual void chooser_list_changed() {}

    // Opens a file with the program the desktop associates with its type.
    // Failures are silent, as the shell's request is.
    virtual void open_with_associated_program(const QString& path) = 0;
};
