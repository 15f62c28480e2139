#include "gedcom/gedcom_input.h"
#include "gedcom/id_map.h"

#include <QStringList>
#include <gtest/gtest.h>

// Plain numbers are kept by number, in a vector for the small ones and a hash
// for the rest; the vector grows as ids are met and takes over the entries of
// the hash it comes to cover. Ids on both sides of that move must keep their
// numbers and their first header lines.
TEST(IdMap, PlainNumbersAcrossTheGrowingVector) {
    QByteArray text = "0 HEAD\n";
    text += "0 @I100000@ INDI\n";  // line 2: above the vector's first bound
    text += "0 @I2147483647@ INDI\n1 FAMC @F7@\n";
    for (int n = 1; n <= 20000; ++n) text += "0 @I" + QByteArray::number(n) + "@ INDI\n";
    text += "0 @I100001@ INDI\n";  // the vector grows past 100000 here
    const qint64 repeat_line = 4 + 20000 + 2;
    text += "0 @I100000@ INDI\n";  // repeats the header of line 2
    text += "0 @F7@ FAM\n1 HUSB @I100000@\n1 WIFE @I0100000@\n0 TRLR\n";

    GedcomInput input = GedcomInput::from_bytes(text, QStringLiteral("t.ged"));
    IdMap ids;
    ids.scan(input);

    for (const qint32 n : {1, 777, 20000, 100000, 100001, 2147483647})
        EXPECT_EQ(ids.reference_number(IdMap::Persons, u'I' + QString::number(n)), n) << n;
    EXPECT_EQ(ids.header_number(IdMap::Persons, u"I100000", 2), 100000);
    // Fresh numbers count up from 2147483647, then wrap round to the lowest
    // numbers no id has taken: the repeated header first, then "0100000".
    EXPECT_EQ(ids.header_number(IdMap::Persons, u"I100000", repeat_line), 20001);
    EXPECT_EQ(ids.reference_number(IdMap::Persons, u"I0100000"), 20002);
    EXPECT_EQ(ids.reference_number(IdMap::Persons, u"I20001"), 0);  // never met
    EXPECT_EQ(ids.reference_number(IdMap::Persons, u"P777"), 0);    // never met, its number taken by "I777"
    EXPECT_EQ(ids.reference_number(IdMap::Families, u"F7"), 7);
    EXPECT_EQ(ids.duplicates(),
              QStringList{QString::fromUtf8("@I100000@ — строки 2, ") + QString::number(repeat_line)});
}
