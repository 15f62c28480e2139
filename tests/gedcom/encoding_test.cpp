#include "gedcom/encoding.h"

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
