#pragma once

#include <QString>

// Text that goes into an XML document (the PDF's XMP metadata, the parts of
// an ODT package, the title of an HTML page) comes from the data and may hold
// characters XML 1.0 cannot carry, which make the whole document unreadable
// to a strict reader.

// True when XML text may carry the code point: tab, line feed, carriage
// return and everything from U+0020 up, but surrogates and non-characters
// (U+FDD0..U+FDEF and the last two code points of every plane, U+FFFE and
// U+FFFF among them).
bool xml_allowed(char32_t c);

// `text` without the characters XML cannot carry: the other control
// characters, unpaired surrogates and non-characters are left out (a
// replacement character would show a mark where the data had nothing
// visible). A text without them comes back unchanged.
QString xml_cleaned(const QString& text);
