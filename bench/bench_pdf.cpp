// tarvenga-bench-pdf: a register saved as PDF, the way «Сохранить как…»
// saves it. Builds the descending register of person N in the program
// folder DIR (every clause of an entry on, as tarvenga-bench), then times
// the PDF alone and prints its figures: wall and CPU time, pages, the
// file's size and the peak memory before and after the save.
//
//   tarvenga-bench-pdf DIR N [key=value...]    (e.g. nado_ukaz=1 nado_kniga=1)

#include "base/errors.h"
#include "base/options.h"
#include "bench/bench_services.h"
#include "bench/process_figures.h"
#include "export/document_export.h"
#include "session/form1_unit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <QFile>

#include <cstdio>

namespace {

int pages_of(const QString& path) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) return -1;
    QProcess p;
    p.start(pdfinfo, {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 where there is none.
double status_mb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key) && line.indexOf(':') == qsizetype(qstrlen(key)))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}

// Starts the count of the peak resident memory afresh (Linux: VmHWM).
void reset_peak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

int run(const QString& dir, qint32 person, const QStringList& overrides) {
    BenchServices ui;
    Form1Unit unit(ui, dir);
    Options& o = unit.options();
    o.nado_deti = o.nado_prim = o.nado_m_zh = o.nado_occu = o.nado_parents = o.nado_supr = true;
    o.nado_vnesh = false;
    for (const QString& kv : overrides) {
        const qsizetype eq = kv.indexOf(u'=');
        if (eq < 0 || !set_option(o, kv.left(eq), kv.mid(eq + 1))) {
            std::fprintf(stderr, "unknown option: %s\n", qPrintable(kv));
            return 2;
        }
    }
    QElapsedTimer clock;
    clock.start();
    unit.connect_database();
    o.persona1 = person;
    if (!unit.open_chooser(ReportKind::Descending)) throw TarvengaError(QStringLiteral("в базе нет персон"));
    ui.set_chooser_key(person);
    unit.build_chosen_report();
    const double register_s = clock.elapsed() / 1000.0;
    const double register_cpu = cpu_s();
    const double register_peak = peak_mb();

    const QString path = QDir(dir).absoluteFilePath(QStringLiteral("register.pdf"));
    const auto at_rest = unit.database_at_rest();  // as the window and the CLI save
    const double save_start_mb = status_mb("VmRSS");
    const double start_anon_mb = status_mb("RssAnon"), start_file_mb = status_mb("RssFile");
    reset_peak();
    clock.restart();
    document_export::save_as(unit.document(), path, &ui);
    const double pdf_s = clock.elapsed() / 1000.0;
    const double save_peak_mb = status_mb("VmHWM");
    std::printf("step=pdf register_entries=%d paragraphs=%zu register_wall_s=%.2f register_peak_mb=%.0f "
                "pdf_wall_s=%.2f pdf_cpu_s=%.2f save_start_mb=%.0f (anon %.0f, file %.0f) save_peak_mb=%.0f peak_mb=%.0f pdf_mb=%.1f pages=%d\n",
                unit.person_count(), unit.document().paragraphs().size(), register_s, register_peak, pdf_s,
                cpu_s() - register_cpu, save_start_mb, start_anon_mb, start_file_mb, save_peak_mb, peak_mb(), QFileInfo(path).size() / 1048576.0, pages_of(path));
    return ui.errors.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    bool ok = false;
    const qint32 person = args.size() >= 2 ? args[1].toInt(&ok) : 0;
    if (!ok) {
        std::fputs("usage: tarvenga-bench-pdf DIR N [key=value...]\n", stderr);
        return 2;
    }
    try {
        return run(args[0], person, args.mid(2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
