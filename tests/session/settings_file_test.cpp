#include "base/ini_file.h"
#include "base/options.h"
#include "base/text_codec.h"
#include "support/temp_folder.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QByteArray utf16(const QString& text, QStringEncoder::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// Every key the program writes is present, so a save changes persona1 alone.
const char* const kSettings =
    "; Настройки Тарвенги\r\n[Main]\r\nnado_skvoz=1\r\nnado_kod=1\r\nnado_kol=1\r\nnado_m_zh=0\r\n"
    "nado_deti=0\r\nnado_parents=1\r\nnado_occu=1\r\nnado_prim=0\r\nnado_supr=1\r\nnado_pust=1\r\n"
    "nado_vnesh=0\r\nnado_sort=0\r\nnado_wiki=1\r\nnado_dev=1\r\nged_path=C:\\Родословная\r\n"
    "persona1=7\r\n[Чужая]\r\nключ = значение ё  \r\n;  «заметка»\n";

// A settings file in each encoding the program meets: the options are read,
// and the rewritten file is in the same encoding, every other line byte for
// byte as it was.
TEST(SettingsFile, ReadAndWrittenBackInItsOwnEncoding) {
    const QString text = QString::fromUtf8(kSettings);
    const QString after = QString(text).replace(QStringLiteral("persona1=7\r\n"),
                                                 QStringLiteral("persona1=8\r\nnado_povtor=0\r\nnado_sobyt=0\r\nnado_brak=0\r\n"
                                                                "nado_istoch=0\r\nnado_ukaz=0\r\nnado_mesta=0\r\n"
                                                                "nado_zhiv=0\r\nnado_kniga=0\r\n"));
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray expected;
        IniFile::Encoding encoding;
    } cases[] = {
        {"UTF-8", text.toUtf8(), after.toUtf8(), IniFile::Encoding::Utf8},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + text.toUtf8(), "\xEF\xBB\xBF" + after.toUtf8(), IniFile::Encoding::Utf8Bom},
        {"UTF-16 LE", utf16(text, QStringEncoder::Utf16LE), utf16(after, QStringEncoder::Utf16LE),
         IniFile::Encoding::Utf16Le},
        {"UTF-16 BE", utf16(text, QStringEncoder::Utf16BE), utf16(after, QStringEncoder::Utf16BE),
         IniFile::Encoding::Utf16Be},
        {"Windows-1251", encode_cp1251(text), encode_cp1251(after), IniFile::Encoding::Cp1251},
        {"Windows-1251 after a UTF-8 mark", "\xEF\xBB\xBF" + encode_cp1251(text),
         "\xEF\xBB\xBF" + encode_cp1251(after), IniFile::Encoding::Cp1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString path = dir.write("Morvesk.ini", c.before);
        EXPECT_EQ(IniFile::from_bytes(c.before).encoding(), c.encoding);
        Options o = load_options(path, dir.path());
        EXPECT_TRUE(o.nado_wiki);
        EXPECT_EQ(o.persona1, 7);
        EXPECT_EQ(o.ged_path, QStringLiteral("C:\\Родословная"));
        o.persona1 = 8;
        QString error;
        ASSERT_TRUE(save_options(o, path, &error)) << error.toStdString();
        EXPECT_EQ(dir.read("Morvesk.ini"), c.expected);
    }
}

// Files the program reads but does not change go back to their very bytes:
// a second mark after the file's own, a lone byte after UTF-16 text, line
// ends of every kind, no line end at the end.
TEST(SettingsFile, UntouchedFilesKeepTheirBytes) {
    const QByteArray files[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF[Main]\nk=v",
        utf16(QStringLiteral("[Main]\r\nk=в\r"), QStringEncoder::Utf16LE) + "\x41",
        "[Main]\rk=1\n\r\nx=\xC0\xFF",
        "",
    };
    for (const QByteArray& bytes : files) EXPECT_EQ(IniFile::from_bytes(bytes).to_bytes(), bytes);
}

// A Windows-1251 file given a path the code page cannot hold: the file turns
// into UTF-8 (with a BOM) rather than lose the path.
TEST(SettingsFile, ValueBeyondTheCodePageKeepsTheValue) {
    TempFolder dir;
    const QString path = dir.write("Morvesk.ini", encode_cp1251(QString::fromUtf8(kSettings)));
    Options o = load_options(path, dir.path());
    o.ged_path = QStringLiteral("/home/家族/Родословная");
    QString error;
    ASSERT_TRUE(save_options(o, path, &error));
    EXPECT_EQ(load_options(path, dir.path()).ged_path, o.ged_path);
    EXPECT_EQ(IniFile::read(path).value("Чужая", "ключ"), QStringLiteral("значение ё"));
}

// Each known key whose value is not understood (not a number, or a number out
// of range: a flag other than 0 or 1, a person number below 1) is named once;
// missing keys, numbers in any accepted form and the text keys raise nothing.
TEST(SettingsFile, ValuesNotUnderstoodAreReportedOnce) {
    TempFolder dir;
    const QString path = dir.write(
        "Morvesk.ini", "[Main]\nnado_kol=abc\nnado_wiki=2\npersona1=0x1A\nNADO_SORT= yes\nfio_do=<b>\n"
                       "persona1=zzz\nunknown=what\n");
    QStringList problems;
    const Options o = load_options(path, dir.path(), &problems);
    EXPECT_TRUE(o.nado_kol);
    EXPECT_FALSE(o.nado_sort);
    EXPECT_EQ(o.persona1, 26);
    EXPECT_EQ(problems, (QStringList{"Настройка nado_kol=abc не понята: взято значение по умолчанию.",
                                     "Настройка nado_sort=yes не понята: взято значение по умолчанию.",
                                     "Настройка nado_wiki=2 не понята: взято значение по умолчанию."}));

    const QString negative = dir.write("Morvesk.ini", "[Main]\nnado_kol=1\npersona1=-5\nnado_prim=0x1\n");
    problems.clear();
    const Options o2 = load_options(negative, dir.path(), &problems);
    EXPECT_EQ(o2.persona1, 1);
    EXPECT_TRUE(o2.nado_prim);
    EXPECT_EQ(problems, QStringList{"Настройка persona1=-5 не понята: взято значение по умолчанию."});
    Options set;
    EXPECT_FALSE(set_option(set, "nado_wiki", "2"));
    EXPECT_FALSE(set_option(set, "persona1", "0"));
    EXPECT_TRUE(set_option(set, "persona1", "12"));
}

}  // namespace
