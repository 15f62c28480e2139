#include "reports/registers/registers.h"

#include "base/errors.h"
#include "reports/report_context.h"
#include "reports/person_entry.h"
#include "reports/phrases.h"
#include "reports/registers/register_phrases.h"
#include "reports/registers/register_rest.h"
#include "reports/report_frame.h"
#include "store/database.h"
#include "store/statements.h"

#include <algorithm>

namespace ph = register_phrases;

namespace {

// A register rewrites N2 all over Persons inside one transaction. With the
// connection's usual cache the changed pages soon outgrow it, and SQLite then
// writes them out and syncs its journal again and again, each page many times
// over. While the register runs the cache may grow to hold the whole file (up
// to a bound, so a huge file cannot take all memory); pages are only taken as
// they are needed, and the usual size comes back at the end.
class WideCache {
public:
    static constexpr qint64 kUsualKib = 65536;
    static constexpr qint64 kMaxKib = 524288;

    explicit WideCache(Database& db) : db_(db) {
        const qint64 file_kib = pragma_value("page_count") * pragma_value("page_size") / 1024;
        set_kib(std::clamp(file_kib + file_kib / 4, kUsualKib, kMaxKib));
    }
    ~WideCache() {
        try {
            if (db_.is_open()) set_kib(kUsualKib);
        } catch (...) {
        }
    }
    WideCache(const WideCache&) = delete;
    WideCache& operator=(const WideCache&) = delete;

private:
    qint64 pragma_value(const char* name) {
        auto stmt = db_.prepare(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return stmt->step() ? stmt->column_int64(0) : 0;
    }
    void set_kib(qint64 kib) { db_.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kib)); }

    Database& db_;
};

qint64 max_rowid(Database& db) {
    auto stmt = db.prepare(QStringLiteral("SELECT max(rowid) FROM Persons"));
    return stmt->step() && !stmt->column_is_null(0) ? stmt->column_int64(0) : -1;
}

}  // namespace

// The chooser leaves its key value even when no person has that number; a
// register for nobody would silently describe whichever row happened to be
// current, so it is refused before anything changes.
void Registers::check_main_person() {
    u_.dm.tbl1.open();
    u_.dm.tbl2.open();
    const qint32 key = u_.ui.chooser_key();
    if (!u_.dm.tbl1.locate_exact(QStringLiteral("N"), key))
        throw TarvengaError(ph::no_main_person(key));
}

// Opening steps shared by both registers, up to the main person's row being
// current. The codes start empty; store_codes() replaces an earlier
// register's codes with them inside the caller's transaction.
void Registers::open_register(const QString& title) {
    Tdm& dm = u_.dm;
    u_.ui.set_status(phrases::kWait);
    dm.tbl1.close();
    dm.tbl1.open();
    codes_ = RegisterCodes(dm.tbl1.record_count(), max_rowid(dm.con1));
    dm.tbl1.sort_by_fio(u_.options.nado_sort);
    u_.ui.enable_menus(false);
    u_.ui.show_report_view(true);
    u_.ui.show_chooser(false);
    u_.options.persona1 = u_.ui.chooser_key();
    dm.tbl1.locate_exact(QStringLiteral("N"), u_.options.persona1);
    u_.document.set_title(phrases::document_title(title, dm.tbl1.text_field(QStringLiteral("FIO"))));
    u_.generation_no = 1;
    if (u_.options.nado_wiki) report_frame::write_wiki_opening(u_, title);
    report_frame::write_generation_header(u_, 1);
}

// cur_gen := the main person alone, with a fresh trail of lines.
void Registers::start_walk(quint8 sex, qint64 link_no) {
    stopped_ = false;
    cycles_reported_.clear();
    u_.cur_gen.assign(1, gen_entry{u_.options.persona1, sex, link_no});
    cur_items_.assign(1, WalkItem{trail_.add_root(u_.options.persona1), RegisterNumber()});
    u_.next_gen.clear();
    next_items_.clear();
}

// Generation by generation until one collects nobody, or until the size
// check stops the walk, or until kMaxGenerations are written. Headers are
// written before it is known whether the generation holds anyone; the caller
// removes the last one (after the depth stop: the header of the generation
// not walked).
void Registers::walk(PerPerson per_person, bool headers) {
    for (;;) {
        u_.next_gen.clear();
        next_items_.clear();
        if (headers) report_frame::write_generation_header(u_, u_.generation_no);
        if (u_.generation_no > max_generations_) {
            report_too_deep();
            return;
        }
        const qint64 count = static_cast<qint64>(u_.cur_gen.size());
        for (u_.cur_index = 1; u_.cur_index <= count && !stopped_; ++u_.cur_index) {
            if (!headers) collection_step();
            (this->*per_person)(u_.cur_gen[static_cast<size_t>(u_.cur_index - 1)].person_no);
        }
        if (stopped_) return;
        u_.cur_gen.swap(u_.next_gen);
        cur_items_.swap(next_items_);
        ++u_.generation_no;
        if (u_.cur_gen.empty()) return;
    }
}

// The empty last generation's header goes (with nado_kol) unless the size
// check stopped the walk: then the document ends with the entries written so
// far and there is no empty header to remove.
void Registers::close_register() {
    if (u_.options.nado_kol && !stopped_) u_.document.delete_last_paragraph();
    report_frame::write_closing(u_);
}

// The frame both registers share: one transaction around the heading, the
// walk `body` writes and the closing; the codes are stored at the end and
// committed once out.rtf is saved. A failure puts the window back at rest.
void Registers::run_register(const QString& title, const std::function<void()>& body) {
    const CommandGuard rest = rest_on_failure(u_);
    check_main_person();
    WideCache cache(u_.dm.con1);
    Transaction transaction(u_.dm.con1);
    open_register(title);
    body();
    close_register();
    store_codes();
    finish_register(transaction);
}

void Registers::rospis() {
    run_register(phrases::kTitleAscending, [this] {
        u_.cur_code = QStringLiteral("1");
        start_walk(1, 0);
        write_ascending_entry();
        u_.generation_no = 2;
        walk(&Registers::poisk_roditeley, true);
    });
}

void Registers::niz_rospis() {
    run_register(phrases::kTitleDescending, [this] {
        u_.cur_code.clear();
        start_walk(1, 1);
        u_.walk_count = 0;
        start_links();
        load_links_when_due();
        entry().print_one_1();
        poisk_supr2(u_.options.persona1);
        u_.generation_no = 2;
        walk(&Registers::poisk_detey2, true);
    });
}

// Every N2 becomes this register's codes of the row, or NULL. Only N2
// changes, so the sorted list of names stays in use.
void Registers::store_codes() {
    const qint64 changes_before = u_.dm.con1.stamp().changes;
    codes_.store(u_.dm.con1);
    u_.dm.tbl1.note_changes_kept_rows(changes_before);
}

// After the walk: menus back on, tables closed, then the saved report is
// delivered. The codes are committed only once out.rtf is saved: a failed
// save leaves the database as it was before the register.
void Registers::finish_register(Transaction& transaction) {
    u_.ui.enable_menus(true);
    u_.dm.tbl1.close();
    u_.dm.tbl2.close();
    report_frame::deliver_report(u_, phrases::kRegisterDoneStatus, phrases::kRegisterDoneMessage,
                                 [&transaction] { transaction.commit(); });
}

// The entry of the current Persons row in the ascending register.
void Registers::write_ascending_entry() {
    if (u_.options.nado_parents)
        entry().print_one_2();
    else
        entry().print_one_1();
}

// The size check of both walks: true (after the message) when the generation
// being collected is full; the walk then stops.
bool Registers::generation_full(const QString& message) {
    if (static_cast<qint64>(u_.next_gen.size()) < limit_) return false;
    u_.ui.show_message(message);
    stopped_ = true;
    return true;
}

// Each person who closes a cycle is named once per run, however many lines
// lead to the cycle.
void Registers::report_cycle(qint32 person_no, bool ascending) {
    if (!cycles_reported_.insert(person_no).second) return;
    TableDataset& tbl1 = u_.dm.tbl1;
    const QString fio = tbl1.text_field(QStringLiteral("FIO"));
    const QString who = fio.isEmpty() ? ph::person_unnamed(person_no)
                                      : ph::person_named(fio, person_no);
    u_.ui.show_message(ascending ? ph::ascending_cycle(who) : ph::descending_cycle(who));
}

// The depth stop: named after the first person of the last generation
// written, from whom the walk would have gone on.
void Registers::report_too_deep() {
    TableDataset& tbl1 = u_.dm.tbl1;
    const qint32 person_no = u_.cur_gen.front().person_no;
    QString who = ph::person_unnamed(person_no);
    if (tbl1.locate_exact(QStringLiteral("N"), person_no)) {
        const QString fio = tbl1.text_field(QStringLiteral("FIO"));
        if (!fio.isEmpty()) who = fio;
    }
    u_.ui.show_message(ph::too_many_generations(max_generations_, who));
}
