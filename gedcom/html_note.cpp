/*
 * Turns a note's markup into plain text in two stages: a cheap test for a familiar tag, then a
 * single left-to-right pass that drops tags and decodes entities. The test guards the pass, so a
 * note without such a tag keeps even its entities as written: "Tom &amp; Ann" stays unchanged. The
 * functions share no mutable state, and the in-place variant rewrites just the tail of its string.
 */
#include "gedcom/html_note.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tag name of a tag starting at `at` ("<p class=x>" -> "p", "</DIV>" ->
// "div"), with whether it closes; empty when `at` starts no tag.
QString tag_name(QStringView text, qsizetype at, bool* closing) {
    qsizetype i = at + 1;
    *closing = i < text.size() && text[i] == u'/';
    if (*closing) ++i;
    const qsizetype begin = i;
    while (i < text.size() && text[i].isLetterOrNumber() && text[i].unicode() < 128) ++i;
    if (i == begin || i >= text.size()) return {};
    // A name must end in ">", a blank or "/", so "<br/>" gives "br" while "<a@b>" gives nothing
    // and stays in the text.
    if (text[i] != u'>' && text[i] != u' ' && text[i] != u'/') return {};
    return text.mid(begin, i - begin).toString().toLower();
}

// Decides whether a note counts as HTML at all; once it does, html_to_text also removes tags
// missing from this list.
bool known_tag(const QString& name) {
    static const QStringList kTags{"p",  "br", "div", "span", "b",  "i",  "u",  "font", "a",  "ul", "ol",
                                   "li", "h1", "h2",  "h3",   "h4", "h5", "h6", "strong", "em", "sup", "sub"};
    return kTags.contains(name);
}

bool breaks_line(const QString& name, bool closing) {
    if (name == u"br") return true;
    return closing && (name == u"p" || name == u"div" || name == u"li" || (name.size() == 2 && name[0] == u'h'));
}

// A character entity at `at` ("&amp;", "&#1078;", "&#x436;"): its text and
// length, or an empty text when `at` starts none.
QString entity(QStringView text, qsizetype at, qsizetype* length) {
    const qsizetype semi = text.indexOf(u';', at);
    // The ";" may stand at most 10 characters after the "&", so an ampersand in ordinary prose
    // does not pair with a distant semicolon.
    if (semi < 0 || semi - at > 10) return {};
    const QStringView name = text.mid(at + 1, semi - at - 1);
    *length = semi - at + 1;
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
        // Zero and values above 0x10FFFF are no Unicode characters; the empty result leaves the
        // source text standing.
        if (!ok || code == 0 || code > 0x10FFFF) return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const struct {
        const char16_t* name;
        const char16_t* text;
    } kNamed[] = {{u"amp", u"&"},      {u"lt", u"<"},      {u"gt", u">"},     {u"quot", u"\""},
                  {u"apos", u"'"},     {u"nbsp", u" "},    {u"mdash", u"—"},  {u"ndash", u"–"},
                  {u"laquo", u"«"},    {u"raquo", u"»"},   {u"hellip", u"…"}, {u"copy", u"©"},
                  {u"bdquo", u"„"},    {u"ldquo", u"“"},   {u"rdquo", u"”"},  {u"rsquo", u"’"}};
    for (const auto& e : kNamed)
        if (name == QStringView(e.name)) return QString::fromUtf16(e.text);
    return {};
}

}  // namespace

bool looks_like_html(QStringView text) {
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        bool closing = false;
        if (known_tag(tag_name(text, at, &closing))) return true;
    }
    return false;
}

QString html_to_text(QStringView text) {
    QString out;
    // The output never outgrows the input: the shortest breaking tag, "<br>", turns four
    // characters into two.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'<') {
            bool closing = false;
            const QString name = tag_name(text, i, &closing);
            const qsizetype close = text.indexOf(u'>', i);
            if (!name.isEmpty() && close > i) {
                if (breaks_line(name, closing)) out += kCrLf;
                i = close + 1;
                continue;
            }
        } else if (c == u'&') {
            qsizetype length = 0;
            const QString decoded = entity(text, i, &length);
            if (!decoded.isEmpty()) {
                out += decoded;
                // Skipping the whole entity means decoding happens once: "&amp;lt;" becomes
                // "&lt;", not "<".
                i += length;
                continue;
            }
        }
        // A "<" or "&" that starts nothing recognised also lands here, so "a < b" survives.
        out += c;
        ++i;
    }
    while (out.endsWith(kCrLf)) out.chop(2);
    return out;
}

void clean_html_note(QString& note, qsizetype from) {
    const QStringView part = QStringView(note).mid(from);
    if (!looks_like_html(part)) return;
    // `part` is a view into `note`, so the plain text has to be built before `note` is truncated.
    const QString plain = html_to_text(part);
    note.truncate(from);
    note += plain;
}
