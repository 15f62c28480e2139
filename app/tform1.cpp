#include "app/tform1.h"

#include "app/chooser_model.h"
#include "app/desktop_open.h"
#include "app/dialogs.h"
#include "app/key_preview.h"
#include "app/progress_panel.h"
#include "app/report_view.h"
#include "app/start_page.h"
#include "app/tform2.h"
#include "app/ui_fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pending window messages are let through at most this often.
constexpr qint64 kEventsEveryMs = 50;

}  // namespace

TForm1::TForm1(const QString& program_dir) {
    unit_ = std::make_unique<Form1Unit>(*this, program_dir.isEmpty() ? QDir::currentPath()
                                                                     : program_dir);
    CommandRunner::Hooks hooks;
    hooks.enable_window = [this] {
        redt1->flush();
        progress_->finish();
        setEnabled(true);
        enable_window(true);
        update_start_page();
    };
    hooks.to_rest = [this] {
        enable_menus(true);
        set_status(unit_->about_line());
    };
    hooks.show_error = [this](const QString& text) { show_error(text); };
    hooks.show_message = [this](const QString& text) { show_message(text); };
    hooks.close_window = [this] { QTimer::singleShot(0, this, &QWidget::close); };
    runner_ = std::make_unique<CommandRunner>(*unit_, std::move(hooks));

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Тарвенга"));
    setFont(ui_font(11));
    setMinimumSize(600, 400);
    create_menu();
    create_status_line();
    create_client_area();
    new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });

    // FormCreate: the idle status line, then the options of the settings file.
    set_status(unit_->about_line());
    run([this] { unit_->load_settings(); });
    apply_stored_place();
}

TForm1::~TForm1() {
    if (redt1) redt1->attach(nullptr);
}

void TForm1::create_menu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Menus and the status line keep the desktop's own font, as native ones do;
    // the window's small dialog font is for its controls.
    bar->setFont(QApplication::font(bar));
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*slot)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    auto submenu = [](auto* owner, const char* name, const QString& caption) {
        QMenu* menu = owner->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    N1 = submenu(bar, "N1", QStringLiteral("Файл"));
    item(N1, "N6", QStringLiteral("Очистить базу"), &TForm1::N6Click);
    item(N1, "N7", QStringLiteral("Импорт из GEDCOM"), &TForm1::N7Click);
    item(N1, "mniReopen", QStringLiteral("Открыть базу заново"), &TForm1::mniReopenClick);
    save_as_ = item(N1, "save_as", QStringLiteral("Сохранить как…"), &TForm1::save_as_click);
    save_as_->setEnabled(false);
    N2 = submenu(bar, "N2", QStringLiteral("Выгрузить"));
    item(N2, "N3", QStringLiteral("Описание всех персон"), &TForm1::N3Click);
    item(N2, "N4", QStringLiteral("Восходящая роспись"), &TForm1::N4Click);
    item(N2, "N8", QStringLiteral("Нисходящая роспись"), &TForm1::N8Click);
    QMenu* mniN8 = submenu(N2, "mniN8", QStringLiteral("Список фамилий"));
    QMenu* mniN9 = submenu(mniN8, "mniN9", QStringLiteral("Всех персон"));
    item(mniN9, "mniN11", QStringLiteral("Все (с девичьими)"), &TForm1::mniN11Click);
    item(mniN9, "mniN12", QStringLiteral("Основные"), &TForm1::mniN12Click);
    item(mniN8, "mniN10", QStringLiteral("Восходящей росписи"), &TForm1::mniN10Click);
    item(mniN8, "N9", QStringLiteral("Нисходящей росписи"), &TForm1::N9Click);
    // "Настройки", "?" and "Выход" are commands on the menu bar itself.
    auto bar_command = [this, bar](const char* name, const QString& caption, void (TForm1::*slot)()) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    N14 = bar_command("N14", QStringLiteral("Настройки"), &TForm1::N14Click);
    N10 = bar_command("N10", QStringLiteral("?"), &TForm1::N10Click);
    N5 = bar_command("N5", QStringLiteral("Выход"), &TForm1::N5Click);
}

void TForm1::create_status_line() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFont(QApplication::font(bar));
    bar->setFixedHeight(19);
    progress_ = new ProgressPanel(bar);
    bar->addPermanentWidget(progress_);
}

void TForm1::create_client_area() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    redt1 = new ReportView(client);
    redt1->attach(&unit_->document());
    redt1->hide();
    layout->addWidget(redt1);
    start_page_ = new StartPage(client);
    layout->addWidget(start_page_);
    setCentralWidget(client);
    create_chooser_panel(client);
}

void TForm1::create_chooser_panel(QWidget* parent) {
    pnl1 = new QFrame(parent);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnl1->setFont(ui_font(13));
    pnl1->setGeometry(0, 0, 345, 153);

    auto* search_label = new QLabel(QStringLiteral("Поиск основной персоны:"), pnl1);
    search_label->setObjectName(QStringLiteral("lbledt1_label"));
    search_label->setGeometry(8, 8, 329, 16);
    lbledt1 = new QLineEdit(pnl1);
    lbledt1->setObjectName(QStringLiteral("lbledt1"));
    lbledt1->setGeometry(8, 24, 329, 21);
    search_label->setBuddy(lbledt1);

    auto* lbl1 = new QLabel(QStringLiteral("Выбор основной персоны:"), pnl1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->move(8, 48);
    lbl1->adjustSize();

    chooser_model_ = new ChooserModel(this);
    chooser_model_->set_line_text([this](const RowRef& r) { return unit_->chooser_line_of(r); });
    dblkcbb1 = new QComboBox(pnl1);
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

    btn1 = new QPushButton(QStringLiteral("Сформировать"), pnl1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(8, 96, 329, 25);
    btn1->setDefault(true);
    chk1 = new QCheckBox(QStringLiteral("Выводить также девичьи фамилии"), pnl1);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(8, 128, 273, 17);

    setTabOrder(lbledt1, dblkcbb1);
    setTabOrder(dblkcbb1, btn1);
    setTabOrder(btn1, chk1);
    connect(lbledt1, &QLineEdit::textChanged, this, &TForm1::lbledt1Change);
    connect(dblkcbb1, &QComboBox::currentIndexChanged, this, &TForm1::chooser_index_changed);
    connect(btn1, &QPushButton::clicked, this, &TForm1::btn1Click);
    connect(chk1, &QCheckBox::toggled, this, &TForm1::chk1Click);
    pnl1->hide();
}

// --- commands ---

void TForm1::run(const std::function<void()>& command) {
    if (!runner_->running()) unit_->notice_outside_change();
    runner_->run(command);
}

void TForm1::N6Click() {
    run([this] { unit_->clear_database(); });
}

void TForm1::N7Click() {
    run([this] {
        EncodingChoice encoding = EncodingChoice::Auto;
        const QString path = dialogs::open_gedcom_file(this, unit_->options().ged_path,
                                                       QStringLiteral("GED (*.ged)"), &encoding);
        if (!path.isEmpty() && confirm_replace(path)) unit_->import_gedcom(path, encoding);
    });
}

void TForm1::mniReopenClick() {
    run([this] { unit_->reopen_database(); });
}

void TForm1::N3Click() {
    run([this] { unit_->all_persons(); });
}
void TForm1::N4Click() {
    run([this] {
        remember_view_for_chooser();
        unit_->open_chooser(ReportKind::Ascending);
    });
}
void TForm1::N8Click() {
    run([this] {
        remember_view_for_chooser();
        unit_->open_chooser(ReportKind::Descending);
    });
}
void TForm1::mniN10Click() {
    run([this] {
        remember_view_for_chooser();
        unit_->open_chooser(ReportKind::AscendingSurnames);
    });
}
void TForm1::N9Click() {
    run([this] {
        remember_view_for_chooser();
        unit_->open_chooser(ReportKind::DescendingSurnames);
    });
}
void TForm1::mniN11Click() {
    run([this] { unit_->surnames_all_with_maiden(); });
}
void TForm1::mniN12Click() {
    run([this] { unit_->surnames_all_main(); });
}

void TForm1::N14Click() {
    run([this] {
        std::unique_ptr<TForm2> own;
        TForm2* dialog = form2_;
        if (!dialog) dialog = (own = std::make_unique<TForm2>(unit_->options(), this)).get();
        dialog->open_settings();
    });
}

// A missing help document, or no program for it, is said in a message.
void TForm1::N10Click() { open_with_associated_program(unit_->help_path()); }

void TForm1::N5Click() { close(); }

void TForm1::lbledt1Change(const QString& text) {
    run([this, text] { unit_->search_person(text); });
}

void TForm1::chk1Click(bool checked) { unit_->options().nado_dev = checked; }

void TForm1::btn1Click() {
    run([this] { unit_->build_chosen_report(); });
}

// --- life cycle ---

void TForm1::FormActivate() {
    if (!first_activation_) return;
    // Cleared first, so that a failed connection is not retried by later activations.
    first_activation_ = false;
    // A settings value not understood stays on the status line until the next command.
    if (unit_->settings_problems().isEmpty()) set_status(unit_->about_line());
    run([this] {
        offer_new_database();
        unit_->connect_database();
    });
    chk1->setChecked(unit_->options().nado_dev);
}

bool TForm1::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        if (!runner_->running()) unit_->notice_outside_change();
        break;
    case QEvent::StatusTip:
        // Menu entries have no status tips; hovering them must not wipe the status line.
        return true;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!first_activation_) return;
    if (QScreen* s = screen(); s && !place_restored_)
        move(s->availableGeometry().center() - rect().center());
    // Where the desktop never activates the window, its first showing counts instead.
    QTimer::singleShot(0, this, &TForm1::FormActivate);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!runner_->allow_close()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    QString reason;
    if (!unit_->save_settings(&reason)) {
        show_error(reason);
    } else if (!store_place(&reason)) {
        show_error(reason);
    }
    unit_->dm().tbl1.close();
    unit_->dm().tbl2.close();
}

// Esc closes the chooser when it is shown and otherwise the window, as
// "Выход" does, whatever the modifiers and the focus. Enter anywhere in the
// shown chooser panel presses its default button.
bool TForm1::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (pnl1->isVisible() && !runner_->running())
            escape_chooser();
        else
            N5Click();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = QApplication::focusWidget();
    if (enter && pnl1->isVisible() && focus && pnl1->isAncestorOf(focus)) {
        btn1->click();
        return true;
    }
    return false;
}

// --- window services ---

void TForm1::set_status(const QString& text) { statusBar()->showMessage(text); }

QString TForm1::status_text() const { return statusBar()->currentMessage(); }

void TForm1::show_message(const QString& text) { dialogs::message(this, text); }

void TForm1::show_error(const QString& text) { dialogs::error(this, text); }

// The core asks only before deleting data: "Нет" is the default answer.
bool TForm1::ask_yes_no(const QString& text) { return dialogs::question(this, text, false); }

void TForm1::process_messages() {
    if (since_events_.isValid() && since_events_.elapsed() < kEventsEveryMs) return;
    redt1->flush();
    QCoreApplication::processEvents();
    since_events_.start();
}

// The menu lock in its fixed order: "Файл", "Выгрузить", "Выход", "Настройки".
void TForm1::enable_menus(bool on) {
    N1->menuAction()->setEnabled(on);
    N2->menuAction()->setEnabled(on);
    N5->setEnabled(on);
    N14->setEnabled(on);
}

// The import takes all input but that of the progress panel's "Отмена".
void TForm1::enable_window(bool on) {
    menuBar()->setEnabled(on);
    centralWidget()->setEnabled(on);
}

void TForm1::show_progress(qint64 done, qint64 total) { progress_->show_progress(done, total); }

bool TForm1::cancel_requested() { return progress_->cancel_requested(); }

void TForm1::show_report_view(bool visible) {
    redt1->setVisible(visible);
    update_start_page();
}

void TForm1::show_chooser(bool visible) {
    if (!visible) {
        pnl1->hide();
        update_start_page();
        return;
    }
    if (unit_->dm().tbl1.is_open() && unit_->dm().tbl1.sorted_by_fio()) chooser_list_changed();
    pnl1->show();
    pnl1->raise();
    update_start_page();
    lbledt1->setFocus();
}

// The surname lists' chooser is taller; only the ascending one offers the
// maiden-name box.
void TForm1::setup_chooser(ReportKind kind) {
    const bool surname_list = kind == ReportKind::AscendingSurnames || kind == ReportKind::DescendingSurnames;
    pnl1->resize(345, surname_list ? 153 : 129);
    chk1->setVisible(kind == ReportKind::AscendingSurnames);
}

void TForm1::set_chooser_key(qint32 person_no) {
    WindowServices::set_chooser_key(person_no);
    show_key_in_list();
}

// The list shows nobody and the key names nobody: the unit refuses to build
// until a search matches or a person is picked.
void TForm1::clear_chooser_key() {
    WindowServices::set_chooser_key(0);
    setting_key_ = true;
    dblkcbb1->setCurrentIndex(-1);
    setting_key_ = false;
}

void TForm1::chooser_list_changed() {
    setting_key_ = true;
    chooser_model_->show_rows(&unit_->dm().tbl1.rows());
    setting_key_ = false;
    show_key_in_list();
}

// The list shows the person of the key, or an empty text when nobody has it;
// the key itself stays either way.
void TForm1::show_key_in_list() {
    const int row = chooser_model_->row_of(chooser_key(), unit_->dm().tbl1.position());
    setting_key_ = true;
    dblkcbb1->setCurrentIndex(row);
    setting_key_ = false;
}

void TForm1::chooser_index_changed(int row) {
    if (setting_key_ || row < 0) return;
    WindowServices::set_chooser_key(chooser_model_->person_at(row));
    unit_->clear_chooser_miss();
}

// A file that cannot be opened is named in a message with the reason; the
// report stays saved either way.
void TForm1::open_with_associated_program(const QString& path) {
    if (opener_ && QFileInfo(path).isFile()) {
        opener_(path);
        return;
    }
    const desktop_open::Result result = desktop_open::open_document(path);
    if (result != desktop_open::Result::opened) show_message(desktop_open::failure_text(path, result));
}
