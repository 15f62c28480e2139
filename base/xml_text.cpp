/*
 * Scans UTF-16 text once, joining surrogate pairs into code points to test each, and starts a copy
 * only at the first one that must go.
 */
#include "base/xml_text.h"

bool xml_allowed(char32_t c) {
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;
    // The mask drops the plane and the lowest bit: 0x1FFFE and 0x1FFFF both give 0xFFFE.
    if ((c & 0xFFFE) == 0xFFFE) return false;
    return c <= 0x10FFFF;
}

QString xml_cleaned(const QString& text) {
    QString out;
    bool changed = false;  // until then `out` is empty: the text so far is kept as it stands
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        // An unpaired half keeps its own value, which xml_allowed refuses as a surrogate.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (xml_allowed(c)) {
            if (changed) out += QStringView(text).mid(i, units);
        } else if (!changed) {
            changed = true;
            out.reserve(text.size());
            out += QStringView(text).left(i);
        }
        // Skips the low half of a pair, which would otherwise be tested alone and refused.
        i += units - 1;
    }
    return changed ? out : text;
}
