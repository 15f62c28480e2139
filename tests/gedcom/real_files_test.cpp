#include "app/errors.h"
#include "gedcom/import_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

// Every real file written by other programs imports without a crash: either
// it imports, or it is refused with a message that names it. The summary
// printed shows what each file gave.
TEST(RealFiles, EveryFileImportsOrIsRefusedClearly) {
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    for (const QString& file : files) {
        TestUnit t;
        const QString path = dir.filePath(file);
        try {
            t.unit.import_gedcom(path);
            std::cout << "  " << file.toStdString() << ": " << t.unit.import_encoding.toStdString() << ", "
                      << t.value(QStringLiteral("SELECT count(*) FROM Persons")).toInt() << " persons, "
                      << t.value(QStringLiteral("SELECT count(*) FROM Familys")).toInt() << " families"
                      << (t.ui.messages.size() > 1 ? ", warned" : "") << "\n";
            EXPECT_EQ(t.ui.messages.value(0), QString::fromUtf8("Импорт завершён!")) << file.toStdString();
        } catch (const TarvengaError& e) {
            std::cout << "  " << file.toStdString() << ": refused: " << e.what() << "\n";
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        EXPECT_EQ(t.ui.status, t.unit.about_line) << file.toStdString();
    }
}
