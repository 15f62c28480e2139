#include "base/errors.h"
#include "gedcom/gedcom_input.h"

#include <QDir>
#include <QFileInfo>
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
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), split(c.lines)) << c.bytes;
}

// GEDCOM 7 writes an "@" that begins a value doubled; a file whose header
// says 7 is read with one, on the first line of a value and on a CONT line
// alike, and only at the value's start. A value that would then read as a
// pointer keeps both. Any other version keeps "@@" as written.
TEST(GedcomInput, Gedcom7DoubledAtBeginningAValue) {
    const QByteArray v7 = "0 HEAD\n1 GEDC\n2 VERS 7.0\n";
    const QByteArray v551 = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n";
    struct Case {
        QByteArray head;
        const char* line;
        const char* read;
    };
    const Case cases[] = {
        {v7, "1 NOTE @@me and @I are handles", "1 NOTE @me and @I are handles"},
        {v7, "2 CONT @@@@@ has four", "2 CONT @@@@ has four"},
        {v7, "0 @N1@ SNOTE @@ two leading", "0 @N1@ SNOTE @ two leading"},
        {v7, "1 NOTE doubled @@ inside", "1 NOTE doubled @@ inside"},
        {v7, "1 NOTE @@N1@", "1 NOTE @@N1@"},
        {v7, "1 NOTE @N1@", "1 NOTE @N1@"},
        {"0 HEAD\n1 SOUR x\n2 VERS 7.0\n1 GEDC\n2 VERS 7.0.1\n", "1 NOTE @@x", "1 NOTE @x"},
        {v551, "1 NOTE @@ two leading", "1 NOTE @@ two leading"},
        {"0 HEAD\n1 SOUR x\n2 VERS 7.0\n", "1 NOTE @@x", "1 NOTE @@x"},  // a program's version
        {"", "1 NOTE @@x", "1 NOTE @@x"},                                  // no header
    };
    for (const Case& c : cases) {
        const QStringList lines = lines_of(c.head + "0 @I1@ INDI\n" + c.line + "\n0 TRLR\n");
        EXPECT_EQ(lines.value(lines.size() - 2), QString::fromUtf8(c.read)) << c.line << " after " << c.head.constData();
    }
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
        {QByteArray("\x1A" "\r\n \x1A\t\n"), "пуст"},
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

// Ctrl-Z ends the file only where nothing but Ctrl-Z, blanks, tabs and line
// ends follows it; any other Ctrl-Z is removed from its line, which goes on,
// and the warning names the lines (counted in the file as it is).
TEST(GedcomInput, CtrlZEndsOnlyATailOfNothing) {
    struct Case {
        const char* bytes;
        const char* lines;    // joined by '|'
        const char* warning;  // its "Строки: ..." part; empty: no warning
    };
    const Case cases[] = {
        {"0 HEAD\n1 X\n\x1A", "0 HEAD|1 X", ""},
        {"0 HEAD\r\n1 X\r\n\x1A\x1A \r\n\t\x1A\n", "0 HEAD|1 X", ""},  // the first Ctrl-Z of the tail ends
        {"0 HEAD\n1 X\x1A\n", "0 HEAD|1 X", ""},
        {"0 HEAD\n1 NOTE ab\x1A" "cd\n1 Y\n", "0 HEAD|1 NOTE abcd|1 Y", "Строки: 2."},
        {"0 HEAD\n1 X\n\x1A" "0 @I1@ INDI\n\x1A", "0 HEAD|1 X|0 @I1@ INDI", "Строки: 3."},
        {"\x1A" "0 HEAD\r1 A\x1A\r1 B\r\x1A\r", "0 HEAD|1 A|1 B", "Строки: 1, 2."},  // CR line ends
        {"0 HEAD\n\x1A\x1A" "1 X\n", "0 HEAD|1 X", "Строки: 2."},
    };
    for (const Case& c : cases) {
        GedcomInput input = GedcomInput::from_bytes(c.bytes, QStringLiteral("t.ged"));
        QStringList lines;
        QString line;
        while (input.read_line(line)) lines << line;
        EXPECT_EQ(lines, split(c.lines)) << c.bytes;
        if (*c.warning == 0) {
            EXPECT_TRUE(input.warnings().isEmpty()) << c.bytes;
        } else {
            ASSERT_EQ(input.warnings().size(), 1) << c.bytes;
            EXPECT_TRUE(input.warnings()[0].contains(QStringLiteral("«t.ged»"))) << input.warnings()[0].toStdString();
            EXPECT_TRUE(input.warnings()[0].contains(QStringLiteral("Ctrl-Z"))) << input.warnings()[0].toStdString();
            EXPECT_TRUE(input.warnings()[0].endsWith(QString::fromUtf8(c.warning))) << input.warnings()[0].toStdString();
        }
    }
}

// A UTF-8 file with a few invalid bytes is read as UTF-8; the warning lists
// the first ten lines with invalid bytes and counts the rest.
TEST(GedcomInput, InvalidUtf8BytesAreReplacedAndTheirLinesNamed) {
    QByteArray bytes = "0 HEAD\r\n1 CHAR UTF-8\r\n";  // lines 1 and 2
    for (int i = 0; i < 3000; ++i) bytes += "1 NOTE \xD0\x96\xD0\xB8\xD0\xBB\r\n";  // "Жил": lines 3..3002
    for (int line = 3003; line < 3015; ++line) bytes += line == 3005 ? "1 NOTE \xFF\xFE\r\n" : "1 NOTE \xFF\r\n";
    GedcomInput input = GedcomInput::from_bytes(bytes, QStringLiteral("t.ged"));
    EXPECT_EQ(input.encoding(), GedcomEncoding::Utf8);
    QString line;
    for (int i = 0; i < 3; ++i) input.read_line(line);
    EXPECT_EQ(line, QString::fromUtf8("1 NOTE Жил"));
    for (int i = 3; i < 3005; ++i) input.read_line(line);
    EXPECT_EQ(line, QString::fromUtf16(u"1 NOTE \uFFFD\uFFFD"));
    ASSERT_EQ(input.warnings().size(), 1);
    EXPECT_EQ(input.warnings()[0],
              QString::fromUtf8("Файл «t.ged» прочитан как UTF-8, хотя в нём есть недопустимые байты (13): каждый "
                                "заменён знаком «\xEF\xBF\xBD». Строки: 3003, 3004, 3005, 3006, 3007, 3008, 3009, "
                                "3010, 3011, 3012 и ещё 2."));
}

TEST(GedcomInput, OnlyRegularFilesAreOpened) {
    struct Case {
        QString path;
        const char* message;
    };
    const QString dir = QDir::tempPath();
    std::vector<Case> cases = {
        {dir, "«%1» — не обычный файл"},
        {QStringLiteral("/nonexistent/tree.ged"), "Файл GEDCOM «%1» не найден."},
    };
    if (QFileInfo::exists(QStringLiteral("/dev/zero"))) cases.push_back({QStringLiteral("/dev/zero"), "«%1» — не обычный файл"});
    for (const Case& c : cases) {
        try {
            GedcomInput::open_file(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message).arg(QDir::toNativeSeparators(c.path)));
        }
    }
}
