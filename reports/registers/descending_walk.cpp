#include "reports/report_context.h"
#include "reports/person_entry.h"
#include "reports/registers/register_phrases.h"
#include "reports/registers/registers.h"
#include "reports/detail_phrases.h"
#include "reports/registers/spouse_line.h"
#include "reports/report_index.h"
#include "reports/wiki_text.h"
#include "store/database.h"
#include "store/fact_queries.h"
#include "store/family_queries.h"
#include "store/statements.h"

#include <algorithm>

namespace ph = register_phrases;

// One person of the current generation: the children of all his or her
// families (as husband first, then as wife) join the next generation under
// the person's one walk position, each written with spouse lines (kind 5) or
// with surnames collected (kind 6).
void Registers::poisk_detey2(qint32 person_no) {
    Tdm& dm = u_.dm;
    ++w_.walk_count;
    load_links_when_due();
    const std::vector<qint64> families =
        links_ ? links_->families_of(person_no) : families_of(dm.con1, person_no);
    if (families.empty()) return;
    if (generation_full(ph::descending_too_large())) return;
    const qint64 from_node = w_.cur_gen[static_cast<size_t>(w_.cur_index - 1)].node;
    for (const qint64 family : families) {
        if (links_) {
            for (const FamilyLinks::Child& child : links_->children(family)) add_child(0, from_node, child.rowid);
            continue;
        }
        QueryDataset& children = dm.qry2;
        children.set_sql(QString::fromLatin1(sql::kChildrenNFio));
        children.set_param1(family);
        children.open();
        for (children.first(); !children.eof(); children.next())
            add_child(children.field(QStringLiteral("N")).toInt(), from_node);
        children.close();
    }
}

// A child without FIO gets a walk position and is walked on, but is not
// written and gets no spouse lines. With nado_povtor a child collected before
// in this walk is written again but not walked again.
void Registers::add_child(qint32 person_no, qint64 from_node, qint64 rowid) {
    TableDataset& tbl1 = u_.dm.tbl1;
    if (rowid > 0) {
        // N is unique: the child's row is the one its number would find.
        if (!tbl1.locate_rowid(rowid)) return;
        person_no = tbl1.int_field(QStringLiteral("N"));
    } else if (!tbl1.locate_exact(QStringLiteral("N"), person_no)) {
        return;
    }
    if (trail_.on_line(person_no, from_node)) {
        report_cycle(person_no, false);
        return;
    }
    if (!u_.options.nado_povtor || !trail_.collected(person_no)) {
        w_.next_gen.push_back(gen_entry{person_no, 0, trail_.add(person_no, from_node), RegisterNumber()});
    }
    w_.cur_code = QLatin1Char('-') + QString::number(w_.walk_count);
    if (tbl1.is_null(QStringLiteral("FIO"))) return;
    if (u_.report_kind == ReportKind::Descending) {
        entry().print_one_1();
        if (u_.options.nado_supr) poisk_supr2(person_no);
    } else if (u_.report_kind == ReportKind::DescendingSurnames) {
        print_fam2();
    }
}

// One spouse line per partner over all the person's families, husband's
// families first; every family row is judged by its own partner field.
void Registers::poisk_supr2(qint32 person_no) {
    if (person_no <= 0) return;
    if (details_ && details_->on()) {
        // Each line knows its family: the same partners in the same order.
        // A living person's marriages are as hidden as the person.
        const bool marriage_hidden = details_->hidden(person_no);
        for (const fact_queries::Partnership& p : details_->partnerships(person_no))
            if (!p.partner.isNull() && p.partner.toInt() > 0)
                print_supr2(p.partner.toInt(), p.family, p.partner_is_husband, marriage_hidden);
        return;
    }
    if (links_) {
        for (const qint32 partner : links_->partners_as_husband(person_no)) print_supr2(partner);
        for (const qint32 partner : links_->partners_as_wife(person_no)) print_supr2(partner);
        return;
    }
    QueryDataset& families = u_.dm.qry3;
    const char* const statements[] = {sql::kFamilysByHusb, sql::kFamilysByWife};
    const QString partner_fields[] = {QStringLiteral("WIFE"), QStringLiteral("HUSB")};
    for (int role = 0; role < 2; ++role) {
        families.set_sql(QString::fromLatin1(statements[role]));
        families.set_param1(person_no);
        families.open();
        for (families.first(); !families.eof(); families.next()) {
            const QVariant partner = families.field(partner_fields[role]);
            if (!partner.isNull() && partner.toInt() > 0) print_supr2(partner.toInt());
        }
        families.close();
    }
}

// The short line of one spouse: bold name and life dates, nothing else; it
// neither counts nor carries a code. The three fields are read on their own:
// nothing after the line needs the spouse's row as current row of Persons.
void Registers::print_supr2(qint32 person_no, qint64 family, bool partner_is_husband, bool marriage_hidden) {
    const family_queries::SpouseFields spouse = family_queries::spouse_fields(u_.dm.con1, person_no);
    const QString& fio = spouse.fio;
    const QVariant& birth = spouse.birth;
    const QVariant& death = spouse.death;
    if (fio.isEmpty()) return;
    if (u_.index) u_.index->mention(person_no);
    const bool wiki = u_.options.nado_wiki;
    EntryDetails* details = family > 0 && details_ && details_->on() ? details_.get() : nullptr;
    const QString role = details ? details->spouse_role(partner_is_husband) : QString();
    const QString name = role + (wiki ? wiki_data(fio) : fio) + QLatin1Char('.');
    QString line = name;
    if (details && details->hidden(person_no)) {
        line += detail_phrases::kHidden;
    } else {
        line += QLatin1Char(' ') + spouse_life_dates(birth, death, wiki, u_.options.nado_kniga);
        if (details && !marriage_hidden) line += details->spouse_marriage(family);
    }
    u_.document.add_bold_paragraph(line, static_cast<int>(name.toUcs4().size()));
}

// A walk starts without links; the threshold follows the size of Persons
// unless a test has set it.
void Registers::start_links() {
    links_.reset();
    links_due_ = links_after_ >= 0
                     ? links_after_
                     : std::max(kLinksAfterAtLeast, u_.dm.tbl1.record_count() / 32);
}

void Registers::load_links_when_due() {
    if (links_ || w_.walk_count < links_due_) return;
    links_ = std::make_unique<FamilyLinks>();
    links_->load(u_.dm.con1, u_.report_kind == ReportKind::Descending && u_.options.nado_deti);
}
