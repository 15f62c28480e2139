/*
 * Checks how paragraphs become RTF and how the result reaches the disk. The byte tests call
 * rtf_bytes directly, the save tests look at the folder after save_rtf succeeds or throws, and the
 * last ones read a saved file back through pandoc. Cases are written as pairs of text and bold
 * length, and the expected bytes leave out the header and the closing brace.
 */
#include "reports/rtf_writer.h"

#include "app/errors.h"
#include "support/temp_folder.h"
#include "support/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

std::vector<Paragraph> paras(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<Paragraph> out;
    for (const auto& [text, bold] : list) out.push_back({QString::fromUtf8(text), bold});
    return out;
}

// Cuts out what lies between the header's last control word and the brace that closes the
// document. The 6 is the length of the marker, its line end included, so the header must end with
// that marker.
QByteArray body_of(const QByteArray& rtf) {
    const qsizetype start = rtf.indexOf("\\fs24\n") + 6;
    return rtf.mid(start, rtf.lastIndexOf('}') - start);
}

TEST(RtfWriter, HeaderDeclaresCodePageFontAndSize) {
    const QByteArray rtf = rtf_bytes({});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("Times New Roman;"));
    EXPECT_TRUE(rtf.contains("\\fs24"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

struct EscapeCase {
    const char* text;
    int bold;
    const char* rtf;
};

TEST(RtfWriter, EscapesAndBoldRuns) {
    const EscapeCase cases[] = {
        {"plain", 0, "plain\\par\n"},
        {"", 0, "\\par\n"},
        {"a\\b{c}", 0, "a\\\\b\\{c\\}\\par\n"},
        {"a\tb", 0, "a\\tab b\\par\n"},
        {"Яа", 1, "{\\b \\u1071\\'df}\\u1072\\'e0\\par\n"},
        {"ёЁ", 0, "\\u1105\\'b8\\u1025\\'a8\\par\n"},
        {"\xEF\xBF\xBF", 0, "\\u-1\\'3f\\par\n"},                       // U+FFFF
        {"\xF0\x9F\x98\x80" "x", 1, "{\\b \\u-10179\\'3f\\u-8704\\'3f}x\\par\n"},  // U+1F600
        {"ab", 2, "{\\b ab}\\par\n"},
        {"a\x01" "b", 0, "ab\\par\n"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(body_of(rtf_bytes(paras({{c.text, c.bold}}))), QByteArray(c.rtf));
    }
}

TEST(RtfWriter, OutputIsAsciiOnly) {
    const QByteArray rtf = rtf_bytes(paras({{"Иванов Иван, 日本, ü", 6}}));
    // Where char is signed, a byte above 0x7F is negative and would pass without the cast.
    for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfWriter, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    dir.write("out.rtf", "old report");
    save_rtf(paras({{"Новый", 0}}), dir.file("out.rtf"));
    EXPECT_TRUE(dir.read("out.rtf").startsWith("{\\rtf1"));
    // Hidden files are listed too, so a leftover temporary file shows even under a dotted name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.rtf"});
}

TEST(RtfWriter, FailedSaveNamesTheFileAndTheReason) {
    TempFolder dir;
    // The folder "missing" is never created, so no file can be made in it.
    const QString path = dir.file("missing/out.rtf");
    try {
        save_rtf(paras({{"x", 0}}), path);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("»: "))) << e.what();
        EXPECT_FALSE(e.message().endsWith(QStringLiteral("»: ."))) << "no reason given";
    }
}

TEST(RtfWriter, FailedSaveKeepsTheOldFile) {
    TempFolder dir;
    // A folder where the file should be: the rename cannot replace it.
    QDir(dir.path()).mkpath("out.rtf/inside");
    EXPECT_THROW(save_rtf(paras({{"x", 0}}), dir.file("out.rtf")), FileError);
    EXPECT_TRUE(QFileInfo(dir.file("out.rtf/inside")).isDir());
    // Only files are listed, so the folder out.rtf does not appear and an empty list means no
    // temporary file stayed behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A real RTF reader reads the saved file back: the paragraphs' text and which
// characters are bold.
void expect_read_back(const std::vector<Paragraph>& doc) {
    // GTEST_SKIP returns from this helper only, so the helper must be void and callers should do
    // nothing after it.
    if (!rtf_reader_available()) GTEST_SKIP() << "pandoc is not installed";
    TempFolder dir;
    save_rtf(doc, dir.file("out.rtf"));
    const QStringList read = read_rtf(dir.file("out.rtf"));
    EXPECT_EQ(read, expected_reading(doc));
}

TEST(RtfWriter, ReaderSeesPlainReport) {
    // Bold lengths count characters, not UTF-8 bytes, and here take in the blank after the name:
    // "1. Иванов Иван Петрович. " is 25 long.
    expect_read_back(paras({
        {"1. Иванов Иван Петрович. Дата рождения: 05.01.1900. Место рождения: Москва.", 25},
        {"2. Щукина {Ёлка} \\ Мария.. (1900-1950). ", 27},
        {"Примечание в две строки,", 0},
        {"вторая строка.", 0},
        {"", 0},
        {" Персон в родословной росписи: 2.", 0},
        {" Роспись сформирована 17.12.2026 04:06:20.", 0},
    }));
}

TEST(RtfWriter, ReaderSeesWikiReport) {
    expect_read_back(paras({
        {"{| class=\"wikitable\" border=1", 0},
        {"!Родословная роспись всех персон.", 0},
        {"|-", 0},
        {"|'''1. Иванов Иван.''' Дата рождения: ?.", 20},
        {"|-", 0},
        {"|Персон в родословной росписи: 1.", 0},
        {"|}", 0},
    }));
}

}  // namespace
