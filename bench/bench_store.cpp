// tarvenga-bench-store: the dataset layer alone, at the rates the import and
// the reports use it. Prints wall time and peak memory per phase.
//
//   tarvenga-bench-store DIR [PERSONS]
//
// Phases: appending Persons rows field by field in one transaction (as the
// import does), locating persons by number and reading their fields (as every
// report entry does), and running the children query per person (as the
// children clause and the descending walk do).
#include "bench/process_figures.h"
#include "store/database.h"
#include "store/query_dataset.h"
#include "store/statements.h"
#include "store/tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Wall time suffers when other processes share the cores; the CPU time of
// this process does not, so both are printed.
void report(const char* phase, qint64 count, QElapsedTimer& clock) {
    static double cpu_before = 0;
    const double s = clock.restart() / 1000.0;
    const double cpu = cpu_s() - cpu_before;
    cpu_before += cpu;
    std::printf("phase=%s count=%lld wall_s=%.2f cpu_s=%.2f cpu_us_each=%.2f peak_mb=%.0f\n", phase,
                static_cast<long long>(count), s, cpu, count ? cpu * 1e6 / static_cast<double>(count) : 0.0,
                peak_mb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: tarvenga-bench-store DIR [PERSONS]\n", stderr);
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const qint64 persons = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1000000;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("Gedcom.mdb"));
    QFile::remove(path);
    try {
        Tdm dm;
        dm.con1.create_new(path);
        QElapsedTimer clock;
        clock.start();
        {
            Transaction transaction(dm.con1);
            dm.tbl1.open();
            dm.tbl2.open();
            for (qint64 n = 1; n <= persons; ++n) {
                dm.tbl1.append();
                dm.tbl1.set_field(QStringLiteral("N"), n);
                dm.tbl1.set_field(QStringLiteral("FIO"), QStringLiteral("Иванов Иван Петрович"));
                dm.tbl1.set_field(QStringLiteral("F1"), QStringLiteral("Иванов"));
                dm.tbl1.set_field(QStringLiteral("Sex"), int(n % 2));
                dm.tbl1.set_field(QStringLiteral("DR"), QStringLiteral("5 JAN 1900"));
                dm.tbl1.set_field(QStringLiteral("DR2"), QStringLiteral("1900-01-05"));
                dm.tbl1.set_field(QStringLiteral("PLACE_R"), QStringLiteral("село Покровское, Тверская губерния"));
                dm.tbl1.set_field(QStringLiteral("FAMC"), n / 3);
                dm.tbl1.post();
                if (n % 3 == 0) {
                    dm.tbl2.append();
                    dm.tbl2.set_field(QStringLiteral("N"), n / 3);
                    dm.tbl2.set_field(QStringLiteral("Husb"), n);
                    dm.tbl2.set_field(QStringLiteral("Wife"), n - 1);
                    dm.tbl2.post();
                }
            }
            transaction.commit();
        }
        report("append", persons, clock);
        dm.close_all();
        dm.tbl1.open();
        dm.tbl2.open();
        dm.tbl1.record_count();
        report("open_persons", persons, clock);
        const bool in_tx = qEnvironmentVariableIsSet("BENCH_READ_TX");
        if (in_tx) dm.con1.exec(QStringLiteral("BEGIN"));
        qint64 found = 0;
        for (qint64 i = 0; i < persons; ++i) {
            const qint64 n = 1 + (i * 7919) % persons;
            if (!dm.tbl1.locate_exact(QStringLiteral("N"), n)) continue;
            found += dm.tbl1.field(QStringLiteral("FIO")).toString().size() > 0;
            dm.tbl1.field(QStringLiteral("DR"));
            dm.tbl1.field(QStringLiteral("FAMC"));
            dm.tbl1.is_null(QStringLiteral("DD"));
        }
        report("locate_and_read", found, clock);
        qint64 children = 0;
        for (qint64 f = 1; f <= persons / 3; ++f) {
            dm.qry2.set_sql(QString::fromUtf8(sql::kChildrenNFio));
            dm.qry2.set_param1(f);
            dm.qry2.open();
            for (dm.qry2.first(); !dm.qry2.eof(); dm.qry2.next()) {
                ++children;
                dm.qry2.field(QStringLiteral("FIO"));
            }
            dm.qry2.close();
        }
        report("children_query", persons / 3, clock);
        if (in_tx) dm.con1.exec(QStringLiteral("COMMIT"));
        dm.tbl1.sort_by_fio(true);
        report("sort_by_fio", persons, clock);
        {
            Transaction transaction(dm.con1);
            dm.qry1.set_sql(QStringLiteral("UPDATE Persons SET N2 = NULL"));
            dm.qry1.exec_sql();
            transaction.commit();
        }
        report("clear_n2", persons, clock);
        std::printf("children_seen=%lld\n", static_cast<long long>(children));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
