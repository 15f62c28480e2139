/*
 * Turns a saved report and the paragraphs it came from into the same form of string list, so a
 * test can compare the two. One side runs pandoc and walks its JSON tree, the other works from
 * Paragraph values; both pass through normalized, so a change there affects both sides alike.
 */
#include "support/rtf_reader.h"

#include "base/code_points.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kOpen = QStringLiteral("⟦");
const QString kClose = QStringLiteral("⟧");

QString pandoc() { return QStandardPaths::findExecutable(QStringLiteral("pandoc")); }

// Blanks around a bold run may land inside or outside it; move them out.
QString normalized(QString text) {
    // Blanks move out first, so "⟦Ann ⟧born" becomes "⟦Ann⟧ born"; doubles this creates are
    // collapsed two steps later.
    text.replace(QStringLiteral(" ") + kClose, kClose + QStringLiteral(" "));
    text.replace(kOpen + QStringLiteral(" "), QStringLiteral(" ") + kOpen);
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    text.replace(kClose + kOpen, QString());  // adjacent runs are one run
    return text.trimmed();
}

void append_inlines(QString& out, const QJsonArray& inlines, bool bold);

void append_inline(QString& out, const QJsonObject& node, bool bold) {
    const QString type = node.value("t").toString();
    const QJsonValue c = node.value("c");
    if (type == "Str") {
        out += c.toString();
    } else if (type == "Space" || type == "SoftBreak" || type == "LineBreak") {
        out += u' ';
    } else if (type == "Strong") {
        // Only the outermost Strong writes markers; nested ones get bold as true and add just
        // their text.
        if (!bold) out += kOpen;
        append_inlines(out, c.toArray(), true);
        if (!bold) out += kClose;
    } else if (type == "Quoted") {
        // A Quoted node holds its kind at index 0 and its content at 1, so the marks must be
        // written here.
        const bool dbl = c.toArray().at(0).toObject().value("t").toString() == "DoubleQuote";
        const QString q = dbl ? QStringLiteral("\"") : QStringLiteral("'");
        out += q;
        append_inlines(out, c.toArray().at(1).toArray(), bold);
        out += q;
    } else if (c.isArray()) {
        append_inlines(out, c.toArray(), bold);
    }
}

void append_inlines(QString& out, const QJsonArray& inlines, bool bold) {
    for (const QJsonValue& v : inlines) append_inline(out, v.toObject(), bold);
}

}  // namespace

bool rtf_reader_available() { return !pandoc().isEmpty(); }

QStringList read_rtf(const QString& path) { return read_document(path, QStringLiteral("rtf")); }

QStringList read_document(const QString& path, const QString& format) {
    QProcess p;
    p.start(pandoc(), {QStringLiteral("-f"), format, QStringLiteral("-t"), QStringLiteral("json"), path});
    // If pandoc is missing or gives no JSON, the result is an empty list, so check
    // rtf_reader_available first.
    p.waitForFinished(60000);
    const QJsonArray blocks =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("blocks").toArray();
    QStringList out;
    for (const QJsonValue& b : blocks) {
        QString text;
        append_inlines(text, b.toObject().value("c").toArray(), false);
        text = normalized(text);
        if (!text.isEmpty()) out << text;
    }
    return out;
}

QStringList expected_reading(const std::vector<Paragraph>& paragraphs) {
    QStringList out;
    for (const Paragraph& p : paragraphs) {
        // left and mid count UTF-16 units: for an emoji followed by "ab", a bold_length of 2 gives
        // a split of 3.
        const int split = code_points::utf16_offset(p.text, p.bold_length);
        QString text = p.text.mid(split);
        const QString bold = p.text.left(split);
        // A bold part of blanks alone can be dropped, since it opens the paragraph and would be
        // trimmed anyway.
        if (!bold.trimmed().isEmpty()) text = kOpen + bold + kClose + text;
        text = normalized(text);
        if (!text.isEmpty()) out << text;
    }
    return out;
}
