#include "reports/person_entry.h"

#include "base/errors.h"

#include "reports/report_context.h"
#include "base/dates.h"
#include "base/code_points.h"
#include "reports/registers/family_links.h"
#include "reports/detail_phrases.h"
#include "reports/phrases.h"
#include "reports/registers/register_codes.h"
#include "reports/report_index.h"
#include "reports/wiki_text.h"
#include "store/family_queries.h"
#include "store/statements.h"

#include <QStringList>
#include <optional>
#include <string_view>

namespace {

constexpr ReportKind kAllPersons = ReportKind::AllPersons;
constexpr ReportKind kAscending = ReportKind::Ascending;
constexpr ReportKind kDescending = ReportKind::Descending;

// Closes a query dataset however the entry leaves it, so no result set stays
// open on it across entries.
class QueryCloser {
public:
    explicit QueryCloser(QueryDataset& q) : q_(q) {}
    ~QueryCloser() { q_.close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    QueryDataset& q_;
};

// The text of a field of the current row; nothing when the field is NULL.
// One read per field: each read of the dataset costs a name lookup.
std::optional<QString> text_of(TableDataset& t, const char* field) {
    const QVariant v = t.field(QLatin1String(field));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

void PersonEntry::print_one_1() { write_entry(false); }

void PersonEntry::print_one_2() { write_entry(true); }

// The children of every family of the person, family by family.
QString PersonEntry::poisk_detey() {
    Tdm& dm = u_.dm;
    const QVariant person = dm.tbl1.field(QStringLiteral("N"));
    if (!person.isValid() || person.isNull()) return {};
    const qint64 p = person.toLongLong();
    std::vector<qint64> families;
    if (links_)
        families = links_->families_of(p);
    else if (!details_ || !details_->families_of(p, families))
        families = families_of(dm.con1, p);
    QStringList names;
    for (const qint64 family : families) {
        if (links_) {
            if (u_.index) u_.index->mention_children(family);
            for (const FamilyLinks::Child& c : links_->children(family))
                if (!c.fio_null) names << data(links_->name(c));
            continue;
        }
        // The children the clause names are the ones the index mentions.
        family_queries::children_names(dm.con1, family, [&](qint64 n, const QVariant& fio) {
            if (fio.isNull()) return;
            names << data(fio.toString());
            if (u_.index) u_.index->mention(n);
        });
    }
    if (names.isEmpty()) return {};
    return phrases::kChildren + names.join(QStringLiteral(", ")) + u'.';
}

// The FIO of the person numbered `person_no` through qry1; empty when that
// person is none (0 or absent), missing, or has no name.
QString PersonEntry::parent_name(const QVariant& person_no) {
    if (person_no.isNull() || person_no.toLongLong() == 0) return {};
    QueryDataset& q = u_.dm.qry1;
    q.set_sql(QString::fromLatin1(sql::kPersonByN));
    q.set_param1(person_no.toLongLong());
    QueryCloser closer(q);
    q.open();
    if (q.eof() || q.is_null("FIO")) return {};
    if (u_.index) u_.index->mention(person_no.toLongLong());
    return data(q.field("FIO").toString());
}

QString PersonEntry::data(const QString& text) const {
    return u_.options.nado_wiki ? wiki_data(text) : text;
}

QString PersonEntry::parents_clause() {
    TableDataset& p = u_.dm.tbl1;
    // A family number counts when its text sorts after "0": positive numbers.
    const QString famc = text_of(p, "FAMC").value_or(QString());
    if (famc.compare(QStringLiteral("0")) <= 0) return {};

    QueryDataset& fam = u_.dm.qry3;
    fam.set_sql(QString::fromLatin1(sql::kFamilyByN));
    fam.set_param1(famc.toLongLong());
    QueryCloser closer(fam);
    fam.open();
    if (fam.eof()) return {};
    QString clause = parent_name(fam.field("HUSB"));
    const QString mother = parent_name(fam.field("WIFE"));
    if (!mother.isEmpty()) clause = clause.isEmpty() ? mother : clause + QStringLiteral(", ") + mother;
    return clause;
}

// Register code bookkeeping: N2 collects every code the person was written
// under in this register; a repeated person shows its earlier codes too. The
// descending register's code names its entry: the entry number `n` joined to
// the parent's walk position ("58-13"), the main person's being its number.
void PersonEntry::record_code(const QString& n) {
    TableDataset& p = u_.dm.tbl1;
    const QString given = code().isNull() ? QStringLiteral("") : code();
    const QString whole = u_.report_kind == kDescending ? n + given : given;
    std::optional<QString> n2;
    if (codes_) {
        if (const QString* known = codes_->find(p.current_rowid())) n2 = *known;
    } else {
        n2 = text_of(p, "N2");
    }
    const bool first_time = !n2;
    const QString old = n2.value_or(QString());
    const QString codes = first_time ? whole : old + QStringLiteral(", ") + whole;
    if (codes_) {
        codes_->set(p.current_rowid(), codes);
    } else {
        p.edit();
        p.set_field("N2", codes);
        p.post();
    }
    if (!first_time) code() = given + QStringLiteral(" (") + old + u')';
}

QString PersonEntry::numbered_name(const QString& name, const QString& n) {
    const Options& o = u_.options;
    const ReportKind kind = u_.report_kind;
    QString out = name;
    if (o.nado_kod && (kind == kAscending || kind == kDescending)) {
        record_code(n);
        out = (kind == kDescending ? n : QString()) + code() + QStringLiteral(". ") + out;
    }
    if (o.nado_skvoz) {
        if (kind == kAllPersons) out = n + QStringLiteral(". ") + out;
        if (kind == kAscending) out = n + QStringLiteral(") ") + out;
        if (kind == kDescending && !o.nado_kod) out = n + QStringLiteral(") ") + out;
    }
    if (o.nado_wiki) return phrases::kWikiBoldOpen + out + phrases::kWikiBoldClose;
    return o.fio_do + out + o.fio_posle;
}

QString PersonEntry::life_dates() {
    const bool book = u_.options.nado_kniga;
    auto shown = [&](const QString& value) { return data(book ? book_dates(dates(value)) : dates(value)); };
    const QString birth = shown(row_text("DR").value_or(QStringLiteral("?")));
    const QString death = shown(row_text("DD").value_or(QString()));
    const QString dash = book ? phrases::kEnDash : QStringLiteral("-");
    const QString marks = details_ ? details_->life_dates_marks() : QString();
    if (!death.isEmpty()) return u'(' + birth + dash + death + u')' + marks + u'.';
    return phrases::kBorn + birth + marks + u'.';
}

// What the plain clauses show of the row, for the details not to repeat it.
EntryDetails::Shown PersonEntry::shown_by_row() {
    TableDataset& p = u_.dm.tbl1;
    EntryDetails::Shown shown;
    shown.birth_sort = text_of(p, "DR2");
    shown.birth_date = text_of(p, "DR");
    shown.birth_place = text_of(p, "PLACE_R");
    shown.death_date = text_of(p, "DD");
    if (u_.options.nado_occu) shown.occupation = text_of(p, "OCCU");
    if (u_.options.nado_m_zh) shown.residence = text_of(p, "PLACE");
    return shown;
}

// A field the plain clauses show, from what was read for the details when
// they are on.
std::optional<QString> PersonEntry::row_text(const char* field) {
    if (shown_) {
        const std::string_view name(field);
        if (name == "DR") return shown_->birth_date;
        if (name == "DD") return shown_->death_date;
        if (name == "PLACE_R") return shown_->birth_place;
        if (name == "OCCU" && u_.options.nado_occu) return shown_->occupation;
        if (name == "PLACE" && u_.options.nado_m_zh) return shown_->residence;
    }
    return text_of(u_.dm.tbl1, field);
}

QString PersonEntry::clauses() {
    TableDataset& p = u_.dm.tbl1;
    const Options& o = u_.options;
    QString text;
    if (const auto place = row_text("PLACE_R")) {
        text += phrases::kBirthPlace + data(*place) + (details_ ? details_->birth_place_marks() : QString()) + u'.';
        if (u_.index) u_.index->place(*place);
    }
    if (details_) text += details_->after_birth_place();
    if (o.nado_m_zh)
        if (const auto place = row_text("PLACE")) {
            text += phrases::kResidence + data(*place) + u'.';
            if (u_.index) u_.index->place(*place);
        }
    if (o.nado_occu)
        if (const auto occu = row_text("OCCU")) text += phrases::kOccupation + data(*occu) + u'.';
    if (details_) text += details_->after_occupation();
    if (o.nado_deti) text += poisk_detey();
    if (details_) text += details_->marriages();
    if (o.nado_prim)
        if (const auto notes = text_of(p, "NOTES")) text += u' ' + data(*notes) + u'.';
    return text;
}

void PersonEntry::write_entry(bool with_parents) {
    ReportContext& u = u_;
    TableDataset& p = u.dm.tbl1;
    u.ui.process_messages();
    // Before an entry nothing is half written; a cancelled report saves nothing.
    if (u.ui.cancel_requested()) throw Cancelled(phrases::kReportCancelled);

    const QString fio = text_of(p, "FIO").value_or(QString());
    const QString name = fio.isEmpty() ? QString() : data(fio) + u'.';
    if (u.report_kind == kAllPersons && u.options.nado_pust && name.isEmpty()) return;
    const QVariant number = p.field(QStringLiteral("N"));
    const qint64 person = number.toLongLong();
    shown_.reset();
    if (details_) shown_ = shown_by_row();
    if (u.index) {
        auto value = [](const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); };
        if (shown_)
            report_index::begin_entry(u, code(), person, fio, value(shown_->birth_date), value(shown_->death_date));
        else
            report_index::begin_entry(u, code());
    }
    if (details_) details_->begin(person, *shown_);
    const bool hide = details_ && details_->entry_hidden();
    const QString parents = with_parents && !hide ? parents_clause() : QString();

    ++u.person_count;
    const QString n = QString::number(u.person_count);
    const QString head = numbered_name(name, n);
    // The bold prefix is measured before the clean-up below, which may shorten it.
    const int name_len = code_points::count(head);

    QString entry = head;
    if (hide) {
        entry += detail_phrases::kHidden;
    } else {
        // One clause after the other: the notes are numbered in the order of the text.
        entry += u' ';
        entry += life_dates();
        entry += clauses();
    }
    entry.replace(QStringLiteral(".."), QStringLiteral("."));
    if (!parents.isEmpty()) entry += phrases::kParents + parents + u'.';
    if (details_ && !hide) entry += details_->sources();

    if (u.options.nado_wiki) u.document.add_paragraph(phrases::kWikiRow);
    // The wiki form's rows are markup and carry no mark.
    const Mark mark = u.options.nado_wiki ? Mark{}
                      : Mark{MarkKind::entry, u.index ? u.index->current_entry() : kNoEntry};
    u.document.add_bold_paragraph(entry, name_len, mark);
    if (!with_parents) u.ui.set_status(phrases::progress(u.person_count));
    // The registers show a running count; the description of all persons
    // shows its share of the table (its own loop).
    if (u.report_kind != kAllPersons) u.ui.show_progress(u.person_count, 0);
}
