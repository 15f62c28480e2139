#pragma once

#include "base/import_summary.h"
#include "base/report_kind.h"
#include "base/user_services.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>


// The user services and the state of the window's parts the commands switch:
// the menu lock, the report view and the person chooser. Whoever has no such
// parts (the command-line tool, a test, a benchmark) overrides none of them:
// the window calls then do nothing, and the chooser's key is kept here.
class WindowServices : public UserServices {
public:
    // Menu lock of the reports: "Файл", "Выгрузить", "Выход", "Настройки".
    virtual void enable_menus(bool on) { Q_UNUSED(on); }
    // The import disables the whole main window while it runs.
    virtual void enable_window(bool on) { Q_UNUSED(on); }

    // Report view `redt1`.
    virtual void show_report_view(bool visible) { Q_UNUSED(visible); }
    // Chooser panel `pnl1`: shown or hidden; when shown, the search field gets the focus.
    virtual void show_chooser(bool visible) { Q_UNUSED(visible); }
    // The chooser is about to open for `kind`; the window lays the panel out
    // for it.
    virtual void setup_chooser(ReportKind kind) { Q_UNUSED(kind); }
    // The lookup list `dblkcbb1`: its key value (a person number; the list
    // shows that person's name, or nothing when no person has the number).
    virtual void set_chooser_key(qint32 person_no) { chooser_key_ = person_no; }
    virtual qint32 chooser_key() const { return chooser_key_; }
    // No person is chosen (a search matched nobody): the list shows an empty
    // text. Where there is no list, the key value simply becomes 0.
    virtual void clear_chooser_key() { set_chooser_key(0); }
    // Tells the view that the sorted person list behind `dblkcbb1` was rebuilt.
    virtual void chooser_list_changed() {}

    // The end of a successful import. A window shows it in one box and
    // returns true; false (no window) lets the import say it in messages.
    virtual bool show_import_result(const ImportSummary& summary) {
        Q_UNUSED(summary);
        return false;
    }

private:
    qint32 chooser_key_ = 0;
};
