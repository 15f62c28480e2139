/*
 * Builds the settings dialog from two static tables, one of group boxes and one of check boxes,
 * and carries values between the boxes and the shared `Options`. A table row names its option by a
 * pointer to member, so opening the dialog and "Сохранить" run the same index loop in opposite
 * directions. Both loops need boxes_ to match the table row for row, which build() ensures when
 * the constructor calls it once. Showing or activating the dialog disables the main window, and
 * hiding it enables that window again.
 */
#include "app/tform2.h"

#include "app/key_preview.h"
#include "app/ui_fonts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

// A row's position is also its index in boxes_, and its `group` is an index into kGroups, so a new
// row needs a group from 0 to 3 and space in that group box. Rows step by 16: the last one of
// group 1 starts at 136 and ends at 153, inside a box 161 high.
const std::vector<SettingsBox>& settings_boxes() {
    static const std::vector<SettingsBox> boxes = {
        {"chk3", 0, 8, 24, 193, "Сквозная", nullptr, &Options::nado_skvoz},
        {"chk8", 0, 8, 40, 273, "Кодовая (для восходящей росписи)", nullptr, &Options::nado_kod},
        {"chk11", 0, 8, 56, 273, "Нумерация поколений", nullptr, &Options::nado_kol},
        {"chk2", 1, 8, 24, 209, "Место жительства", nullptr, &Options::nado_m_zh},
        {"CheckBox1", 1, 8, 40, 281, "ФИО родителей (восх. роспись)", nullptr,
         &Options::nado_parents},
        {"chk4", 1, 8, 56, 209, "Информация о детях", nullptr, &Options::nado_deti},
        {"chk1", 1, 8, 72, 209, "Занятие", "Показывать основное занятие", &Options::nado_occu},
        {"chk9", 1, 8, 88, 209, "Примечания", nullptr, &Options::nado_prim},
        {"chk12", 1, 8, 104, 273, "Включить супругов (в нисх.  росписи)", nullptr,
         &Options::nado_supr},
        {"chk10", 1, 8, 120, 209, "Исключить персоны без ФИО",
         "Исключаются персоны с неизвестными ФИО (только для  полного списка)",
         &Options::nado_pust},
        {"chk13", 1, 8, 136, 281, "Не повторять ветви предков и потомков", nullptr,
         &Options::nado_povtor},
        {"chk5", 2, 8, 24, 273, "Открыть роспись внешней программой", nullptr,
         &Options::nado_vnesh},
        {"chk7", 2, 8, 40, 265, "Выгружать для wiki-проектов", nullptr, &Options::nado_wiki},
        {"chk6", 2, 8, 56, 257, "Сортировка полной росписи по ФИО", nullptr, &Options::nado_sort},
        {"chk14", 3, 8, 24, 273, "Все события", nullptr, &Options::nado_sobyt},
        {"chk15", 3, 8, 40, 273, "Браки", nullptr, &Options::nado_brak},
        {"chk16", 3, 8, 56, 273, "Источники", nullptr, &Options::nado_istoch},
        {"chk17", 3, 8, 72, 273, "Указатель имён", nullptr, &Options::nado_ukaz},
        {"chk18", 3, 8, 88, 273, "Указатель мест", nullptr, &Options::nado_mesta},
        {"chk19", 3, 8, 104, 273, "Скрывать живущих", nullptr, &Options::nado_zhiv},
        {"chk20", 3, 8, 120, 273, "Книжное оформление", nullptr, &Options::nado_kniga},
    };
    return boxes;
}

namespace {

// "Что выводить" is one row taller than at first (its last box came
// later); everything below moves down by that row.
constexpr int kRow = 16;

// "Подробности" came last, below everything else: the dialog grows by it.
constexpr int kDetails = 145;

struct GroupPlace {
    const char* name;
    const char* caption;
    QRect rect;
};

// The order must follow the group numbers in settings_boxes(), because build() looks groups up by
// index. Neighbouring frames share one pixel row: the first spans 16 to 97 and the second starts
// at 96.
const GroupPlace kGroups[] = {
    {"grp2", "Нумерация", QRect(8, 16, 297, 81)},
    {"grp3", "Что выводить", QRect(8, 96, 297, 145 + kRow)},
    {"grp4", "Как выводить", QRect(8, 240 + kRow, 297, 81)},
    {"grp5", "Подробности", QRect(8, 320 + kRow, 297, kDetails)},
};

// A caption wider than its box (with a substitute font) may grow to the edge
// of its group box rather than be cut off.
int box_width(const QCheckBox* box, int given, int room) {
    // The given width is the lower bound even when `room` is smaller. With 281 given and 285 of
    // room, a caption needing 300 gets 285 and one needing 200 keeps 281.
    return std::max(given, std::min(box->sizeHint().width(), room));
}

}  // namespace

TForm2::TForm2(Options& options, QWidget* main_window)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      options_(options),
      main_window_(main_window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Настройки"));
    // Set before build(), since the check boxes inherit this font and box_width() measures their
    // captions with it.
    setFont(ui_font(13));
    setFixedSize(316, 366 + kRow + kDetails);
    setModal(true);
    build();
    new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

void TForm2::build() {
    auto* grp1 = new QGroupBox(this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(0, 0, 313, 329 + kRow + kDetails);
    std::vector<QGroupBox*> groups;
    for (const GroupPlace& g : kGroups) {
        auto* group = new QGroupBox(QString::fromUtf8(g.caption), grp1);
        group->setObjectName(QString::fromLatin1(g.name));
        group->setGeometry(g.rect);
        groups.push_back(group);
    }
    Button1 = new QPushButton(QStringLiteral("Сохранить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 336 + kRow + kDetails, 81, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(224, 336 + kRow + kDetails, 83, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    // The tab chain runs from "Сохранить" to "Отмена" and then through the check boxes in table
    // order.
    QWidget* previous = Button2;
    setTabOrder(Button1, Button2);
    for (const SettingsBox& b : settings_boxes()) {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), groups[b.group]);
        box->setObjectName(QString::fromLatin1(b.name));
        // The 4 pixels keep a widened box off the group's right edge: 297 - 8 - 4 leaves room for
        // 285.
        box->setGeometry(b.x, b.y, box_width(box, b.width, groups[b.group]->width() - b.x - 4), 17);
        if (b.hint) box->setToolTip(QString::fromUtf8(b.hint));
        setTabOrder(previous, box);
        previous = box;
        boxes_.push_back(box);
    }
}

// Finds a box by its exact object name; an unknown name gives nullptr, so callers have to check.
QCheckBox* TForm2::box(const char* name) const {
    for (QCheckBox* b : boxes_)
        if (b->objectName() == QLatin1String(name)) return b;
    return nullptr;
}

void TForm2::open_settings() {
    const auto& table = settings_boxes();
    // Refilled on each opening, because the boxes live as long as the dialog and would otherwise
    // still show ticks left by a cancelled one.
    for (size_t i = 0; i < table.size(); ++i) boxes_[i]->setChecked(options_.*(table[i].option));
    Button1->setFocus();
    exec();
}

void TForm2::Button1Click() {
    const auto& table = settings_boxes();
    // Options change only here, all together and before accept() ends the exec() in
    // open_settings(), so its caller already sees the new values.
    for (size_t i = 0; i < table.size(); ++i) options_.*(table[i].option) = boxes_[i]->isChecked();
    accept();
}

void TForm2::Button2Click() { reject(); }

// Reached from both showEvent() and event(), so it may run several times per opening; repeating it
// changes nothing. A null main window is accepted.
void TForm2::FormActivate() {
    if (main_window_) main_window_->setEnabled(false);
}

void TForm2::FormClose() {
    if (main_window_) main_window_->setEnabled(true);
}

// Esc (key code 27) closes without copying, whatever the modifiers and the focus.
bool TForm2::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    reject();
    return true;
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Every way of closing the dialog hides it; the main window comes back then.
void TForm2::hideEvent(QHideEvent* event) {
    FormClose();
    QDialog::hideEvent(event);
}

bool TForm2::event(QEvent* event) {
    // Disables the main window again if something enabled it while the dialog was open; the event
    // still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}
