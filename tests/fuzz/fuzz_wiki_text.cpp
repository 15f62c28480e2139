// Wiki escaping: any text. Lines keep their order and their ends; a line
// either comes back as it was or as one nowiki run (or several, split only
// between "|" and "|") whose content, unescaped, is the line.
#include "reports/wiki_text.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

QStringList lines_of(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.split(u'\n');
}

QString unescaped(QString line) {
    const QString open = QStringLiteral("<nowiki>");
    const QString close = QStringLiteral("</nowiki>");
    if (!line.startsWith(open) || !line.endsWith(close)) return line;
    line = line.mid(open.size(), line.size() - open.size() - close.size());
    if (line.contains(QStringLiteral("<nowiki>")) && !line.contains(QStringLiteral("|</nowiki><nowiki>|"))) abort();
    line.replace(QStringLiteral("</nowiki><nowiki>"), QString());
    if (line.contains(u'<') || line.contains(u'>')) abort();
    return line.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString out = wiki_data(text);
    const QStringList in_lines = lines_of(text);
    const QStringList out_lines = lines_of(out);
    if (in_lines.size() != out_lines.size()) abort();
    for (qsizetype i = 0; i < in_lines.size(); ++i) {
        const QString& line = out_lines[i];
        const bool escaped = line.startsWith(QStringLiteral("<nowiki>"));
        if (unescaped(line) != in_lines[i]) abort();
        // Nothing outside nowiki may hold a character the wiki reads as markup.
        qsizetype first = 0;
        while (first < line.size() && (line[first] == u' ' || line[first] == u'\t')) ++first;
        if (!escaped && (line.contains(u'|') || line.contains(u'<') || line.contains(u'[') ||
                         line.contains(u'{') || QStringView(line).mid(first).startsWith(u'=')))
            abort();
    }
    return 0;
}
