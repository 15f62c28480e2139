#include "app/errors.h"
#include "gedcom/gedcom_input.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList lines_of(const QByteArray& bytes) {
    GedcomInput input = GedcomInput::from_bytes(bytes, QStringLiteral("t.ged"));
    QStringList lines;
    QString line;
    while (input.read_line(line)) lines << line;
    return lines;
}

QStringList split(const char* joined) { return QString::fromUtf8(joined).split(u'|'); }

}  // namespace

TEST(GedcomInput, LineEnds) {
    struct Case {
        const char* bytes;
        const char* lines;  // joined by '|'
    };
    const Case cases[] = {
        {"0 HEAD\n1 X\n", "0 HEAD|1 X"},
        {"0 HEAD\r\n1 X\r\n", "0 HEAD|1 X"},
        {"0 HEAD\n1 X", "0 HEAD|1 X"},                 // last line without its end
        {"0 HEAD\n\n1 X\n", "0 HEAD||1 X"},            // an empty line is a line
        {"0 HEAD\r1 X\r", "0 HEAD|1 X"},               // no LF at all: CR ends lines
        {"0 HEAD\n1 A\rB\n", "0 HEAD|1 AB"},           // a lone CR among LFs is dropped
        {"0 HEAD\r1 A\r1 B\n1 C\r", "0 HEAD|1 A|1 B|1 C"},  // mostly CR: CR and LF end lines
        {"0 HEAD\n\r1 X\n\r", "0 HEAD|1 X|"},          // LF CR pairs
        {"0 HEAD\n1 X\n\x1A" "1 Y\n", "0 HEAD|1 X"},   // Ctrl-Z ends the file
        {"0 HEAD\n1 X\x1A\n1 Y\n", "0 HEAD|1 X"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), split(c.lines)) << c.bytes;
}

TEST(GedcomInput, CanonicalColumns) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0 @I1@ INDI", "0 @I1@ INDI"},
        {"  1 NAME Иван /Иванов/", "1 NAME Иван /Иванов/"},
        {"\t0   @I1@   indi", "0 @I1@ INDI"},
        {"1  name  Иван  /Иванов/ ", "1 NAME  Иван  /Иванов/ "},  // the value is untouched
        {"1 sex M", "1 SEX M"},
        {"1\tBIRT", "1 BIRT"},
        {"0 @I 1@  INDI", "0 @I 1@ INDI"},
        {"10 NOTE x", "10 NOTE x"},                                 // two-digit level: as it is
        {"  12  note  x", "12  note  x"},
        {"1 note @n1@ is the value", "1 NOTE @n1@ is the value"},
        {"", ""},
        {"   ", ""},
        {"x y", "x y"},
        {"0 @I1@", "0 @I1@"},
        {"2 plac Москва", "2 PLAC Москва"},
    };
    for (const Case& c : cases) {
        QString line = QString::fromUtf8(c.in);
        GedcomInput::canonicalise(line);
        EXPECT_EQ(line, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(GedcomInput, RejectsWhatIsNoGedcom) {
    struct Case {
        QByteArray bytes;
        const char* words;  // part of the message
    };
    const Case cases[] = {
        {QByteArray(), "пуст"},
        {QByteArray("\n\r\n  \n"), "пуст"},
        {QByteArray("\x1A" "0 HEAD\n"), "пуст"},
        {QByteArray("0 HEAD\n1 X\0\x01\x02\n", 14), "строке 2"},
        {QByteArray("Hello, world\nnot a family tree\n"), "нет ни одной строки уровня 0"},
        {QByteArray("\x89PNG\r\n\x1a\n"), "нет ни одной строки уровня 0"},
    };
    for (const Case& c : cases) {
        try {
            GedcomInput::from_bytes(c.bytes, QStringLiteral("/x/f.ged"));
            ADD_FAILURE() << "accepted: " << c.bytes.toStdString();
        } catch (const GedcomError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("/x/f.ged"))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.what();
        }
    }
}

TEST(GedcomInput, MissingFileNamesThePath) {
    try {
        GedcomInput::open_file(QStringLiteral("/nonexistent/tree.ged"));
        FAIL();
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/tree.ged")));
    }
}

TEST(GedcomInput, LineNumbersFollowTheFile) {
    GedcomInput input = GedcomInput::from_bytes("0 HEAD\r\n\r\n  1 X\r\n0 TRLR", QStringLiteral("t"));
    QString line;
    std::vector<qint64> numbers;
    while (input.read_line(line)) numbers.push_back(input.line_number());
    EXPECT_EQ(numbers, (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_TRUE(input.at_end());
    EXPECT_FALSE(input.read_line(line));
    EXPECT_TRUE(line.isEmpty());
}

TEST(GedcomInput, Utf8CharacterSplitBeforeConcIsJoinedWhole) {
    // "Ж" is D0 96: the exporter cut between its two bytes.
    const QByteArray bytes("0 HEAD\n1 NOTE \xD0\x9F\xD1\x80\xD0\n2 CONC \x96\xD0\xB0\n1 PLAC \xD0\n2 CONC \x96x\n");
    GedcomInput input = GedcomInput::from_bytes(bytes, QStringLiteral("t"));
    EXPECT_EQ(input.encoding(), GedcomEncoding::Utf8);
    QStringList lines;
    QString line;
    while (input.read_line(line)) lines << line;
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QString::fromUtf8("1 PLAC Ж"));
    EXPECT_EQ(lines[4], QString::fromUtf8("2 CONC x"));
    EXPECT_EQ(lines[1] + lines[2].mid(7), QString::fromUtf8("1 NOTE ПрЖа"));
    EXPECT_EQ(lines[1], QString::fromUtf8("1 NOTE ПрЖ"));
}
