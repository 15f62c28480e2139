#pragma once

#include <QString>

// Texts of reports are counted in Unicode characters (code points), as the
// user sees them; QString counts UTF-16 units, which differ for characters
// outside the Basic Multilingual Plane.
namespace code_points {

// Number of characters in `text`.
int count(const QString& text);

// UTF-16 offset at which the character with index `chars` starts; the text's
// UTF-16 length when `chars` reaches past its end, 0 when it is negative.
int utf16_offset(const QString& text, int chars);

}  // namespace code_points
