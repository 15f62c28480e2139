#include "app/tform1.h"

#include "app/chooser_panel.h"
#include "app/desktop_open.h"
#include "app/dialogs.h"
#include "app/help_window.h"
#include "app/key_preview.h"
#include "app/progress_panel.h"
#include "app/report_view.h"
#include "app/start_page.h"
#include "app/tform2.h"
#include "app/ui_fonts.h"
#include "base/russian_plural.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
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
    // Every entry has a mnemonic, unique within its menu: Alt with the
    // underlined letter opens a menu of the bar, the letter alone picks an entry.
    N1 = submenu(bar, "N1", QStringLiteral("&Файл"));
    create_database_ = item(N1, "mniCreate", QStringLiteral("&Создать базу"), &TForm1::create_database_click);
    item(N1, "N6", QStringLiteral("&Очистить базу"), &TForm1::N6Click);
    item(N1, "N7", QStringLiteral("&Импорт из GEDCOM"), &TForm1::N7Click);
    item(N1, "mniReopen", QStringLiteral("Открыть базу &заново"), &TForm1::mniReopenClick);
    save_as_ = item(N1, "save_as", QStringLiteral("Сохранить &как…"), &TForm1::save_as_click);
    save_as_->setEnabled(false);
    N2 = submenu(bar, "N2", QStringLiteral("&Выгрузить"));
    item(N2, "N3", QStringLiteral("&Описание всех персон"), &TForm1::N3Click);
    item(N2, "N4", QStringLiteral("&Восходящая роспись"), &TForm1::N4Click);
    item(N2, "N8", QStringLiteral("&Нисходящая роспись"), &TForm1::N8Click);
    QMenu* mniN8 = submenu(N2, "mniN8", QStringLiteral("&Список фамилий"));
    QMenu* mniN9 = submenu(mniN8, "mniN9", QStringLiteral("Вс&ех персон"));
    item(mniN9, "mniN11", QStringLiteral("&Все (с девичьими)"), &TForm1::mniN11Click);
    item(mniN9, "mniN12", QStringLiteral("&Основные"), &TForm1::mniN12Click);
    item(mniN8, "mniN10", QStringLiteral("&Восходящей росписи"), &TForm1::mniN10Click);
    item(mniN8, "N9", QStringLiteral("&Нисходящей росписи"), &TForm1::N9Click);
    // "Настройки", "?" and "Выход" are commands on the menu bar itself.
    auto bar_command = [this, bar](const char* name, const QString& caption, void (TForm1::*slot)()) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    N14 = bar_command("N14", QStringLiteral("&Настройки"), &TForm1::N14Click);
    N10 = bar_command("N10", QStringLiteral("&?"), &TForm1::N10Click);
    N5 = bar_command("N5", QStringLiteral("Вы&ход"), &TForm1::N5Click);
    N10->setShortcut(QKeySequence::HelpContents);
    create_latin_shortcuts();
}

// Alt with a Cyrillic letter reaches the menus only under the Russian
// layout; under a Latin one the bar's three main entries answer to the first
// letter of their English names: Alt+F "Файл", Alt+V "Выгрузить", Alt+S
// "Настройки". Shortcuts of a disabled entry do nothing, as its mnemonic does.
void TForm1::create_latin_shortcuts() {
    auto open_menu = [this](QMenu* menu) {
        if (!menu->menuAction()->isEnabled() || !menuBar()->isEnabled()) return;
        menuBar()->setActiveAction(menu->menuAction());
    };
    auto* file = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    file->setObjectName(QStringLiteral("latin_N1"));
    connect(file, &QShortcut::activated, this, [this, open_menu] { open_menu(N1); });
    auto* reports = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this);
    reports->setObjectName(QStringLiteral("latin_N2"));
    connect(reports, &QShortcut::activated, this, [this, open_menu] { open_menu(N2); });
    auto* settings = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    settings->setObjectName(QStringLiteral("latin_N14"));
    connect(settings, &QShortcut::activated, this, [this] {
        if (N14->isEnabled() && menuBar()->isEnabled()) N14->trigger();
    });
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
    pnl1 = new ChooserPanel(parent, [this](const RowRef& r) { return unit_->chooser_line_of(r); });
    connect(pnl1, &ChooserPanel::search_changed, this, &TForm1::lbledt1Change);
    connect(pnl1, &ChooserPanel::person_picked, this, &TForm1::dblkcbb1Pick);
    connect(pnl1, &ChooserPanel::build_requested, this, &TForm1::btn1Click);
    connect(pnl1, &ChooserPanel::maiden_toggled, this, &TForm1::chk1Click);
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
                                                       dialogs::gedcom_filters(), &encoding);
        if (!path.isEmpty() && confirm_replace(path)) unit_->import_gedcom(path, encoding);
    });
}

void TForm1::mniReopenClick() {
    run([this] { unit_->reopen_database(); });
}

void TForm1::N3Click() {
    run([this] { unit_->all_persons(); });
}
// The four commands that build from a chosen person open the chooser for
// their report; the view shown before comes back on Esc.
void TForm1::open_chooser_for(ReportKind kind) {
    run([this, kind] {
        remember_view_for_chooser();
        unit_->open_chooser(kind);
    });
}
void TForm1::N4Click() { open_chooser_for(ReportKind::Ascending); }
void TForm1::N8Click() { open_chooser_for(ReportKind::Descending); }
void TForm1::mniN10Click() { open_chooser_for(ReportKind::AscendingSurnames); }
void TForm1::N9Click() { open_chooser_for(ReportKind::DescendingSurnames); }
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
        // The start page's notice of an old database follows the options.
        update_start_page();
    });
}

// The guide opens in the program's own help window, whatever programs the
// desktop has; from there the RTF document opens with its program (a missing
// document, or no program for it, is said in a message).
void TForm1::N10Click() {
    if (!help_) {
        help_ = new HelpWindow(
            this, [this] { open_with_associated_program(unit_->help_path()); },
            [this] { return QFileInfo(unit_->help_path()).isFile(); });
    }
    help_->open_help();
}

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
    pnl1->set_maiden(unit_->options().nado_dev);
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
    unit_->close_tables();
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
        pnl1->press_build();
        return true;
    }
    return false;
}

// --- window services ---

void TForm1::set_status(const QString& text) { statusBar()->showMessage(text); }

QString TForm1::status_text() const { return statusBar()->currentMessage(); }

void TForm1::show_message(const QString& text) { dialogs::message(this, window_wording(text)); }

void TForm1::show_error(const QString& text) { dialogs::error(this, window_wording(text)); }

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

// One box for the end of an import: the counts and the encoding in its text,
// the warnings behind "Подробности". The progress bar goes first, so that the
// box never stands over a bar stuck short of its end.
bool TForm1::show_import_result(const ImportSummary& summary) {
    progress_->finish();
    const QString text = QStringLiteral("Импорт завершён: %1, %2. Кодировка файла: %3.")
                             .arg(count_text(summary.persons, kPersonNoun),
                                  count_text(summary.families, kFamilyNoun), summary.encoding);
    dialogs::message(this, text, summary.warnings.join(QStringLiteral("\n\n")));
    return true;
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
    pnl1->open();
    update_start_page();
}

void TForm1::setup_chooser(ReportKind kind) { pnl1->setup(kind); }

void TForm1::set_chooser_key(qint32 person_no) {
    WindowServices::set_chooser_key(person_no);
    show_key_in_list();
}

// The list shows nobody and the key names nobody: the unit refuses to build
// until a search matches or a person is picked.
void TForm1::clear_chooser_key() {
    WindowServices::set_chooser_key(0);
    pnl1->show_nobody();
}

void TForm1::chooser_list_changed() {
    pnl1->show_rows(&unit_->dm().tbl1.rows());
    show_key_in_list();
}

// The list shows the person of the key, or an empty text when nobody has it;
// the key itself stays either way.
void TForm1::show_key_in_list() { pnl1->show_key(chooser_key(), unit_->dm().tbl1.position()); }

// A person picked in the list becomes the key.
void TForm1::dblkcbb1Pick(qint32 person_no) {
    WindowServices::set_chooser_key(person_no);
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
