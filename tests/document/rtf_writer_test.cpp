/*
 * Checks the RTF that rtf_bytes makes of a list of paragraphs and the file that save_rtf puts on
 * disk. The bytes are searched or compared directly for the header, title, page settings, escapes,
 * bold groups and heading styles. Saving is tried in temporary folders, both where it succeeds and
 * where it must fail without leaving files behind. Two kinds of test hand a saved file to other
 * programs, LibreOffice with poppler and pandoc, and skip themselves where these are not
 * installed.
 */
#include "document/rtf_writer.h"

#include "base/errors.h"
#include "support/temp_folder.h"
#include "support/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The number beside each text is its bold prefix in characters, not in UTF-8 bytes; the style
// stays at its default.
std::vector<Paragraph> paras(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<Paragraph> out;
    for (const auto& [text, bold] : list) out.push_back({QString::fromUtf8(text), bold});
    return out;
}

// Cuts out what lies between the header and the brace that closes the document. The footer has
// \fs24 too, but only the header's is followed by a line feed, so the six characters searched for
// include it.
QByteArray body_of(const QByteArray& rtf) {
    const qsizetype start = rtf.indexOf("\\fs24\n") + 6;
    return rtf.mid(start, rtf.lastIndexOf('}') - start);
}

TEST(RtfWriter, HeaderDeclaresCodePageFontAndSize) {
    // No paragraphs at all must still give a complete document, from the opening group to the
    // closing brace.
    const QByteArray rtf = rtf_bytes({});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("Times New Roman;"));
    EXPECT_TRUE(rtf.contains("\\fs24"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

// A4 paper, margins of 2 cm, the page number centred in the footer; the
// title, escaped like the text, only when there is one.
TEST(RtfWriter, PageAndTitle) {
    const QByteArray rtf = rtf_bytes(paras({{"x", 0}}), QStringLiteral("Роспись {1}. Иванов"));
    // RTF measures in twips, 1440 to the inch: 1134 / 1440 * 2.54 gives the 2 cm.
    for (const char* part : {"\\paperw11906\\paperh16838", "\\margl1134\\margr1134\\margt1134\\margb1134",
                             "{\\footer\\pard\\plain\\qc\\f0\\fs24{\\field{\\*\\fldinst PAGE}",
                             "{\\info{\\title \\u1056\\'d0"})
        EXPECT_TRUE(rtf.contains(part)) << part << "\n" << rtf.toStdString();
    // An unescaped brace in the title would open or close a group inside the information block.
    EXPECT_TRUE(rtf.contains("\\{1\\}. \\u1048")) << rtf.toStdString();
    // The information block stands before the page settings and the text.
    EXPECT_LT(rtf.indexOf("{\\info"), rtf.indexOf("\\paperw"));
    EXPECT_LT(rtf.indexOf("{\\footer"), rtf.indexOf("x\\par"));
    EXPECT_FALSE(rtf_bytes(paras({{"x", 0}})).contains("\\info"));
}

// LibreOffice, where it is installed, lays the file out on A4 pages with
// their numbers.
TEST(RtfWriter, LibreOfficePrintsA4WithPageNumbers) {
    const QString office = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (office.isEmpty() || pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    TempFolder dir;
    std::vector<Paragraph> doc;
    for (int i = 1; i <= 150; ++i) doc.push_back({QStringLiteral("%1. Иванов Иван. Строка росписи.").arg(i), 2});
    save_rtf(doc, dir.file("out.rtf"), QStringLiteral("Восходящая родословная роспись. Иванов Иван"));
    QProcess convert;
    // A profile inside the temporary folder keeps the run apart from the user's settings and from
    // a LibreOffice that is already open.
    convert.start(office, {"--headless", "-env:UserInstallation=file://" + dir.path() + "/profile",
                           "--convert-to", "pdf", "--outdir", dir.path(), dir.file("out.rtf")});
    ASSERT_TRUE(convert.waitForFinished(180000));
    ASSERT_TRUE(QFile::exists(dir.file("out.pdf"))) << convert.readAllStandardError().toStdString();
    QProcess info;
    info.start(pdfinfo, {dir.file("out.pdf")});
    info.waitForFinished(30000);
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(facts.contains("(A4)")) << facts.toStdString();
    EXPECT_TRUE(facts.contains("Восходящая родословная роспись. Иванов Иван")) << facts.toStdString();
    QProcess text;
    text.start(pdftotext, {"-layout", dir.file("out.pdf"), "-"});
    text.waitForFinished(30000);
    // pdftotext ends each page with a form feed; the empty piece after the last one is dropped.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    // Must stop the test here, since the loop below reads the first two pages.
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = pages[i].split(u'\n', Qt::SkipEmptyParts);
        // The footer is the lowest text on a page, so its last line must be the bare page number.
        EXPECT_EQ(lines.last().trimmed(), QString::number(i + 1)) << pages[i].toStdString();
    }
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
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
    // the cast.
    for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfWriter, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    dir.write("out.rtf", "old report");
    save_rtf(paras({{"Новый", 0}}), dir.file("out.rtf"));
    EXPECT_TRUE(dir.read("out.rtf").startsWith("{\\rtf1"));
    // Hidden files are listed too, so that a leftover whose name starts with a dot is seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.rtf"});
}

TEST(RtfWriter, FailedSaveNamesTheFileAndTheReason) {
    TempFolder dir;
    // The folder "missing" is never made, so the file cannot be created.
    const QString path = dir.file("missing/out.rtf");
    try {
        save_rtf(paras({{"x", 0}}), path);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("»: "))) << e.what();
        // This ending would mean that the system's reason came out empty.
        EXPECT_FALSE(e.message().endsWith(QStringLiteral("»: ."))) << "no reason given";
    }
}

TEST(RtfWriter, FailedSaveKeepsTheOldFile) {
    TempFolder dir;
    // A folder where the file should be: the rename cannot replace it.
    QDir(dir.path()).mkpath("out.rtf/inside");
    EXPECT_THROW(save_rtf(paras({{"x", 0}}), dir.file("out.rtf")), FileError);
    EXPECT_TRUE(QFileInfo(dir.file("out.rtf/inside")).isDir());
    // Only files are listed, so the folder out.rtf does not count and a temporary file left by the
    // failed save would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A real RTF reader reads the saved file back: the paragraphs' text and which
// characters are bold.
void expect_read_back(const std::vector<Paragraph>& doc) {
    // The skip returns from this helper only, so a caller should have nothing after the call that
    // relies on the reading.
    if (!rtf_reader_available()) GTEST_SKIP() << "pandoc is not installed";
    TempFolder dir;
    save_rtf(doc, dir.file("out.rtf"));
    const QStringList read = read_rtf(dir.file("out.rtf"));
    EXPECT_EQ(read, expected_reading(doc));
}

// The bold prefix of 27 in the second paragraph takes in the braces, the backslash and the blank
// after "Мария..", so escaping must not shift where bold ends. The empty paragraph and the leading
// blanks are there to be read back as well.
TEST(RtfWriter, ReaderSeesPlainReport) {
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

// Wiki markup holds lone braces, which must come back as text. The prefix of 20 ends after the
// first of the three closing apostrophes, so bold stops in the middle of the markup.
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

// Titles and headings get styles of their own, with outline levels for an
// office program's navigator; after each the body text's look comes back.
// A document of body paragraphs carries no stylesheet at all.
TEST(RtfWriter, RolesBecomeStylesWithOutlineLevels) {
    std::vector<Paragraph> doc;
    doc.push_back({QStringLiteral("Роспись"), 0, ParagraphStyle::title});
    doc.push_back({QStringLiteral("Поколение 1"), 0, ParagraphStyle::heading1});
    doc.push_back({QStringLiteral("1. Иванов."), 3});
    doc.push_back({QStringLiteral("А"), 0, ParagraphStyle::heading2});
    doc.push_back({QStringLiteral("x"), 0});
    const QByteArray rtf = rtf_bytes(doc);
    EXPECT_TRUE(rtf.contains("{\\stylesheet{\\s0")) << rtf.toStdString();
    EXPECT_LT(rtf.indexOf("{\\fonttbl"), rtf.indexOf("{\\stylesheet"));
    for (const char* style : {"{\\s1\\outlinelevel0", "{\\s2\\outlinelevel1", "heading 1;", "heading 2;", "Title;"})
        EXPECT_TRUE(rtf.contains(style)) << style;
    // With \pard\plain in front, the search finds the paragraphs and not the stylesheet's entries;
    // \outlinelevel0 keeps \s1 from matching \s15.
    const qsizetype title = rtf.indexOf("\\pard\\plain\\s15");
    const qsizetype h1 = rtf.indexOf("\\pard\\plain\\s1\\outlinelevel0");
    const qsizetype h2 = rtf.indexOf("\\pard\\plain\\s2\\outlinelevel1");
    // indexOf gives -1 for a missing part, which would pass as "before"; once the title is known
    // to be found, each later comparison also proves that its right side was found.
    ASSERT_GT(title, 0);
    EXPECT_LT(title, h1);
    EXPECT_LT(h1, rtf.indexOf("{\\b 1. }"));
    EXPECT_LT(h1, h2);
    // Paragraph settings in RTF last until \pard, so without this reset "x" would keep the look of
    // the heading before it.
    EXPECT_TRUE(rtf.contains("\\par\n\\pard\\plain\\f0\\fs24\nx\\par")) << rtf.toStdString();
    EXPECT_FALSE(rtf_bytes(paras({{"x", 0}})).contains("stylesheet"));
}
