/*
 * Checks that options survive the trip between an Options value in memory and the ini file. Most
 * tests write a file into their own temporary folder, load it, change fields and save again, then
 * compare the file text itself, since saving edits the existing file in place. Lines that are not
 * options, the spelling of keys, line ends and encoding have to come through unchanged. The last
 * test works in memory alone, through set_option and option_value.
 */
#include "base/ini_file.h"
#include "base/options.h"
#include "base/text_codec.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The text saved when no file existed: CRLF line ends, and %1 in place of ged_path, filled in by
// the test. fio_do and fio_posle are absent because saving does not add them.
const char* const kFreshFile =
    "[Main]\r\n"
    "nado_skvoz=1\r\n"
    "nado_kod=1\r\n"
    "nado_kol=1\r\n"
    "nado_m_zh=0\r\n"
    "nado_deti=0\r\n"
    "nado_parents=1\r\n"
    "nado_occu=1\r\n"
    "nado_prim=0\r\n"
    "nado_supr=1\r\n"
    "nado_pust=1\r\n"
    "nado_vnesh=0\r\n"
    "nado_sort=0\r\n"
    "nado_wiki=0\r\n"
    "nado_dev=1\r\n"
    "ged_path=%1\r\n"
    "persona1=1\r\n"
    "nado_povtor=0\r\n"
    "nado_sobyt=0\r\nnado_brak=0\r\nnado_istoch=0\r\nnado_ukaz=0\r\nnado_mesta=0\r\nnado_zhiv=0\r\nnado_kniga=0\r\n";

Options load_text(const TempFolder& dir, const QByteArray& content) {
    dir.write("Morvesk.ini", content);
    return load_options(dir.file("Morvesk.ini"), dir.path());
}

// Puts content in place first, so the result depends on content and o, not on what an earlier step
// left in the file. The check is an EXPECT because gtest's ASSERT macros need a function returning
// void.
QByteArray save_over(const TempFolder& dir, const QByteArray& content, const Options& o) {
    dir.write("Morvesk.ini", content);
    QString error;
    EXPECT_TRUE(save_options(o, dir.file("Morvesk.ini"), &error)) << error.toStdString();
    return dir.read("Morvesk.ini");
}

}  // namespace

TEST(Options, FirstStartGivesDefaultsAndWritesTheTwentyFourKeysInOrder) {
    TempFolder dir;
    Options o = load_options(dir.file("Morvesk.ini"), dir.path());
    EXPECT_TRUE(o.nado_skvoz && o.nado_kod && o.nado_kol && o.nado_parents && o.nado_occu);
    EXPECT_TRUE(o.nado_pust && o.nado_dev && o.nado_supr);
    EXPECT_FALSE(o.nado_m_zh || o.nado_deti || o.nado_prim || o.nado_vnesh || o.nado_sort || o.nado_wiki);
    EXPECT_FALSE(o.nado_povtor);
    EXPECT_FALSE(o.nado_sobyt || o.nado_brak || o.nado_istoch || o.nado_ukaz || o.nado_mesta ||
                 o.nado_zhiv || o.nado_kniga);
    EXPECT_EQ(o.persona1, 1);
    EXPECT_EQ(o.ged_path, dir.path());
    EXPECT_TRUE(o.fio_do.isEmpty() && o.fio_posle.isEmpty());

    QString error;
    ASSERT_TRUE(save_options(o, dir.file("Morvesk.ini"), &error));
    // Compared as a whole, so an added, missing or moved key fails here. A new option that is
    // saved needs its line in kFreshFile at the same place.
    EXPECT_EQ(QString::fromUtf8(dir.read("Morvesk.ini")), QString::fromLatin1(kFreshFile).arg(dir.path()));
    // The key that came last: read like the others; a file without it reads it as off.
    EXPECT_TRUE(load_text(dir, "[Main]\r\nnado_povtor=1\r\n").nado_povtor);
    EXPECT_FALSE(load_text(dir, "[Main]\r\nnado_skvoz=1\r\n").nado_povtor);
}

// How one stored value reads back.
TEST(Options, StoredValuesParseByTheIntegerRules) {
    // One flag is off by default and the other on, so a refused value can be told from one read as
    // 0: nado_skvoz=0x0 gives false, while nado_skvoz=yes stays true.
    struct Case {
        const char* line;
        bool nado_m_zh;     // default false
        bool nado_skvoz;    // default true
        qint32 persona1;    // default 1
    };
    // Accepted are decimals with an optional sign, and 0x with hex digits in either case: 0x1A is
    // 16 + 10 = 26. Spaces around a value are dropped, but a stray character or gap inside it (1x,
    // 12 34) refuses the whole value. 0x100000000 needs 33 bits and is refused too.
    const Case cases[] = {
        {"nado_m_zh=yes\r\nnado_skvoz=yes\r\npersona1=yes", false, true, 1},
        // A number out of range (a flag other than 0 or 1, a person below 1)
        // is not understood: the default stays.
        {"nado_m_zh=2\r\nnado_skvoz=0\r\npersona1=0x1A", false, false, 26},
        {"nado_m_zh=-1\r\nnado_skvoz=0x0\r\npersona1=0X1a", false, false, 26},
        {"nado_m_zh=0x\r\nnado_skvoz=\r\npersona1=0x", false, true, 1},
        {"nado_m_zh= 1 \r\nnado_skvoz=1x\r\npersona1=-7", true, true, 1},
        {"nado_m_zh=0xG\r\npersona1=2147483648", false, true, 1},
        {"persona1=0xFFFFFFFF", false, true, 1},   // -1
        {"persona1=0x7FFFFFFF", false, true, 2147483647},
        {"persona1=0x100000000", false, true, 1},
        {"persona1=+12", false, true, 12},
        {"persona1=$1A", false, true, 1},
        {"persona1=12 34", false, true, 1},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Options o = load_text(dir, QByteArray("[Main]\r\n") + c.line + "\r\n");
        EXPECT_EQ(o.nado_m_zh, c.nado_m_zh) << c.line;
        EXPECT_EQ(o.nado_skvoz, c.nado_skvoz) << c.line;
        EXPECT_EQ(o.persona1, c.persona1) << c.line;
    }
}

TEST(Options, NamesMatchWithoutRegardToCaseAndOnlyInSectionMain) {
    TempFolder dir;
    // The lines under [Other] use real option names, which must not count outside [Main].
    Options o = load_text(dir,
                          "[Other]\nnado_wiki=1\npersona1=99\n"
                          "[MAIN]\nNADO_Prim=1\n Persona1 = 42 \nGED_PATH=/data/ged\n"
                          "FIO_DO=<<\n");
    EXPECT_FALSE(o.nado_wiki);
    EXPECT_TRUE(o.nado_prim);
    EXPECT_EQ(o.persona1, 42);
    EXPECT_EQ(o.ged_path, "/data/ged");
    EXPECT_EQ(o.fio_do, "<<");

    // Writing updates the keys where they stand, in their own spelling.
    o.persona1 = 7;
    // The file saved over is not the one loaded: its [main] holds a single key. Persona1 changes
    // where it stands, and the missing keys follow it, beginning with nado_skvoz.
    QString text = QString::fromUtf8(save_over(dir, "[Other]\nnado_wiki=1\n[main]\nPersona1=42\n", o));
    EXPECT_TRUE(text.startsWith("[Other]\nnado_wiki=1\n[main]\nPersona1=7\nnado_skvoz=1\n")) << text.toStdString();
    EXPECT_EQ(text.count("persona1", Qt::CaseInsensitive), 1);
}

TEST(Options, ForeignLinesStayAndExistingKeysKeepTheirPlace) {
    TempFolder dir;
    const QByteArray before =
        "; settings of the author\r\n"
        "[Window]\r\n"
        "left=10\r\n"
        "\r\n"
        "[Main]\r\n"
        "nado_wiki=0\r\n"
        "; keep me\r\n"
        "colour=blue\r\n"
        "fio_do=<b>\r\n"
        "persona1=5\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=1\r\n";
    Options o = load_text(dir, before);
    o.nado_wiki = true;
    o.persona1 = 12;
    // This must not reach the file: the expected text below still has fio_do=<b>.
    o.fio_do = "changed in memory";
    o.ged_path = "/home/u";
    const QByteArray after = save_over(dir, before, o);
    // Missing keys go after the section's last key and before the blank line ahead of [Last]. They
    // come in the usual order, less nado_wiki and persona1, which were already present.
    const QByteArray expected =
        "; settings of the author\r\n"
        "[Window]\r\n"
        "left=10\r\n"
        "\r\n"
        "[Main]\r\n"
        "nado_wiki=1\r\n"
        "; keep me\r\n"
        "colour=blue\r\n"
        "fio_do=<b>\r\n"
        "persona1=12\r\n"
        "nado_skvoz=1\r\nnado_kod=1\r\nnado_kol=1\r\nnado_m_zh=0\r\nnado_deti=0\r\n"
        "nado_parents=1\r\nnado_occu=1\r\nnado_prim=0\r\nnado_supr=1\r\nnado_pust=1\r\n"
        "nado_vnesh=0\r\nnado_sort=0\r\nnado_dev=1\r\nged_path=/home/u\r\nnado_povtor=0\r\n"
        "nado_sobyt=0\r\nnado_brak=0\r\nnado_istoch=0\r\nnado_ukaz=0\r\nnado_mesta=0\r\nnado_zhiv=0\r\nnado_kniga=0\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=1\r\n";
    EXPECT_EQ(after, expected);
}

TEST(Options, HandWrittenFioSurvivesManyRuns) {
    TempFolder dir;
    // The single quotes protect the two leading spaces. Loading strips the quotes, while saving
    // must leave the line with them.
    dir.write("Morvesk.ini", "[Main]\nfio_do='  <i>'\nfio_posle=</i>\n");
    for (int run = 0; run < 3; ++run) {
        Options o = load_options(dir.file("Morvesk.ini"), dir.path());
        EXPECT_EQ(o.fio_do, "  <i>");
        EXPECT_EQ(o.fio_posle, "</i>");
        o.nado_kod = run % 2;
        // A field emptied in memory must not blank the hand-written line, or the next run would
        // load nothing.
        o.fio_do.clear();
        ASSERT_TRUE(save_options(o, dir.file("Morvesk.ini"), nullptr));
    }
    EXPECT_TRUE(dir.read("Morvesk.ini").startsWith("[Main]\nfio_do='  <i>'\nfio_posle=</i>\n"));
}

TEST(Options, MissingSectionIsAddedAtTheEndAndLineEndsAreKept) {
    TempFolder dir;
    // The old last line has no line end; it gets one, then a blank line, before [Main]. The new
    // lines take the file's own LF instead of the CRLF of a fresh file.
    const QByteArray after = save_over(dir, "[Window]\nleft=10", Options{});
    EXPECT_TRUE(after.startsWith("[Window]\nleft=10\n\n[Main]\nnado_skvoz=1\n"));
    EXPECT_FALSE(after.contains('\r'));
    EXPECT_TRUE(after.endsWith("persona1=1\nnado_povtor=0\nnado_sobyt=0\nnado_brak=0\nnado_istoch=0\n"
                               "nado_ukaz=0\nnado_mesta=0\nnado_zhiv=0\nnado_kniga=0\n"));
}

TEST(Options, Windows1251FileIsReadAndRewrittenInWindows1251) {
    TempFolder dir;
    const QString russian = QString::fromUtf8("Родословная Иванова");
    const QByteArray before = encode_cp1251(
        "[Main]\r\nged_path=C:\\" + russian + QString::fromUtf8("\r\nfio_do=«\r\n[Прочее]\r\nk=ё\r\n"));
    Options o = load_text(dir, before);
    EXPECT_EQ(o.ged_path, "C:\\" + russian);
    EXPECT_EQ(o.fio_do, QString::fromUtf8("«"));
    const QByteArray after = save_over(dir, before, o);
    // Cyrillic letters written in UTF-8 would make the bytes valid, so this shows that the
    // encoding was not switched on saving.
    EXPECT_FALSE(is_valid_utf8(after));
    EXPECT_TRUE(after.contains(encode_cp1251(QString::fromUtf8("[Прочее]\r\nk=ё\r\n"))));
    EXPECT_EQ(load_options(dir.file("Morvesk.ini"), dir.path()).ged_path, "C:\\" + russian);
}

TEST(Options, Utf8FileWithBomKeepsItsBom) {
    TempFolder dir;
    // The byte order mark must be skipped on reading, or the first line would not be taken for
    // [Main] and ged_path would not be found.
    Options o = load_text(dir, "\xEF\xBB\xBF[Main]\nged_path=/дом\n");
    EXPECT_EQ(o.ged_path, QString::fromUtf8("/дом"));
    EXPECT_TRUE(save_over(dir, "\xEF\xBB\xBF[Main]\nged_path=/дом\n", o).startsWith("\xEF\xBB\xBF[Main]\nged_path=/дом\n"));
}

TEST(Options, ValuesAreCutAt2047Characters) {
    TempFolder dir;
    // Each ж takes two bytes in UTF-8, 6000 in all, so the cut is shown to count characters and
    // not bytes.
    const QString long_path = QString(3000, QChar(u'ж'));
    Options o = load_text(dir, "[Main]\nged_path=" + long_path.toUtf8() + "\n");
    EXPECT_EQ(o.ged_path, long_path.left(IniFile::kMaxValueLength));
}

TEST(Options, ValuesThatWouldNotReadBackAreQuoted) {
    TempFolder dir;
    Options o;
    // A bare leading space would be trimmed on reading, so saving has to protect it. A line break
    // cannot stay in a one-line value and comes back as a space.
    for (const QString& path : {QString(" /lead/space"), QString("\"quoted\""), QString("a\nb")}) {
        o.ged_path = path;
        save_over(dir, "", o);
        QString expected = path;
        expected.replace('\n', ' ');
        EXPECT_EQ(load_options(dir.file("Morvesk.ini"), dir.path()).ged_path, expected);
    }
}

TEST(Options, UnwritableFileFailsWithAMessageAndLeavesTheOldFile) {
    TempFolder dir;
    QString error;
    EXPECT_FALSE(save_options(Options{}, dir.file("missing/Morvesk.ini"), &error));
    EXPECT_TRUE(error.contains("missing/Morvesk.ini") || error.contains("missing\\Morvesk.ini")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8("Не удалось записать файл «")));

    // A folder in place of the file: the rename fails, nothing is destroyed.
    QDir(dir.path()).mkdir("Morvesk.ini");
    // Cleared so that the first failure's message cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(save_options(Options{}, dir.file("Morvesk.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.file("Morvesk.ini")).isDir());
}

TEST(Options, SetOptionAppliesOverrides) {
    Options o;
    EXPECT_TRUE(set_option(o, "nado_wiki", "1"));
    EXPECT_TRUE(o.nado_wiki);
    EXPECT_TRUE(set_option(o, "NADO_DEV", "0"));
    EXPECT_FALSE(o.nado_dev);
    EXPECT_TRUE(set_option(o, "persona1", "0x1A"));
    EXPECT_EQ(o.persona1, 26);
    EXPECT_TRUE(set_option(o, "nado_povtor", "1"));
    EXPECT_TRUE(o.nado_povtor);
    EXPECT_EQ(option_value(o, "nado_povtor"), "1");
    // Pairs each key with a pointer to its field, so a key wired to the wrong field fails on
    // o.*field.
    const std::pair<const char*, bool Options::*> details[] = {
        {"nado_sobyt", &Options::nado_sobyt}, {"nado_brak", &Options::nado_brak},
        {"nado_istoch", &Options::nado_istoch}, {"nado_ukaz", &Options::nado_ukaz},
        {"nado_mesta", &Options::nado_mesta}, {"nado_zhiv", &Options::nado_zhiv},
        {"nado_kniga", &Options::nado_kniga}};
    for (const auto& [key, field] : details) {
        EXPECT_TRUE(set_option(o, key, "1")) << key;
        EXPECT_TRUE(o.*field) << key;
        EXPECT_EQ(option_value(o, key), "1") << key;
    }
    EXPECT_TRUE(set_option(o, "fio_do", " <b> "));
    EXPECT_EQ(o.fio_do, " <b> ");

    const Options before = o;
    // A refused call returns false and leaves the old value in place, whether the name is unknown
    // or the value does not parse.
    EXPECT_FALSE(set_option(o, "nado_nothing", "1"));
    EXPECT_FALSE(set_option(o, "nado_kod", "yes"));
    EXPECT_FALSE(set_option(o, "persona1", ""));
    EXPECT_EQ(o.nado_kod, before.nado_kod);
    EXPECT_EQ(o.persona1, 26);

    // option_value gives the stored form, so a value can be put back.
    EXPECT_EQ(option_value(o, "persona1"), "26");
    EXPECT_EQ(option_value(o, "Nado_Wiki"), "1");
    EXPECT_EQ(option_value(o, "fio_do"), " <b> ");
    // An unknown name gives no value at all, which a caller can tell from a known option holding
    // an empty text.
    EXPECT_FALSE(option_value(o, "unknown").has_value());
}
