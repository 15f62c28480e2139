/*
 * Numbers citations while a report is written and keeps their note texts for the list at its end.
 * For each citation, marks asks number_of, which on a first meeting appends the text to texts_ and
 * stores its number in numbers_; later calls reuse that number. Both members carry over between
 * calls, so write belongs after the last marks call. In the wiki form the texts go out inside the
 * marks themselves, and write adds only the references line.
 */
#include "reports/source_notes.h"

#include "reports/detail_phrases.h"
#include "document/report_document.h"
#include "reports/wiki_text.h"

#include <algorithm>

namespace {

// A note is one paragraph: the line breaks of a long citation text become blanks.
QString one_line(const QString& text) {
    QString out = text;
    // The pair goes first, or a CR LF would become two blanks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out.trimmed();
}

}  // namespace

QString SourceNotes::note_text(const fact_queries::Citation& c) {
    QString text;
    for (const QString* part : {&c.title, &c.author, &c.publ, &c.page, &c.text}) {
        const QString p = one_line(*part);
        if (!p.isEmpty()) text += p + QStringLiteral(". ");
    }
    text.chop(1);
    // A part with its own full stop has two by now: "Vol. 2." became "Vol. 2.. ".
    text.replace(QStringLiteral(".."), QStringLiteral("."));
    return text;
}

int SourceNotes::number_of(const fact_queries::Citation& c, bool* first_use) {
    // The source's number tells apart two sources that print alike.
    const QString key = QString::number(c.source) + u'\n' + c.page + u'\n' + c.text;
    const auto found = numbers_.constFind(key);
    *first_use = found == numbers_.constEnd();
    if (!*first_use) return *found;
    texts_ << note_text(c);
    // Counted after the append, so a number is its text's index plus one: note 1 is texts_[0].
    const int number = int(texts_.size());
    numbers_.insert(key, number);
    return number;
}

QString SourceNotes::marks(const std::vector<const fact_queries::Citation*>& citations) {
    std::vector<int> numbers;
    std::vector<bool> first;
    for (const fact_queries::Citation* c : citations) {
        bool first_use = false;
        const int n = number_of(*c, &first_use);
        // The entry already listed keeps its first_use, so a note repeated within its first clause
        // still gets its full footnote.
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) continue;
        numbers.push_back(n);
        first.push_back(first_use);
    }
    if (numbers.empty()) return {};
    QString out;
    if (wiki_) {
        for (size_t i = 0; i < numbers.size(); ++i) {
            const QString name = QStringLiteral("n") + QString::number(numbers[i]);
            // One arg call fills both places, so a "%1" inside the note text is not taken for a
            // placeholder.
            out += first[i] ? QStringLiteral("<ref name=\"%1\">%2</ref>")
                                  .arg(name, wiki_data(texts_[numbers[i] - 1]))
                            : QStringLiteral("<ref name=\"%1\" />").arg(name);
        }
        return out;
    }
    QStringList list;
    for (const int n : numbers) list << QString::number(n);
    return QStringLiteral(" [") + list.join(QStringLiteral(", ")) + u']';
}

void SourceNotes::write(ReportDocument& document) const {
    if (texts_.isEmpty()) return;
    if (wiki_) {
        document.add_paragraph(detail_phrases::kWikiReferences);
        return;
    }
    document.add_paragraph(QString());
    document.add_styled_paragraph(detail_phrases::kSourcesHeading, ParagraphStyle::heading1, MarkKind::heading);
    for (qsizetype i = 0; i < texts_.size(); ++i)
        document.add_paragraph(u'[' + QString::number(i + 1) + QStringLiteral("] ") + texts_[i]);
}
