#include "support/test_unit.h"
#include "base/errors.h"
#include "gedcom/gedcom_input.h"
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
            std::cout << "  " << file.toStdString() << ": " << t.unit.import_encoding().toStdString() << ", "
                      << t.value(QStringLiteral("SELECT count(*) FROM Persons")).toInt() << " persons, "
                      << t.value(QStringLiteral("SELECT count(*) FROM Familys")).toInt() << " families"
                      << (t.ui.messages.size() > 1 ? ", warned" : "") << "\n";
            EXPECT_EQ(t.ui.messages.value(0), QString::fromUtf8("Импорт завершён!")) << file.toStdString();
        } catch (const TarvengaError& e) {
            std::cout << "  " << file.toStdString() << ": refused: " << e.what() << "\n";
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        EXPECT_EQ(t.ui.status, kAboutText) << file.toStdString();
    }
}

// The automatic choice reads each 8-bit file of other programs in its own
// code page (SOURCES.md names it), the Cyrillic ones as before: a word with
// the letters that tell the code pages apart is found in the text.
TEST(RealFiles, EightBitFilesAreReadInTheirOwnCodePage) {
    struct Case {
        const char* file;
        const char* encoding;
        const char* word;
    };
    const Case cases[] = {
        {"gedcom4j-a31486.ged", "Windows-1252", "ø"},
        {"djeffrey-Irish+Kings.ged", "Windows-1252", "Coruña"},
        {"djeffrey-Human+and+Computer+Languages+Beta.ged", "Windows-1252", "Yélî"},
        {"djeffrey-US+Presidents+Trees+I.ged", "IBM437", "Frémont"},
        {"gedkeeper-test_ahn_ansi(win1250).ged", "Windows-1250", "Stanisław"},
        {"gedkeeper-test_agelong_ansel(win1251).ged", "Windows-1251", "ОВЕЧКИН"},
        {"gedkeeper-test_ftb6_ansi(win1251).ged", "Windows-1251", "Иван"},
        {"gedkeeper-Sample_Russia.ged", "UTF-8", "Меншиков"},
        {"gedkeeper-test_names_01.ged", "UTF-8", "Иван"},
        {"gedcom4j-ANSEL.GED", "ANSEL", "Á"},
    };
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    if (!dir.exists(QString::fromUtf8(cases[0].file))) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    for (const Case& c : cases) {
        GedcomInput input = GedcomInput::open_file(dir.filePath(QString::fromUtf8(c.file)));
        EXPECT_EQ(encoding_name(input.encoding()), QString::fromUtf8(c.encoding)) << c.file;
        QString text, line;
        while (input.read_line(line)) text += line + u'\n';
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.word))) << c.file << ": " << c.word;
        EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter))) << c.file;
    }
}
