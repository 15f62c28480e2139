/*
 * Steps through UTF-16 text by character, taking a high and low surrogate together as one and a
 * lone surrogate as one by itself.
 */
#include "base/code_points.h"

namespace code_points {

int count(const QString& text) {
    int n = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

// For a letter, a surrogate pair and a letter, `chars` 2 gives offset 3.
int utf16_offset(const QString& text, int chars) {
    const int size = text.size();
    int i = 0;
    for (int n = 0; n < chars && i < size; ++n) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) ++i;
        ++i;
    }
    return i;
}

}  // namespace code_points
