// tarvenga-bench-huge-text: one person with a huge name and a huge note, in
// every form a report is saved in. Writes DIR/huge.ged (person 1 with a
// given name of NAME_MB MB of Cyrillic letters, its first half one word and
// the rest words, and a note of NOTE_MB MB of words on CONC lines; person 2
// his father), imports it into a fresh DIR/Gedcom.mdb, builds the
// description of all persons (notes on) and the ascending register of
// person 1 (his name is in its title, and so in every page's running head
// of the PDF), and saves each report as RTF, ODT, HTML, text and PDF, one
// line of figures a save.
//
//   tarvenga-bench-huge-text DIR [NAME_MB [NOTE_MB]]     (defaults: 10 and 50)

#include "base/errors.h"
#include "base/options.h"
#include "bench/bench_services.h"
#include "bench/process_figures.h"
#include "export/document_export.h"
#include "session/form1_unit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The GEDCOM file, in UTF-8: a name of `name_bytes` bytes and a note of
// `note_bytes` bytes (two bytes a Cyrillic letter).
void write_tree(const QString& path, qint64 name_bytes, qint64 note_bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("не удалось записать %1").arg(path));
    f.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME ");
    // Half of it one word, half words: a line broken inside a word and at blanks.
    const QByteArray letters = QStringLiteral("Святополк").toUtf8().repeated(1024);
    const QByteArray words = QStringLiteral("Святополк ").toUtf8().repeated(1024);
    for (qint64 written = 0; written < name_bytes; written += letters.size())
        f.write(written < name_bytes / 2 ? letters : words);
    f.write(" /Долгоименный/\n1 SEX M\n1 FAMC @F1@\n1 NOTE Начало заметки.");
    // CONC joins without a blank: each piece ends with one.
    const QByteArray piece = "\n2 CONC " + QStringLiteral("Жили-были дед да баба, и была у них курочка Ряба. ")
                                               .toUtf8()
                                               .repeated(3);
    for (qint64 written = 0; written < note_bytes; written += piece.size() - 8) f.write(piece);
    f.write("\n0 @I2@ INDI\n1 NAME Мстислав /Долгоименный/\n1 SEX M\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n");
}

void save_each_form(Form1Unit& unit, const QString& dir, const char* report) {
    const auto at_rest = unit.database_at_rest();
    for (const char* extension : {"rtf", "odt", "html", "txt", "pdf"}) {
        const QString path = QDir(dir).absoluteFilePath(QStringLiteral("%1.%2").arg(QLatin1String(report),
                                                                                   QLatin1String(extension)));
        QElapsedTimer clock;
        clock.start();
        const double cpu = cpu_s();
        document_export::save_as(unit.document(), path, nullptr);
        std::printf("report=%s form=%s paragraphs=%zu save_wall_s=%.2f save_cpu_s=%.2f size_mb=%.1f peak_mb=%.0f\n",
                    report, extension, unit.document().paragraphs().size(), clock.elapsed() / 1000.0,
                    cpu_s() - cpu, QFileInfo(path).size() / 1048576.0, peak_mb());
        std::fflush(stdout);
        QFile::remove(path);
    }
}

int run(const QString& dir, double name_mb, double note_mb) {
    QDir().mkpath(dir);
    const QString ged = QDir(dir).absoluteFilePath(QStringLiteral("huge.ged"));
    write_tree(ged, static_cast<qint64>(name_mb * 1048576), static_cast<qint64>(note_mb * 1048576));
    QFile::remove(QDir(dir).absoluteFilePath(QStringLiteral("Gedcom.mdb")));
    BenchServices ui;
    Form1Unit unit(ui, dir);
    Options& o = unit.options();
    o.nado_deti = o.nado_prim = o.nado_m_zh = o.nado_occu = o.nado_parents = o.nado_supr = true;
    o.nado_vnesh = false;
    unit.create_database();
    unit.connect_database();
    QElapsedTimer clock;
    clock.start();
    unit.import_gedcom(ged);
    std::printf("step=import file_mb=%.1f wall_s=%.2f peak_mb=%.0f\n", QFileInfo(ged).size() / 1048576.0,
                clock.elapsed() / 1000.0, peak_mb());
    clock.restart();
    unit.all_persons();
    std::printf("step=all wall_s=%.2f (out.rtf written)\n", clock.elapsed() / 1000.0);
    save_each_form(unit, dir, "all");
    clock.restart();
    unit.build_register(ReportKind::Ascending, 1);
    std::printf("step=ascending wall_s=%.2f (out.rtf written)\n", clock.elapsed() / 1000.0);
    save_each_form(unit, dir, "ascending");
    for (const QString& e : ui.errors) std::fprintf(stderr, "error: %s\n", qPrintable(e));
    return ui.errors.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: tarvenga-bench-huge-text DIR [NAME_MB [NOTE_MB]]\n", stderr);
        return 2;
    }
    try {
        return run(args[0], args.size() > 1 ? args[1].toDouble() : 10, args.size() > 2 ? args[2].toDouble() : 50);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
