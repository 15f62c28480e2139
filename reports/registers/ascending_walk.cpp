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
    const gen_entry& child = w_.cur_gen[static_cast<size_t>(w_.cur_index - 1)];
    const RegisterNumber child_no = child.link.doubled_plus(child.sex);
    const qint64 from_node = child.node;
    add_parent(husb, child_no, from_node);
    add_parent(wife, child_no, from_node);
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
        w_.next_gen.push_back(gen_entry{person_no, sex, trail_.add(person_no, from_node), child_no});
    }
    w_.cur_code = child_no.doubled_plus(sex).to_string() + QLatin1Char('-') + child_no.to_string();
    if (tbl1.is_null(QStringLiteral("FIO"))) return;
    if (u_.report_kind == ReportKind::AscendingSurnames)
        print_fam();
    else
        write_ascending_entry();
}
