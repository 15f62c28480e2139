/*
 * Builds the search field, person list, build button and check box at fixed positions, and turns
 * their Qt signals into the panel's own. Rows go to the model and the key to show is turned into a
 * row there; a pick travels back from the combo box through list_index_changed, which asks the
 * model for the person number. Setters that change the list or the box block that control's
 * signals first, so a program change does not come back as a user action.
 */
#include "app/chooser_panel.h"

#include "app/chooser_model.h"
#include "app/ui_fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>

ChooserPanel::ChooserPanel(QWidget* parent, std::function<QString(const RowRef&)> line_text)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnl1"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFont(ui_font(13));
    setGeometry(0, 0, 345, 153);

    auto* search_label = new QLabel(QStringLiteral("Поиск основной персоны:"), this);
    search_label->setObjectName(QStringLiteral("lbledt1_label"));
    search_label->setGeometry(8, 8, 329, 16);
    lbledt1 = new QLineEdit(this);
    lbledt1->setObjectName(QStringLiteral("lbledt1"));
    lbledt1->setGeometry(8, 24, 329, 21);
    search_label->setBuddy(lbledt1);

    auto* lbl1 = new QLabel(QStringLiteral("Выбор основной персоны:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->move(8, 48);
    lbl1->adjustSize();

    chooser_model_ = new ChooserModel(this);
    chooser_model_->set_line_text(std::move(line_text));
    dblkcbb1 = new QComboBox(this);
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    dblkcbb1->setGeometry(8, 64, 329, 24);
    // Never measure a million names: the size is fixed and every row is alike.
    dblkcbb1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblkcbb1->setMaxVisibleItems(10);
    // A drop-down of ten rows, not a popup as tall as the screen (some styles
    // ignore the row count otherwise).
    dblkcbb1->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (auto* list = qobject_cast<QListView*>(dblkcbb1->view())) list->setUniformItemSizes(true);
    dblkcbb1->setModel(chooser_model_);

    btn1 = new QPushButton(QStringLiteral("Сформировать"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(8, 96, 329, 25);
    btn1->setDefault(true);
    chk1 = new QCheckBox(QStringLiteral("Выводить также девичьи фамилии"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(8, 128, 273, 17);

    setTabOrder(lbledt1, dblkcbb1);
    setTabOrder(dblkcbb1, btn1);
    setTabOrder(btn1, chk1);
    connect(lbledt1, &QLineEdit::textChanged, this, &ChooserPanel::search_changed);
    connect(dblkcbb1, &QComboBox::currentIndexChanged, this, &ChooserPanel::list_index_changed);
    connect(btn1, &QPushButton::clicked, this, &ChooserPanel::build_requested);
    connect(chk1, &QCheckBox::toggled, this, &ChooserPanel::maiden_toggled);
    // The panel starts hidden and appears when open() is called.
    hide();
}

void ChooserPanel::setup(ReportKind kind) {
    const bool surname_list = kind == ReportKind::AscendingSurnames || kind == ReportKind::DescendingSurnames;
    // The check box spans y 128 to 145, so it needs the height of 153; the button ends at 121, so
    // 129 is enough without the box.
    resize(345, surname_list ? 153 : 129);
    chk1->setVisible(kind == ReportKind::AscendingSurnames);
}

void ChooserPanel::open() {
    show();
    raise();
    lbledt1->setFocus(Qt::OtherFocusReason);
    lbledt1->selectAll();
}

void ChooserPanel::show_rows(const std::vector<RowRef>* rows) {
    // Resetting the model can move the combo box's current index. The blocker silences only what
    // the combo box emits; the model's own reset signals still reach it, so the list is refreshed.
    const QSignalBlocker quiet(dblkcbb1);
    chooser_model_->show_rows(rows);
}

void ChooserPanel::show_key(qint32 person_no, qint64 hint) {
    const QSignalBlocker quiet(dblkcbb1);
    // An unknown person gives row -1, which clears the selection.
    dblkcbb1->setCurrentIndex(chooser_model_->row_of(person_no, hint));
}

void ChooserPanel::show_nobody() {
    const QSignalBlocker quiet(dblkcbb1);
    dblkcbb1->setCurrentIndex(-1);
}

void ChooserPanel::set_maiden(bool checked) {
    const QSignalBlocker quiet(chk1);
    chk1->setChecked(checked);
}

// Goes through click(), so a disabled button stays without effect and build_requested is emitted
// as for a real press.
void ChooserPanel::press_build() { btn1->click(); }

void ChooserPanel::list_index_changed(int row) {
    // Row -1 means that the selection was cleared, which is not a pick.
    if (row < 0) return;
    emit person_picked(chooser_model_->person_at(row));
}
