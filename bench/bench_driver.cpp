// tarvenga-bench: runs one step of the program's work on a program folder
// and prints its wall time and the process's peak memory. One step per
// process, so that the peak belongs to that step alone.
//
//   tarvenga-bench import DIR FILE.ged        fresh Gedcom.mdb in DIR, then the import
//   tarvenga-bench all DIR                    description of all persons, every clause on
//   tarvenga-bench ascending DIR N            ascending register of person N
//   tarvenga-bench descending DIR N           descending register of person N
//   tarvenga-bench surnames-ascending DIR N   surname list of the ascending register
//   tarvenga-bench surnames-descending DIR N  surname list of the descending register
//   tarvenga-bench chooser DIR N              the chooser opened on person N, then searches
//
// Options of the reports may be changed with trailing key=value arguments
// (the keys of Morvesk.ini), e.g. nado_wiki=1.
#include "base/errors.h"
#include "session/form1_unit.h"
#include "base/options.h"
#include "bench/bench_services.h"
#include "bench/process_figures.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: tarvenga-bench import DIR FILE.ged | all DIR | ascending DIR N | descending DIR N\n"
               "                     | surnames-ascending DIR N | surnames-descending DIR N | chooser DIR N\n"
               "                     [key=value...]\n",
               stderr);
    return 2;
}

// The options of a benchmark run: every clause of an entry on, no shell.
void bench_options(Options& o) {
    o.nado_deti = true;
    o.nado_prim = true;
    o.nado_m_zh = true;
    o.nado_occu = true;
    o.nado_parents = true;
    o.nado_supr = true;
    o.nado_vnesh = false;
}

struct Step {
    QString name;
    QString dir;
    QString arg;
    QStringList overrides;
};

void run_register(Form1Unit& unit, BenchServices& ui, ReportKind kind, qint32 person, QElapsedTimer& clock) {
    unit.options().persona1 = person;
    if (!unit.open_chooser(kind)) throw TarvengaError(QStringLiteral("в базе нет персон"));
    ui.set_chooser_key(person);
    std::fprintf(stderr, "  chooser opened: wall %.2f s, cpu %.2f s\n", clock.elapsed() / 1000.0, cpu_s());
    unit.build_chosen_report();
}

// The lines a dropped-down list shows around the chosen row.
void make_lines_around(Form1Unit& unit) {
    const std::vector<RowRef>& rows = unit.dm().tbl1.rows();
    const qint64 at = unit.dm().tbl1.position();
    qint64 chars = 0;
    for (qint64 i = std::max<qint64>(0, at - 5); i < std::min<qint64>(qint64(rows.size()), at + 5); ++i)
        chars += unit.chooser_line_of(rows[size_t(i)]).size();
    if (chars == 0) std::fprintf(stderr, "  no lines\n");
}

// Opens the chooser as the menu does, shows the lines around the chosen
// person, then times searches as typed: a name, a longer name, ё for е, the
// worst case (nobody matches, every name is looked at) and a number.
void run_chooser(Form1Unit& unit, BenchServices& ui, qint32 person, QElapsedTimer& clock) {
    unit.options().persona1 = person;
    if (!unit.open_chooser(ReportKind::Ascending)) throw TarvengaError(QStringLiteral("в базе нет персон"));
    make_lines_around(unit);
    std::fprintf(stderr, "  chooser opened: wall %.2f s, cpu %.2f s\n", clock.elapsed() / 1000.0, cpu_s());
    const char* const texts[] = {"Иванов", "петрова (иванова) мария ивановна", "Семёнов", "Ыыыы", "№500000"};
    for (const char* text : texts) {
        QElapsedTimer one;
        one.start();
        unit.search_person(QString::fromUtf8(text));
        make_lines_around(unit);
        std::fprintf(stderr, "  search \"%s\": %.3f s, %s\n", text, one.nsecsElapsed() / 1e9,
                     unit.chooser_miss().isEmpty() ? qPrintable(QStringLiteral("№ %1").arg(ui.chooser_key()))
                                                 : "nobody");
    }
}

int run(const Step& s) {
    BenchServices ui;
    Form1Unit unit(ui, s.dir);
    bench_options(unit.options());
    for (const QString& kv : s.overrides) {
        const qsizetype eq = kv.indexOf(u'=');
        if (eq < 0 || !set_option(unit.options(), kv.left(eq), kv.mid(eq + 1))) {
            std::fprintf(stderr, "unknown option: %s\n", qPrintable(kv));
            return 2;
        }
    }
    QElapsedTimer clock;
    clock.start();
    ui.clock = &clock;
    if (s.name == QLatin1String("import")) {
        QFile::remove(unit.database_path());
        unit.dm().con1.create_new(unit.database_path());  // as `tarvenga-cli init`
        unit.dm().con1.close();
        unit.connect_database();
        unit.import_gedcom(QFileInfo(s.arg).absoluteFilePath());
    } else {
        unit.connect_database();
        bool ok = false;
        const qint32 person = s.arg.toInt(&ok);
        if (s.name == QLatin1String("all")) {
            unit.all_persons();
        } else if (!ok) {
            return usage();
        } else if (s.name == QLatin1String("ascending")) {
            run_register(unit, ui, ReportKind::Ascending, person, clock);
        } else if (s.name == QLatin1String("descending")) {
            run_register(unit, ui, ReportKind::Descending, person, clock);
        } else if (s.name == QLatin1String("surnames-ascending")) {
            run_register(unit, ui, ReportKind::AscendingSurnames, person, clock);
        } else if (s.name == QLatin1String("surnames-descending")) {
            run_register(unit, ui, ReportKind::DescendingSurnames, person, clock);
        } else if (s.name == QLatin1String("chooser")) {
            run_chooser(unit, ui, person, clock);
        } else {
            return usage();
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    const double peak = peak_mb();
    // CPU time beside wall time: the cores may be shared with other work.
    std::printf("step=%s wall_s=%.2f cpu_s=%.2f main_cpu_s=%.2f peak_mb=%.0f", qPrintable(s.name), seconds, cpu_s(),
                thread_cpu_s(), peak);
    if (s.name == QLatin1String("import")) {
        std::printf(" persons=%lld families=%lld", static_cast<long long>(unit.dm().con1.row_count(QStringLiteral("Persons"))),
                    static_cast<long long>(unit.dm().con1.row_count(QStringLiteral("Familys"))));
    } else {
        const QFileInfo out(unit.report_path());
        std::printf(" entries=%d paragraphs=%zu", unit.person_count(), unit.document().paragraphs().size());
        if (s.name.startsWith(QLatin1String("surnames"))) std::printf(" (view only)");
        else if (s.name == QLatin1String("chooser")) std::printf(" (no report)");
        else std::printf(" out_rtf_mb=%.1f", out.exists() ? out.size() / 1048576.0 : 0.0);
    }
    std::printf(" process_messages=%lld messages=%d\n", static_cast<long long>(ui.process_calls),
                static_cast<int>(ui.messages.size()));
    for (const QString& m : ui.messages) std::fprintf(stderr, "  message: %s\n", qPrintable(m));
    for (const BenchServices::Mark& m : ui.menu_marks)
        std::fprintf(stderr, "  menus %s at %.2f s\n", m.menus_on ? "on" : "off", m.at_s);
    return ui.errors.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return usage();
    Step s;
    s.name = args[0];
    s.dir = QDir(args[1]).absolutePath();
    int next = 2;
    if (s.name != QLatin1String("all")) {
        if (args.size() < 3) return usage();
        s.arg = args[2];
        next = 3;
    }
    s.overrides = args.mid(next);
    QDir().mkpath(s.dir);
    try {
        return run(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
