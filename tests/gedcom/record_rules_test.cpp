/*
 * Imports whole small files and compares the rows they leave in Persons and Familys. Each test
 * keeps a table of RuleCase and hands every entry to check(), which puts in the header where
 * asked, imports into a new TestUnit and compares both tables. The first test covers record types
 * and the numbers given to ids, the second the lines inside a person's record, the third the text
 * of notes and of the records they point to.
 */
#include "gedcom/import_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

// The record reader on files that do not keep to the usual order of lines:
// records told by their tag, groups handled whatever came before them, notes
// kept as NOTE records. Fields of a person row:
// N|FIO|F1|F2|SEX|DR|DR2|PLACE_R|PLACE|OCCU|FAMC|DD|NOTES (NULL as "~", CR LF
// in NOTES as "/"); of a family row: N|HUSB|WIFE.
namespace {

// Unlike a list of records after a fixed header, the text here is a complete file, so a case can
// leave the header out.
struct RuleCase {
    const char* what;
    const char* file;  // the whole file; "HEAD" at its start stands for a three-line header
    std::vector<const char*> persons;
    std::vector<const char*> familys;
};

const char* kHeader = "0 HEAD\n1 SOUR X\n2 NAME Some Program\n";

// Lives in the unnamed namespace, so a helper of the same name in another test file does not clash
// with it at link time.
QStringList list(const std::vector<const char*>& v) {
    QStringList out;
    for (const char* s : v) out << QString::fromUtf8(s);
    return out;
}

void check(const RuleCase& c) {
    TestUnit t;
    QByteArray file(c.file);
    // mid(5) cuts off the four letters and the line feed, so "HEAD\n0 TRLR\n" becomes the three
    // header lines followed by "0 TRLR\n". A text starting with "0 @I1@" passes through unchanged.
    if (file.startsWith("HEAD\n")) file = kHeader + file.mid(5);
    import_bytes(t, file);
    EXPECT_EQ(persons(t), list(c.persons)) << c.what;
    EXPECT_EQ(familys(t), list(c.familys)) << c.what;
}

}  // namespace

TEST(RecordRules, HeaderAndRecordsToldByTheirTag) {
    // In the long case 12, 7, 3 and 5 come from the ids themselves. @I12@ finds 12 taken, so it
    // gets 13, one above the highest number in use, and the four unusable ids after it get 14 to
    // 17; @F2@ on an INDI line is still person 2. WIFE @I12@ must therefore yield 13: pointers are
    // followed by the whole id, not by its digits. Persons and families are numbered apart, so
    // both can have a 1.
    const RuleCase cases[] = {
        {"a file without a header: its first line is a record",
         "0 @I1@ INDI\n1 NAME Иван /Иванов/\n0 @I2@ INDI\n1 SEX F\n0 TRLR\n",
         {"1|Иванов Иван|Иванов|~|0|~|~|~|~|~|0|~|~", "2|~|~|~|1|~|~|~|~|~|0|~|~"}, {}},
        {"ids that are no letters and digits get fresh numbers (Heredis)",
         "HEAD\n0 @3I@ INDI\n1 NAME A /B/\n0 @4I@ INDI\n1 FAMC @1U@\n0 @1U@ FAM\n1 HUSB @3I@\n1 WIFE @4I@\n0 TRLR\n",
         {"1|B A|B|~|0|~|~|~|~|~|0|~|~", "2|~|~|~|0|~|~|~|~|~|1|~|~"}, {"1|1|2"}},
        {"letters and digits keep their number; taken, zero, odd and huge ids get fresh ones",
         "HEAD\n0 @P12@ INDI\n0 @IND7@ INDI\n0 @I0003@ INDI\n0 @5@ INDI\n0 @I12@ INDI\n0 @I0@ INDI\n"
         "0 @P_1@ INDI\n0 @I12A@ INDI\n0 @I99999999999@ INDI\n0 @F2@ INDI\n"
         "0 @F1@ FAM\n1 HUSB @P12@\n1 WIFE @I12@\n0 TRLR\n",
         {"12|~|~|~|0|~|~|~|~|~|0|~|~", "7|~|~|~|0|~|~|~|~|~|0|~|~", "3|~|~|~|0|~|~|~|~|~|0|~|~",
          "5|~|~|~|0|~|~|~|~|~|0|~|~", "13|~|~|~|0|~|~|~|~|~|0|~|~", "14|~|~|~|0|~|~|~|~|~|0|~|~",
          "15|~|~|~|0|~|~|~|~|~|0|~|~", "16|~|~|~|0|~|~|~|~|~|0|~|~", "17|~|~|~|0|~|~|~|~|~|0|~|~",
          "2|~|~|~|0|~|~|~|~|~|0|~|~"},
         {"1|12|13"}},
        {"the tag, not the id, tells a record",
         "HEAD\n0 @I1@ NOTE не человек\n0 @I2@ INDI\n1 SEX F\n0 @S1@ SOUR\n1 TITL x\n0 TRLR\n",
         {"2|~|~|~|1|~|~|~|~|~|0|~|~"}, {}},
    };
    for (const RuleCase& c : cases) check(c);
}

TEST(RecordRules, GroupsWhateverTheirOrder) {
    // Fields of repeated groups are settled one by one: a second birth without a date replaces the
    // place Тула by Орёл but leaves DR and DR2, while one dated неизвестно replaces DR and empties
    // DR2, so the two never come from different groups. Within a group the empty DATE and the
    // level-3 1899 are passed over, 1900 is taken and 1901 comes too late. For NAME // the row has
    // an empty F1, which is not the same as NULL.
    const RuleCase cases[] = {
        {"SEX, _UID and NUMB before NAME (GEDKeeper, TMG)",
         "HEAD\n0 @I1@ INDI\n1 SEX F\n1 _UID 0A1B\n1 NUMB 12\n1 NAME Анна Мария Анатольевна /Иванова/\n2 GIVN Анна\n"
         "1 BIRT\n2 DATE 1900\n0 TRLR\n",
         {"1|Иванова Анна Мария Анатольевна|Иванова|~|1|1900|1900-01-01|~|~|~|0|~|~"}, {}},
        {"FAMC after an undated death, SEX after a birth",
         "HEAD\n0 @I1@ INDI\n1 DEAT Y\n1 FAMC @F2@\n1 BIRT\n2 DATE 1900\n1 SEX F\n0 TRLR\n",
         {"1|~|~|~|1|1900|1900-01-01|~|~|~|2|?|~"}, {}},
        {"places after a DATE line and after a level-3 line",
         "HEAD\n0 @I1@ INDI\n1 RESI\n2 DATE 1920\n2 PLAC Тула\n1 BIRT\n2 DATE 1900\n3 TIME 10:00\n2 PLAC Орёл\n0 TRLR\n",
         {"1|~|~|~|0|1900|1900-01-01|Орёл|Тула|~|0|~|~"}, {}},
        {"a later undated birth keeps the date; DR2 comes from the dated group",
         "HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 5 JAN 1900\n2 PLAC Тула\n1 BIRT\n2 PLAC Орёл\n"
         "0 @I2@ INDI\n1 BIRT\n2 DATE 5 JAN 1900\n1 BIRT\n2 DATE неизвестно\n0 TRLR\n",
         {"1|~|~|~|0|5 JAN 1900|1900-01-05|Орёл|~|~|0|~|~", "2|~|~|~|0|неизвестно|~|~|~|~|0|~|~"}, {}},
        {"a group's first non-empty DATE counts; level-3 DATE lines do not",
         "HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE\n3 DATE 1899\n2 DATE 1900\n2 DATE 1901\n1 DEAT\n2 DATE 1950\n1 DEAT\n0 TRLR\n",
         {"1|~|~|~|0|1900|1900-01-01|~|~|~|0|1950|~"}, {}},
        {"deaths and births none of which is dated",
         "HEAD\n0 @I1@ INDI\n1 DEAT\n2 PLAC Тула\n1 DEAT Y\n1 BIRT\n0 TRLR\n",
         {"1|~|~|~|0|?|~|~|~|~|0|?|~"}, {}},
        {"FAMC at any level, the last one counts; no pointer, no link",
         "HEAD\n0 @I1@ INDI\n1 BIRT\n2 FAMC @F1@\n1 ADOP\n2 FAMC @F2@\n1 FAMC ?\n0 TRLR\n",
         {"1|~|~|~|0|?|~|~|~|~|2|~|~"}, {}},
        {"the first NAME that names someone; else the first NAME",
         "HEAD\n0 @I1@ INDI\n1 NAME /?/\n1 NAME Иван /Иванов/\n1 NAME Пётр /Петров/\n"
         "0 @I2@ INDI\n1 NAME //\n1 NAME ?\n0 TRLR\n",
         {"1|Иванов Иван|Иванов|~|0|~|~|~|~|~|0|~|~", "2|?||~|0|~|~|~|~|~|0|~|~"}, {}},
        {"the last OCCU and RESI place; SEX other than M or F writes nothing",
         "HEAD\n0 @I1@ INDI\n1 SEX F\n1 SEX U\n1 OCCU кузнец\n1 OCCU пахарь\n1 RESI\n2 PLAC Тула\n1 RESI\n2 DATE 1900\n"
         "0 TRLR\n",
         {"1|~|~|~|1|~|~|~|Тула|пахарь|0|~|~"}, {}},
        {"lines without a one-digit level are never read for a tag; one without any level continues the value",
         "HEAD\n0 @I1@ INDI\n1 SEX F\n12 SEX M\n1 NOTE a\nNOTE b\n2 CONT c\n0 TRLR\n",
         {"1|~|~|~|1|~|~|~|~|~|0|~|/a/NOTE b/c"}, {}},
    };
    for (const RuleCase& c : cases) check(c);
}

TEST(RecordRules, NotesInlineAndInNoteRecords) {
    // In the first case the record N1 gives first, " part" and a new line with second; the CONC
    // under its SOUR line is left out. The person's own CONC +x is then added to the end, giving
    // /first part/second+x. The pointer to @N9@ finds no record, so its CONT line goes with it. N1
    // stands after the person who uses it, so a pointer cannot be settled when its line is read.
    const RuleCase cases[] = {
        {"a pointer gives the record's text, wherever its CONC and CONT lines stand",
         "HEAD\n0 @I1@ INDI\n1 NOTE @N1@\n2 CONC +x\n1 NOTE inline\n1 NOTE @N9@\n2 CONT lost\n"
         "0 @N1@ NOTE first\n1 CONC  part\n1 SOUR @S1@\n2 CONC not this\n1 CONT second\n0 TRLR\n",
         {"1|~|~|~|0|~|~|~|~|~|0|~|/first part/second+x/inline"}, {}},
        {"a pointer with blanks around it; a record without text on its first line",
         "HEAD\n0 @N1@ NOTE\n1 CONT a\n0 @I1@ INDI\n1 NOTE  @N1@ \n0 TRLR\n",
         {"1|~|~|~|0|~|~|~|~|~|0|~|//a"}, {}},
        {"only a pointer to no record: no note",
         "HEAD\n0 @I1@ INDI\n1 NOTE @N1@\n0 TRLR\n",
         {"1|~|~|~|0|~|~|~|~|~|0|~|~"}, {}},
        {"notes inside a birth are not the person's; a note after it is",
         "HEAD\n0 @I1@ INDI\n1 BIRT\n2 NOTE x\n3 CONT y\n2 NOTE @N1@\n1 NOTE z\n0 @N1@ NOTE w\n0 TRLR\n",
         {"1|~|~|~|0|?|~|~|~|~|0|~|/z"}, {}},
        {"notes at any level elsewhere, in file order",
         "HEAD\n0 @I1@ INDI\n1 DEAT\n2 NOTE a\n3 CONC b\n1 SOUR @S1@\n2 NOTE @N1@\n1 NOTE c\n"
         "0 @N1@ NOTE n\n0 TRLR\n",
         {"1|~|~|~|0|~|~|~|~|~|0|?|/ab/n/c"}, {}},
    };
    for (const RuleCase& c : cases) check(c);
}
