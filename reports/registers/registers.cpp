#include "reports/registers/registers.h"

#include "base/errors.h"
#include "base/russian_genitive.h"
#include "reports/report_context.h"
#include "reports/person_entry.h"
#include "reports/phrases.h"
#include "reports/registers/register_phrases.h"
#include "reports/registers/register_rest.h"
#include "reports/report_frame.h"
#include "reports/report_index.h"
#include "reports/wiki_text.h"
#include "store/database.h"
#include "store/pragma_scope.h"
#include "store/register_queries.h"

#include <optional>

namespace ph = register_phrases;

// A register for nobody would silently describe whichever row happened to be
// current, so a number no person has is refused before anything changes.
void Registers::check_main_person(qint32 main_person) {
    u_.dm.tbl1.open();
    u_.dm.tbl2.open();
    if (!u_.dm.tbl1.locate_exact(QStringLiteral("N"), main_person))
        throw TarvengaError(ph::no_main_person(main_person));
    w_ = RegisterWalk();
    w_.main_person = main_person;
}

// Opening steps shared by both registers, up to the main person's row being
// current. The codes start empty; store_codes() replaces an earlier
// register's codes with them inside the caller's transaction.
void Registers::open_register(const QString& title) {
    Tdm& dm = u_.dm;
    u_.ui.set_status(phrases::kWait);
    dm.tbl1.close();
    dm.tbl1.open();
    codes_ = RegisterCodes(dm.tbl1.record_count(), register_queries::max_person_rowid(dm.con1));
    dm.tbl1.sort_by_fio(u_.options.nado_sort);
    u_.options.persona1 = w_.main_person;
    dm.tbl1.locate_exact(QStringLiteral("N"), w_.main_person);
    u_.document.set_title(phrases::document_title(title, dm.tbl1.text_field(QStringLiteral("FIO"))));
    w_.generation_no = 1;
    if (u_.options.nado_kniga) write_book_title();
    if (u_.options.nado_wiki) report_frame::write_wiki_opening(u_, title);
    report_frame::write_generation_header(u_, 1);
}

// cur_gen := the main person alone, with a fresh trail of lines.
void Registers::start_walk() {
    stopped_ = false;
    stop_reasons_.clear();
    cycles_reported_.clear();
    w_.cur_gen.assign(1, gen_entry{w_.main_person, 1, trail_.add_root(w_.main_person), RegisterNumber()});
    w_.next_gen.clear();
    w_.walk_count = 0;
}

// Generation by generation until one collects nobody, or until the size
// check stops the walk, or until kMaxGenerations are written. Headers are
// written before it is known whether the generation holds anyone; the caller
// removes the last one (after the depth stop: the header of the generation
// not walked).
void Registers::walk(PerPerson per_person, bool headers) {
    for (;;) {
        w_.next_gen.clear();
        if (headers) report_frame::write_generation_header(u_, w_.generation_no);
        if (w_.generation_no > max_generations_) {
            report_too_deep();
            return;
        }
        const qint64 count = static_cast<qint64>(w_.cur_gen.size());
        for (w_.cur_index = 1; w_.cur_index <= count && !stopped_; ++w_.cur_index) {
            if (!headers) collection_step();
            (this->*per_person)(w_.cur_gen[static_cast<size_t>(w_.cur_index - 1)].person_no);
        }
        if (stopped_) return;
        w_.cur_gen.swap(w_.next_gen);
        ++w_.generation_no;
        if (w_.cur_gen.empty()) return;
    }
}

// The empty last generation's header goes (with nado_kol) unless the size
// check stopped the walk: then the document ends with the entries written so
// far and there is no empty header to remove. A walk that stopped early says
// why, in a paragraph (in the wiki form a row) of each message, before the
// closing lines: the saved forms carry it as the window does.
void Registers::close_register() {
    if (u_.options.nado_kol && !stopped_) u_.document.delete_last_paragraph();
    for (const QString& reason : stop_reasons_) {
        if (u_.options.nado_wiki) {
            u_.document.add_paragraph(phrases::kWikiRow);
            u_.document.add_paragraph(phrases::kWikiCell + wiki_data(ph::incomplete(reason)));
        } else {
            u_.document.add_paragraph(ph::incomplete(reason));
        }
    }
    report_frame::write_closing(u_);
    if (details_) details_->write_notes(u_.document);
}

// The title of the book's look names the kind of register and its main
// person (the current row of Persons) in the genitive.
void Registers::write_book_title() {
    TableDataset& p = u_.dm.tbl1;
    // SEX 1 is a woman; 0 a man or a sex not recorded.
    const NameSex sex = p.int_field(QStringLiteral("SEX")) == 1 ? NameSex::woman : NameSex::man_unless_named;
    const QString whom = genitive_name(p.text_field(QStringLiteral("FIO")).trimmed(), sex);
    report_frame::write_book_title(u_, u_.report_kind == ReportKind::Ascending ? phrases::book_title_ascending(whom)
                                                                              : phrases::book_title_descending(whom));
}

// The frame both registers share: one transaction around the heading, the
// walk `body` writes and the closing; the codes are stored at the end and
// committed once out.rtf is saved. A failure puts the window back at rest.
void Registers::run_register(qint32 main_person, const QString& title, const std::function<void()>& body) {
    const CommandGuard rest = rest_on_failure(u_);
    check_main_person(main_person);
    const PragmaScope cache = wide_cache(u_.dm.con1);
    Transaction transaction(u_.dm.con1);
    std::optional<ReportIndex> index;
    if (u_.options.nado_ukaz || u_.options.nado_mesta) index.emplace(u_.dm.con1);
    const IndexScope indexing(u_, index ? &*index : nullptr);
    details_ = std::make_unique<EntryDetails>(u_);
    if (index && details_->hides_living())
        index->set_living_rule([details = details_.get()](qint64 n) { return details->hidden(n); });
    open_register(title);
    body();
    close_register();
    if (index) report_index::write_indexes(u_, *index);
    store_codes();
    finish_register(transaction);
}

void Registers::rospis(qint32 main_person) {
    u_.report_kind = ReportKind::Ascending;
    run_register(main_person, phrases::kTitleAscending, [this] {
        w_.cur_code = QStringLiteral("1");
        start_walk();
        write_ascending_entry();
        w_.generation_no = 2;
        walk(&Registers::poisk_roditeley, true);
    });
}

void Registers::niz_rospis(qint32 main_person) {
    u_.report_kind = ReportKind::Descending;
    run_register(main_person, phrases::kTitleDescending, [this] {
        w_.cur_code.clear();
        start_walk();
        start_links();
        load_links_when_due();
        entry().print_one_1();
        poisk_supr2(w_.main_person);
        w_.generation_no = 2;
        walk(&Registers::poisk_detey2, true);
    });
}

void Registers::run(ReportKind kind, qint32 main_person) {
    switch (kind) {
    case ReportKind::Ascending: rospis(main_person); break;
    case ReportKind::AscendingSurnames: surnames(main_person); break;
    case ReportKind::Descending: niz_rospis(main_person); break;
    case ReportKind::DescendingSurnames: surnames2(main_person); break;
    default: break;
    }
}

// Every N2 becomes this register's codes of the row, or NULL. Only N2
// changes, so the sorted list of names stays in use. A database opened
// read-only keeps its codes: the register's own were in memory for the run.
void Registers::store_codes() {
    if (u_.dm.con1.read_only()) return;
    const qint64 changes_before = u_.dm.con1.stamp().changes;
    codes_.store(u_.dm.con1);
    u_.dm.tbl1.note_changes_kept_rows(changes_before);
}

// After the walk: tables closed, then the saved report is delivered. The
// codes are committed only once out.rtf is saved: a failed save leaves the
// database as it was before the register.
void Registers::finish_register(Transaction& transaction) {
    u_.dm.tbl1.close();
    u_.dm.tbl2.close();
    const QString& done = stop_reasons_.isEmpty() ? phrases::kRegisterDoneMessage : ph::kIncompleteMessage;
    report_frame::deliver_report(u_, phrases::kRegisterDoneStatus, done, [&transaction] { transaction.commit(); },
                                 details_ ? details_->notice() : QString());
    if (u_.dm.con1.read_only()) u_.ui.set_status(ph::kCodesNotStoredStatus);
}

// The entry of the current Persons row in the ascending register.
void Registers::write_ascending_entry() {
    if (u_.options.nado_parents)
        entry().print_one_2();
    else
        entry().print_one_1();
}

// A message that the register is incomplete: shown, and kept for the
// document's closing.
void Registers::stop_with(const QString& message) {
    u_.ui.show_message(message);
    stop_reasons_ << message;
}

// The size check of both walks: true (after the message) when the generation
// being collected is full; the walk then stops.
bool Registers::generation_full(const QString& message) {
    if (static_cast<qint64>(w_.next_gen.size()) < limit_) return false;
    stop_with(message);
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
    stop_with(ascending ? ph::ascending_cycle(who) : ph::descending_cycle(who));
}

// The depth stop: named after the first person of the last generation
// written, from whom the walk would have gone on.
void Registers::report_too_deep() {
    TableDataset& tbl1 = u_.dm.tbl1;
    const qint32 person_no = w_.cur_gen.front().person_no;
    QString who = ph::person_unnamed(person_no);
    if (tbl1.locate_exact(QStringLiteral("N"), person_no)) {
        const QString fio = tbl1.text_field(QStringLiteral("FIO"));
        if (!fio.isEmpty()) who = fio;
    }
    stop_with(ph::too_many_generations(max_generations_, who));
}
