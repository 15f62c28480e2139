#pragma once

#include "base/report_kind.h"
#include "store/table_dataset.h"

#include <QFrame>
#include <functional>
#include <vector>

class ChooserModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The person chooser `pnl1` over the main window's client area: the search
// field `lbledt1`, the lookup list `dblkcbb1` of every person in Russian
// order, the button `btn1` that builds the report and, for the ascending
// surname list, the maiden-name box `chk1`.
//
// The panel knows nothing of the database or the commands: the window hands
// it the rows and the key to show, and hears back through the signals. Only
// a user's own change is signalled: what the program sets (the rows, the
// shown key, the box from the options) is never echoed back.
class ChooserPanel : public QFrame {
    Q_OBJECT
public:
    // `line_text` gives the text of a list row.
    ChooserPanel(QWidget* parent, std::function<QString(const RowRef&)> line_text);

    // Lays the panel out for `kind`: the surname lists' panel is taller, and
    // only the ascending one offers the maiden-name box.
    void setup(ReportKind kind);
    // Shows the panel over its siblings with the search field focused and
    // its whole text selected, so that typing replaces the last search.
    void open();
    // Lists `rows` (nullptr: nobody); the vector must stay alive while shown.
    void show_rows(const std::vector<RowRef>* rows);
    // Shows the person `person_no` in the list (`hint`: the row tried first),
    // or an empty text when the list does not hold them.
    void show_key(qint32 person_no, qint64 hint = -1);
    // Shows nobody in the list.
    void show_nobody();
    // Sets the maiden-name box without signalling it.
    void set_maiden(bool checked);
    // Presses the build button, as Enter in the panel does.
    void press_build();

signals:
    // The text of the search field changed (typed or cleared by the user).
    void search_changed(const QString& text);
    // The user picked the person `person_no` in the list.
    void person_picked(qint32 person_no);
    // The build button was pressed.
    void build_requested();
    // The user ticked or cleared the maiden-name box.
    void maiden_toggled(bool checked);

private:
    void list_index_changed(int row);

    // Controls, named as the rest of the program knows them.
    QLineEdit* lbledt1 = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    ChooserModel* chooser_model_ = nullptr;
    QPushButton* btn1 = nullptr;
    QCheckBox* chk1 = nullptr;
};
