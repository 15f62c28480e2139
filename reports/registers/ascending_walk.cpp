#include "reports/report_context.h"
#include "reports/phrases.h"
#include "reports/registers/register_phrases.h"
#include "reports/registers/registers.h"

namespace ph = register_phrases;

// One person of the current generation: his or her parents join the next
// generation, father before mother, each written (kind 2) or with surnames
// collected (kinds 3 and above).
void Registers::poisk_roditeley(qint32 person_no) {
    Tdm& dm = u_.dm;
    if (!dm.tbl1.locate_exact(QStringLiteral("N"), person_no)) return;
    u_.ui.set_status(phrases::progress(u_.person_count));
    const qint32 famc = dm.tbl1.int_field(QStringLiteral("FAMC"));
    if (famc <= 0 || !dm.tbl2.locate_exact(QStringLiteral("N"), famc)) return;
    if (generation_full(ph::ascending_too_large())) return;
    // Read both partners first: writing the father's entry moves Familys.
    const qint32 husb = dm.tbl2.int_field(QStringLiteral("HUSB"));
    const qint32 wife = dm.tbl2.int_field(QStringLiteral("WIFE"));
    const size_t at = static_cast<size_t>(u_.cur_index - 1);
    const gen_entry child = u_.cur_gen[at];
    const WalkItem item = cur_items_[at];
    const RegisterNumber child_no = item.link.doubled_plus(child.sex);
    add_parent(husb, child_no, item.node);
    add_parent(wife, child_no, item.node);
}

// The parent's number follows the recorded SEX, not the role in the family.
// A parent without FIO is numbered and walked on, but not written. With
// nado_povtor a parent collected before in this walk is written again but not
// walked again.
void Registers::add_parent(qint32 person_no, const RegisterNumber& child_no,
                           qint64 from_node) {
    TableDataset& tbl1 = u_.dm.tbl1;
    if (person_no <= 0 || !tbl1.locate_exact(QStringLiteral("N"), person_no)) return;
    if (trail_.on_line(person_no, from_node)) {
        report_cycle(person_no, true);
        return;
    }
    const quint8 sex = tbl1.int_field(QStringLiteral("SEX")) == 1 ? 1 : 0;
    if (!u_.options.nado_povtor || !trail_.collected(person_no)) {
        u_.next_gen.push_back(gen_entry{person_no, sex, child_no.to_int64_or_minus1()});
        next_items_.push_back(WalkItem{trail_.add(person_no, from_node), child_no});
    }
    u_.cur_code = child_no.doubled_plus(sex).to_string() + QLatin1Char('-') + child_no.to_string();
    if (tbl1.is_null(QStringLiteral("FIO"))) return;
    if (u_.report_kind == ReportKind::AscendingSurnames)
        print_fam();
    else
        write_ascending_entry();
}
