#include "session/form1_unit.h"

#include "base/command_guard.h"
#include "session/chooser_search.h"
#include "base/errors.h"
#include "base/file_calls.h"
#include "base/safe_file.h"
#include "session/version.h"
#include "reports/all_persons.h"
#include "reports/detail_phrases.h"
#include "reports/registers/registers.h"
#include "reports/surname_lists.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/messages.h"
#include "store/fact_queries.h"
#include "store/life_dates.h"
#include "store/register_queries.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <utility>

namespace {

// A report as the window shows it: the report view instead of the chooser
// from its start and, with `lock`, the menus locked until the command ends,
// however it ends. The reports themselves never touch the window.
class ReportOnScreen {
public:
    ReportOnScreen(WindowServices& ui, bool lock) : ui_(ui), lock_(lock) {
        if (lock_) ui_.enable_menus(false);
        ui_.show_report_view(true);
        ui_.show_chooser(false);
    }
    ~ReportOnScreen() {
        if (!lock_) return;
        try {
            ui_.enable_menus(true);
        } catch (...) {
        }
    }
    ReportOnScreen(const ReportOnScreen&) = delete;
    ReportOnScreen& operator=(const ReportOnScreen&) = delete;

private:
    WindowServices& ui_;
    bool lock_;
};

QString in_folder(const QString& dir, const char* name) {
    return QDir(dir).filePath(QString::fromLatin1(name));
}

struct ChooserSetup {
    ReportKind kind;
    const char* prompt;
    bool opens_surnames;
};

constexpr ChooserSetup kChoosers[] = {
    {ReportKind::Ascending, " Выберите для кого строить роспись!", false},
    {ReportKind::Descending, " Выберите для кого строить роспись!", false},
    {ReportKind::AscendingSurnames, " Выберите для чьей восходящей росписи формировать список фамилий!", true},
    {ReportKind::DescendingSurnames, " Выберите для чьей нисходящей росписи формировать список фамилий!", true},
};

// Import and clearing would rewrite every table: refused at once when the
// database was opened read-only.
void refuse_when_read_only(Database& db, const char* what) {
    if (!db.is_open() || !db.read_only()) return;
    throw DatabaseError(QStringLiteral("База «%1» доступна только для чтения: %2")
                            .arg(QDir::toNativeSeparators(db.path()), QString::fromUtf8(what)));
}

}  // namespace

Form1Unit::Form1Unit(WindowServices& services, QString folder)
    : ui_(services),
      program_dir_(std::move(folder)),
      about_line_(QString::fromUtf8(kAboutLine)),
      reports_{ui_, options_, dm_, document_, about_line_, report_path(), report_kind_, person_count_, nullptr},
      imports_{ui_, options_, dm_, [this] { document_.clear_document(); }, about_line_, busy_,
               person_count_, ged_source_, last_individual_number_, import_encoding_, import_notice_} {
    options_.ged_path = program_dir_;
}

QString Form1Unit::database_path() const { return in_folder(program_dir_, "Gedcom.mdb"); }
QString Form1Unit::ini_path() const { return in_folder(program_dir_, "Morvesk.ini"); }
QString Form1Unit::report_path() const { return in_folder(program_dir_, "out.rtf"); }
QString Form1Unit::help_path() const { return in_folder(program_dir_, "Tavrelin.rtf"); }

void Form1Unit::load_settings() {
    // Only the temporary files of the program's own files go: a file of the
    // user's in the folder is never taken for one.
    remove_leftover_temporaries(report_path());
    remove_leftover_temporaries(ini_path());
    settings_problems_.clear();
    options_ = load_options(ini_path(), program_dir_, &settings_problems_);
    // A device or a pipe in place of Morvesk.ini is neither read nor replaced.
    const file_calls::FileState ini = file_calls::file_state(ini_path());
    if (ini.exists && !ini.regular && !QFileInfo(ini_path()).isDir())
        settings_problems_.append(file_write_failed(ini_path(), kNotRegularFile));
    if (!settings_problems_.isEmpty()) ui_.set_status(u' ' + settings_problems_.join(u' '));
}

bool Form1Unit::save_settings(QString* error) { return save_options(options_, ini_path(), error); }

void Form1Unit::connect_database() {
    dm_.con1.open_existing(database_path());
    seen_ = dm_.con1.stamp();
}

bool Form1Unit::notice_outside_change() {
    if (busy_ || !dm_.con1.is_open()) return false;
    Database::Stamp now;
    try {
        now = dm_.con1.stamp();
    } catch (const TarvengaError&) {
        return false;   // a locked or vanished file: the next command says so
    }
    // SQLite counts the commits of other connections only; the serial tells a
    // reopened connection, whose counts start anew.
    const bool changed = now.connection == seen_.connection && now.data_version != seen_.data_version;
    seen_ = now;
    if (changed && report_kind_ != ReportKind::None && dm_.tbl1.is_open() && dm_.tbl1.sorted_by_fio()) {
        try {
            reload_chooser();
        } catch (const TarvengaError&) {
            // The window asks outside any command: a failure to reload has
            // nobody to go to. The chooser's button then fails and says why.
            ui_.clear_chooser_key();
            choose_again_ = true;
        }
    }
    return changed;
}

// The chooser's list as the database now holds it. The person chosen stays
// chosen only while the same number still has the same name: a register must
// never be written for whoever now happens to hold the number.
void Form1Unit::reload_chooser() {
    const qint32 key = ui_.chooser_key();
    QString name_before;
    bool had_before = false;
    for (const RowRef& r : dm_.tbl1.rows())
        if (r.n == key) name_before = r.fio, had_before = true;
    dm_.tbl1.close();
    dm_.tbl1.open();
    dm_.tbl1.sort_by_fio(true);
    if (dm_.tbl2.is_open()) dm_.tbl2.close(), dm_.tbl2.open();
    if (dm_.tbl3.is_open()) dm_.tbl3.close(), dm_.tbl3.open();
    ui_.chooser_list_changed();
    bool same = false;
    for (const RowRef& r : dm_.tbl1.rows())
        if (r.n == key) same = had_before && r.fio == name_before;
    if (same) {
        dm_.tbl1.locate_exact(QStringLiteral("N"), key);
        return;
    }
    dm_.tbl1.first();
    if (key == 0) return;
    ui_.clear_chooser_key();
    choose_again_ = true;
}

void Form1Unit::create_database() {
    dm_.con1.create_new(database_path());
    dm_.con1.close();
}

std::optional<qint64> Form1Unit::stored_person_count() {
    if (!dm_.con1.is_open()) return std::nullopt;
    return dm_.con1.row_count(QStringLiteral("Persons"));
}

QString Form1Unit::old_database_notice() {
    const Options& o = options_;
    if (!(o.nado_sobyt || o.nado_brak || o.nado_istoch) || !dm_.con1.is_open()) return {};
    if (fact_queries::available(dm_.con1) || dm_.con1.row_count(QStringLiteral("Persons")) == 0) return {};
    return detail_phrases::kOldDatabase;
}

void Form1Unit::close_tables() {
    dm_.tbl1.close();
    dm_.tbl2.close();
    dm_.tbl3.close();
}

std::unique_ptr<PragmaScope> Form1Unit::database_at_rest() {
    if (!database_open()) return nullptr;
    try {
        return memory_map_released(dm_.con1);
    } catch (const std::exception&) {
        return nullptr;  // only memory is at stake: the save goes on with the map
    }
}

void Form1Unit::reopen_database() {
    const CommandGuard busy = keep_busy(busy_);
    ui_.show_chooser(false);
    dm_.close_all();
    dm_.con1.close();
    connect_database();
    ui_.set_status(about_line_);
}

// Clearing runs as one transaction: either all three tables are emptied or,
// when the database refuses, none is touched.
void Form1Unit::clear_database() {
    const CommandGuard busy = keep_busy(busy_);
    refuse_when_read_only(dm_.con1, "очистка невозможна.");
    if (!ui_.ask_yes_no(QStringLiteral("Вы действительно хотите удалить все данные?"))) return;
    ui_.show_chooser(false);
    dm_.close_all();
    {
        Transaction transaction(dm_.con1);
        dm_.delete_all_rows();
        transaction.commit();
    }
    document_.clear_document();
}

bool Form1Unit::open_chooser(ReportKind kind) {
    const CommandGuard busy = keep_busy(busy_);
    const ChooserSetup* setup = nullptr;
    for (const ChooserSetup& s : kChoosers)
        if (s.kind == kind) setup = &s;
    if (!setup) return false;
    ui_.set_status(QString::fromUtf8(setup->prompt));
    ui_.setup_chooser(kind);
    report_kind_ = kind;
    choose_again_ = false;
    dm_.tbl1.open();
    dm_.tbl2.open();
    if (setup->opens_surnames) dm_.tbl3.open();
    if (dm_.tbl1.record_count() == 0) {
        ui_.show_message(QStringLiteral("В базе нет персон."));
        return false;
    }
    dm_.tbl1.sort_by_fio(true);
    ui_.chooser_list_changed();
    chooser_miss_.clear();
    ui_.set_chooser_key(options_.persona1);
    if (!dm_.tbl1.locate_exact(QStringLiteral("N"), options_.persona1)) dm_.tbl1.first();
    person_count_ = 0;
    ui_.show_report_view(false);
    document_.clear_document();
    ui_.show_chooser(true);
    return true;
}

void Form1Unit::search_person(const QString& text) {
    if (text.isEmpty() || !dm_.tbl1.is_open()) return;
    TableDataset& persons = dm_.tbl1;
    bool found = false;
    if (const auto n = typed_person_number(text)) found = persons.locate_exact(QStringLiteral("N"), *n);
    if (!found && persons.sorted_by_fio()) {
        // The rows are in name order: the first that begins with the text.
        const std::vector<RowRef>& rows = persons.rows();
        for (const RowRef& r : rows)
            if (!r.fio_null && name_begins_with(r.fio, text)) {
                found = persons.locate_rowid(r.rowid);
                break;
            }
    } else if (!found) {
        found = persons.locate_prefix_ci(QStringLiteral("FIO"), text);
    }
    if (!found) {
        chooser_miss_ = text;
        ui_.clear_chooser_key();
        return;
    }
    chooser_miss_.clear();
    ui_.set_chooser_key(persons.field(QStringLiteral("N")).toInt());
}

QString Form1Unit::chooser_line_of(const RowRef& r) {
    // Read straight from the table: the dataset's current row stays where the
    // chooser put it. The list asks while it paints, where a failure has nobody
    // to go to: the line is then shown without dates.
    LifeDates dates;
    try {
        if (dm_.con1.is_open()) dates = life_dates_of_row(dm_.con1, r.rowid);
    } catch (const std::exception&) {
        dates = LifeDates{};
    }
    return chooser_line(r.fio, dates.birth, dates.death, r.n);
}

void Form1Unit::build_chosen_report() {
    notice_outside_change();
    if (std::exchange(choose_again_, false) && ui_.chooser_key() == 0) {
        ui_.show_message(QStringLiteral("База данных изменена другой программой: список персон обновлён. "
                                        "Выберите персону заново."));
        return;
    }
    const CommandGuard busy = keep_busy(busy_);
    if (!chooser_miss_.isEmpty()) {
        ui_.show_message(QStringLiteral("Нет персоны, чьё имя начинается с «%1».").arg(chooser_miss_));
        return;
    }
    run_register(report_kind_, ui_.chooser_key());
}

void Form1Unit::build_register(ReportKind kind, qint32 main_person) {
    const CommandGuard busy = keep_busy(busy_);
    report_kind_ = kind;
    person_count_ = 0;
    document_.clear_document();
    run_register(kind, main_person);
}

// A register whose main person is there is shown from its start; one whose
// main person is not there fails before the window changes (the chooser
// stays open for another choice).
void Form1Unit::run_register(ReportKind kind, qint32 main_person) {
    std::optional<ReportOnScreen> shown;
    if (dm_.con1.is_open() && register_queries::person_exists(dm_.con1, main_person)) shown.emplace(ui_, true);
    Registers(reports_).run(kind, main_person);
}

void Form1Unit::import_gedcom(const QString& file_path, EncodingChoice encoding) {
    refuse_when_read_only(dm_.con1, "импорт невозможен.");
    // However the import fails, the idle status line comes back.
    const CommandGuard idle(CommandGuard::OnFailure, [this](bool) { ui_.set_status(about_line_); });
    // A directory, device or pipe is refused before the window changes.
    GedcomInput::check_regular_file(file_path);
    ImportOutcome outcome;
    {
        // While the file is read the report and the chooser are put aside and
        // the window is disabled; it is enabled again however the import ends.
        ui_.show_report_view(false);
        ui_.show_chooser(false);
        ui_.enable_window(false);
        const CommandGuard enable(CommandGuard::Always, [this](bool) { ui_.enable_window(true); });
        outcome = run_import(imports_, file_path, encoding);
    }
    // The window shows the result in one box; elsewhere it is said in messages.
    if (!ui_.show_import_result(outcome.summary)) {
        ui_.show_message(gedcom_text::import_done());
        for (const QString& warning : outcome.warnings) ui_.show_message(warning);
    }
    ui_.set_status(about_line_);
}

void Form1Unit::all_persons() {
    const CommandGuard busy = keep_busy(busy_);
    // A database without persons is only told so; the window stays as it was.
    std::optional<ReportOnScreen> shown;
    if (stored_person_count().value_or(0) > 0) shown.emplace(ui_, true);
    write_all_persons(reports_);
}

void Form1Unit::surnames_all_main() {
    const ReportOnScreen shown(ui_, false);
    list_surnames_main(reports_);
}

void Form1Unit::surnames_all_with_maiden() {
    const ReportOnScreen shown(ui_, false);
    list_surnames_with_maiden(reports_);
}
