#include "gedcom/encoding.h"

#include <QFile>

#include <gtest/gtest.h>

// UTF-8 is recognised even when an exporter cut a character between a line
// and its CONC continuation; any other fault, before or after such a cut,
// makes the file something else.
TEST(DetectEncoding, Utf8WithCharactersCutBeforeConc) {
    struct Case {
        const char* bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"0 HEAD\n1 NOTE \xD0\x9F\xD0\n2 CONC \x96x\n", true},
        {"0 HEAD\r\n1 NOTE \xE2\x80\r\n\r\n2 CONC \x94x\r\n", true},         // across an empty line
        {"0 HEAD\n1 NOTE \xD0\n2 CONT \x96x\n", false},                      // CONT lines are not joined
        {"0 HEAD\n1 NOTE \xD0\n2 CONC x\n", false},                          // nothing to join
        {"0 HEAD\n1 NOTE \xD0\x9F\xFF\n1 NOTE \xD0\n2 CONC \x96\n", false},  // a fault before the cut
        {"0 HEAD\n1 NOTE \xD0\n2 CONC \x96\n1 NOTE \xD0\x9F\xFF\n", false},  // a fault after it
        // Windows-1251: a one-letter word at a line end looks like a cut character.
        {"0 HEAD\n1 NAME \xDF\n1 NOTE \xCF\xF0\xE8\xE2\xE5\xF2\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detect_encoding(QByteArray(c.bytes)) == GedcomEncoding::Utf8, c.utf8) << c.bytes;
}

TEST(JoinSplitUtf8, MovesTheCutBytesBeforeTheLineEnd) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"1 NOTE a\xD0\n2 CONC \x96" "b\n", "1 NOTE a\xD0\x96\n2 CONC b\n"},
        {"1 NOTE \xE2\r\n2 CONC \x80\x94\r\n2 CONC \xD0", "1 NOTE \xE2\x80\x94\r\n2 CONC \r\n2 CONC \xD0"},
        {"1 NOTE \xD0\n2 CONT \x96\n", "1 NOTE \xD0\n2 CONT \x96\n"},
        {"plain\nlines\n", "plain\nlines\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(join_split_utf8(QByteArray(c.in)), QByteArray(c.out)) << c.in;
}

namespace {

// `count` Cyrillic letters in UTF-8 ("ж" is D0 B6) on a NOTE line.
QByteArray cyrillic_note(int count) {
    QByteArray note = "1 NOTE ";
    for (int i = 0; i < count; ++i) note += "\xD0\xB6";
    return note + "\n";
}

}  // namespace

// A file that is not wholly valid UTF-8 is still UTF-8 when its well-formed
// multi-byte characters number at least a hundred times its invalid bytes.
// Overlong forms, surrogates, code points above U+10FFFF and stray
// continuation bytes are invalid, every byte of them.
TEST(DetectEncoding, Utf8WithAFewInvalidBytes) {
    struct Case {
        QByteArray bytes;
        bool utf8;
    };
    const QByteArray head = "0 HEAD\n1 CHAR UTF-8\n";
    const Case cases[] = {
        {head + cyrillic_note(100) + "1 NOTE \xFF\n", true},
        {head + cyrillic_note(99) + "1 NOTE \xFF\n", false},
        {head + cyrillic_note(200) + "1 NOTE \xC0\x80\n", true},       // overlong: 2 bytes
        {head + cyrillic_note(199) + "1 NOTE \xC0\x80\n", false},
        {head + cyrillic_note(300) + "1 NOTE \xED\xA0\x80\n", true},   // surrogate: 3 bytes
        {head + cyrillic_note(299) + "1 NOTE \xED\xA0\x80\n", false},
        {head + cyrillic_note(399) + "1 NOTE \xF4\x90\x80\x80\n", false},  // above U+10FFFF
        // Windows-1251 Cyrillic words.
        {head + "1 NOTE \xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0\n", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(detect_encoding(cases[i].bytes) == GedcomEncoding::Utf8, cases[i].utf8) << "case " << i;
}

TEST(DecodeGedcom, EveryInvalidUtf8ByteBecomesOneReplacementCharacter) {
    struct Case {
        QByteArray bytes;
        const char16_t* text;
        qint64 count;
        std::vector<qsizetype> listed;  // the first replacement after each line end
    };
    const Case cases[] = {
        {"a\xFF" "b", u"a\uFFFDb", 1, {1}},
        {"\xE2\x82" "A", u"\uFFFD\uFFFDA", 2, {0}},                // cut short: each byte
        {"\xC0\x80" "x", u"\uFFFD\uFFFDx", 2, {0}},                // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3, {0}},          // surrogate
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3, {0}},          // overlong of three bytes
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4, {0}},  // above U+10FFFF
        {"\xF5\x80" "a", u"\uFFFD\uFFFDa", 2, {0}},
        {"\xEF\xBF\xBD\xEF\xBF\xBF", u"\uFFFD\uFFFF", 0, {}},     // U+FFFD and U+FFFF as written
        {"\xEF\xBF\xBD\xFF", u"\uFFFD\uFFFD", 1, {1}},
        {"\xF0\x9F\x98\x80\x80", u"\U0001F600\uFFFD", 1, {2}},  // a stray continuation after a whole character
        {"\xFF\r\xFF\xFF\n\n\xFF", u"\uFFFD\r\uFFFD\uFFFD\n\n\uFFFD", 4, {0, 2, 6}},
        {"\xD0\xB6\n2 CONC x", u"\u0436\n2 CONC x", 0, {}},
        {"\xEF\xBB\xBF\xD0\n2 CONC \xB6\xFE", u"\u0436\n2 CONC \uFFFD", 1, {9}},  // BOM dropped, split joined
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DecodedText d = decode_gedcom_text(cases[i].bytes, GedcomEncoding::Utf8);
        EXPECT_EQ(d.text, QString::fromUtf16(cases[i].text)) << "case " << i;
        EXPECT_EQ(d.invalid_count, cases[i].count) << "case " << i;
        EXPECT_EQ(d.invalid_bytes, cases[i].listed) << "case " << i;
    }
}

TEST(EncodingChoice, NamesAndWhatEachChoiceReads) {
    const auto choices = encoding_choices();
    ASSERT_EQ(choices.size(), 9u);
    EXPECT_EQ(choices.front().choice, EncodingChoice::Auto);
    EXPECT_EQ(QString::fromUtf8(choices.front().caption), QString::fromUtf8("Автоматически"));
    struct Case {
        const char* name;
        GedcomEncoding reads;  // of the bytes below
    };
    // Windows-1251 bytes with a byte-order mark of UTF-16 LE in front: only
    // the automatic choice and utf-16 look at the mark.
    const QByteArray bytes("\xFF\xFE" "0\0 \0H\0E\0A\0D\0", 14);
    const Case cases[] = {
        {"auto", GedcomEncoding::Utf16LE},      {"AUTO", GedcomEncoding::Utf16LE},
        {"windows-1251", GedcomEncoding::Cp1251}, {"utf-8", GedcomEncoding::Utf8},
        {"utf-16", GedcomEncoding::Utf16LE},    {"ansel", GedcomEncoding::Ansel},
        {"koi8-r", GedcomEncoding::Koi8r},      {"ibm866", GedcomEncoding::Ibm866},
        {"windows-1252", GedcomEncoding::Cp1252}, {"Windows-1250", GedcomEncoding::Cp1250},
    };
    for (const Case& c : cases) {
        const auto choice = encoding_choice_named(QString::fromLatin1(c.name));
        ASSERT_TRUE(choice.has_value()) << c.name;
        EXPECT_EQ(resolve_encoding(bytes, *choice), c.reads) << c.name;
    }
    EXPECT_FALSE(encoding_choice_named(QStringLiteral("cp1251")).has_value());
    EXPECT_FALSE(encoding_choice_named(QString()).has_value());
    // utf-16 without a mark: big-endian when the zero bytes say so, else little-endian.
    EXPECT_EQ(resolve_encoding(QByteArray("\0" "0\0 \0H\0E\0A\0D", 12), EncodingChoice::Utf16), GedcomEncoding::Utf16BE);
    EXPECT_EQ(resolve_encoding(QByteArray("0 HEAD"), EncodingChoice::Utf16), GedcomEncoding::Utf16LE);
}

// The one-byte code pages added for Western and Central European files.
TEST(DecodeGedcom, CentralEuropeanAndDosCodePages) {
    EXPECT_EQ(decode_gedcom("Stanis\xB3" "aw Godzisz\xF3w \x9C", GedcomEncoding::Cp1250), QString::fromUtf8("Stanisław Godziszów ś"));
    EXPECT_EQ(decode_gedcom("Fr\x82mont \x81\xA4\xE1", GedcomEncoding::Cp437), QString::fromUtf8("Frémont üñß"));
    EXPECT_EQ(decode_gedcom("\x81\x83", GedcomEncoding::Cp1250), QString::fromUtf16(u"\u0081\u0083"));  // undefined: kept
}

// The automatic choice tells the three Windows code pages apart on short
// files of real-looking text: Czech and Slovak (č ř š ž ľ) and Polish (ł ż)
// in Windows-1250, French in Windows-1252, Russian in Windows-1251.
TEST(EncodingDetection, TellsTheWindowsCodePagesApart) {
    struct Case {
        const char* file;
        GedcomEncoding encoding;
        const char* word;
    };
    const Case cases[] = {
        {"encoding/czech_1250.ged", GedcomEncoding::Cp1250, "Dvořák"},
        {"encoding/polish_1250.ged", GedcomEncoding::Cp1250, "Stanisław"},
        {"encoding/french_1252.ged", GedcomEncoding::Cp1252, "Lefèvre"},
        {"encoding/russian_1251.ged", GedcomEncoding::Cp1251, "Кузнецов"},
    };
    for (const Case& c : cases) {
        QFile file(QStringLiteral(TARVENGA_TEST_DATA_DIR "/") + QString::fromUtf8(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(encoding_name(detect_encoding(bytes)), encoding_name(c.encoding)) << c.file;
        EXPECT_TRUE(decode_gedcom(bytes, detect_encoding(bytes)).contains(QString::fromUtf8(c.word))) << c.file;
    }
}
