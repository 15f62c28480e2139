#include "app/form1_unit.h"
#include "reports/person_entry.h"
#include "reports/register_phrases.h"
#include "reports/register_run.h"
#include "reports/registers.h"
#include "reports/spouse_line.h"
#include "store/statements.h"

namespace ph = register_phrases;

// One person of the current generation: the children of his or her one family
// (a family as wife wins over one as husband) join the next generation under
// the person's walk position, each written with spouse lines (kind 5) or with
// surnames collected (kind 6).
void Registers::poisk_detey2(qint32 person_no) {
    Tdm& dm = u_.dm;
    ++u_.walk_count;
    qint32 family = 0;
    if (dm.tbl2.locate_exact(QStringLiteral("HUSB"), person_no))
        family = int_field(dm.tbl2, QStringLiteral("N"));
    if (dm.tbl2.locate_exact(QStringLiteral("WIFE"), person_no))
        family = int_field(dm.tbl2, QStringLiteral("N"));
    if (family <= 0) return;
    if (generation_full(ph::descending_too_large())) return;
    const qint64 from_node = cur_items_[static_cast<size_t>(u_.cur_index - 1)].node;
    QueryDataset& children = dm.qry2;
    children.set_sql(QString::fromLatin1(sql::kChildrenNFio));
    children.set_param1(family);
    children.open();
    for (children.first(); !children.eof(); children.next())
        add_child(children.field(QStringLiteral("N")).toInt(), from_node);
    children.close();
}

// A child without FIO gets a walk position and is walked on, but is not
// written and gets no spouse lines.
void Registers::add_child(qint32 person_no, qint64 from_node) {
    TableDataset& tbl1 = u_.dm.tbl1;
    if (!tbl1.locate_exact(QStringLiteral("N"), person_no)) return;
    if (trail_.on_line(person_no, from_node)) {
        report_cycle(person_no, false);
        return;
    }
    u_.next_gen.push_back(gen_entry{person_no, 0, u_.walk_count});
    next_items_.push_back(WalkItem{trail_.add(person_no, from_node), RegisterNumber()});
    u_.cur_code = QLatin1Char('-') + QString::number(u_.walk_count);
    if (tbl1.is_null(QStringLiteral("FIO"))) return;
    if (u_.report_kind == 5) {
        PersonEntry(u_).print_one_1();
        if (u_.options.nado_supr) poisk_supr2(person_no);
    } else if (u_.report_kind == 6) {
        print_fam2();
    }
}

// One spouse line per partner over all the person's families, husband's
// families first; every family row is judged by its own partner field.
void Registers::poisk_supr2(qint32 person_no) {
    if (person_no <= 0) return;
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
// neither counts nor carries a code.
void Registers::print_supr2(qint32 person_no) {
    TableDataset& tbl1 = u_.dm.tbl1;
    if (!tbl1.locate_exact(QStringLiteral("N"), person_no)) return;
    if (tbl1.is_null(QStringLiteral("FIO"))) return;
    const QString fio = text_field(tbl1, QStringLiteral("FIO"));
    if (fio.isEmpty()) return;
    const QString name = fio + QLatin1Char('.');
    const QString line = name + QLatin1Char(' ') + spouse_life_dates(tbl1);
    u_.document.add_bold_paragraph(line, static_cast<int>(name.toUcs4().size()));
}
