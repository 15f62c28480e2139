#include "reports/wiki_text.h"

namespace {

bool holds_markup(QStringView line) {
    static const QString kSingles = QStringLiteral("|{}[]<>&");
    for (QChar c : line)
        if (kSingles.contains(c)) return true;
    for (const char* pair : {"''", "~~", "__"})
        if (line.contains(QLatin1String(pair))) return true;
    // A line that begins with a blank is a preformatted block; one whose first
    // other character is one of these a list, heading, rule or table line.
    if (!line.isEmpty() && (line[0] == u' ' || line[0] == u'\t')) return true;
    return !line.isEmpty() && QStringLiteral("=*#:;!-").contains(line[0]);
}

void append_line(QString& out, QStringView line) {
    if (!holds_markup(line)) {
        out += line;
        return;
    }
    out += QStringLiteral("<nowiki>");
    QChar previous;
    for (QChar c : line) {
        // Some wiki readers split a table cell at "||" even inside nowiki; two
        // nowiki runs show the same text to every reader.
        if (c == u'|' && previous == u'|') out += QStringLiteral("</nowiki><nowiki>");
        previous = c;
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    out += QStringLiteral("</nowiki>");
}

}  // namespace

QString wiki_data(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
        append_line(out, QStringView(text).mid(start, i - start));
        if (i == text.size()) break;
        const qsizetype end = (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? i + 2 : i + 1;
        out += QStringView(text).mid(i, end - i);
        start = end;
        i = end - 1;
    }
    return out;
}
