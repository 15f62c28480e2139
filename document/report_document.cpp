#include "document/report_document.h"

#include "base/code_points.h"

#include <algorithm>

namespace {

// A paragraph break inside the text counts as CR and LF in the bold selection.
constexpr int kBreakLength = 2;

// The lines of `text`; CR LF, LF and CR each end one.
std::vector<QString> split_lines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    lines.push_back(start == 0 ? text : text.mid(start));
    return lines;
}

// A paragraph built clause by clause holds room to grow, up to its own size
// again; a report of a million entries keeps them all, so the room goes.
QString fitted(QString&& line) {
    if (line.capacity() > line.size()) line.squeeze();
    return std::move(line);
}

}  // namespace

void ReportDocument::clear_document() {
    content_ = DocumentContent{};
    if (listener_) listener_->document_cleared();
}

void ReportDocument::add_paragraph(const QString& text, Mark mark) { add_bold_paragraph(text, 0, mark); }

void ReportDocument::add_bold_paragraph(const QString& text, int bold_length, Mark mark) {
    std::vector<Paragraph>& paragraphs = content_.paragraphs;
    const int first = static_cast<int>(paragraphs.size());
    int remaining = std::max(bold_length, 0);
    for (QString& line : split_lines(text)) {
        const int length = code_points::count(line);
        const int bold = std::min(remaining, length);
        remaining = std::max(remaining - length - kBreakLength, 0);
        paragraphs.push_back(Paragraph{fitted(std::move(line)), bold, ParagraphStyle::body,
                                       int(paragraphs.size()) == first ? mark : Mark{}});
    }
    if (listener_) listener_->paragraphs_appended(first, static_cast<int>(paragraphs.size()) - first);
}

void ReportDocument::add_styled_paragraph(const QString& text, ParagraphStyle style, MarkKind kind) {
    std::vector<Paragraph>& paragraphs = content_.paragraphs;
    const int first = static_cast<int>(paragraphs.size());
    for (QString& line : split_lines(text))
        paragraphs.push_back(Paragraph{fitted(std::move(line)), 0, style,
                                       int(paragraphs.size()) == first ? Mark{kind} : Mark{}});
    if (listener_) listener_->paragraphs_appended(first, static_cast<int>(paragraphs.size()) - first);
}

// The keys stand at the end of an item: should its text hold a line break,
// the last of its paragraphs is the item, and the groups' ends count from
// that paragraph's start.
void ReportDocument::add_index_item(const QString& text, std::span<const IndexKeyGroup> groups) {
    std::vector<Paragraph>& paragraphs = content_.paragraphs;
    const int first = static_cast<int>(paragraphs.size());
    std::vector<QString> lines = split_lines(text);
    const qsizetype last_start = text.size() - lines.back().size();
    const quint32 id = quint32(content_.items.size());
    content_.items.push_back({quint32(content_.groups.size()), quint32(groups.size())});
    for (const IndexKeyGroup& g : groups) {
        content_.groups.push_back({std::max<qsizetype>(g.text_end - last_start, 0),
                                   quint32(content_.entries.size()), quint32(g.entries.size())});
        content_.entries.insert(content_.entries.end(), g.entries.begin(), g.entries.end());
    }
    for (size_t i = 0; i < lines.size(); ++i)
        paragraphs.push_back(Paragraph{fitted(std::move(lines[i])), 0, ParagraphStyle::body,
                                       i + 1 == lines.size() ? Mark{MarkKind::index_item, id} : Mark{}});
    if (listener_) listener_->paragraphs_appended(first, static_cast<int>(paragraphs.size()) - first);
}

std::vector<IndexKeyGroup> ReportDocument::index_groups(quint32 item) const {
    std::vector<IndexKeyGroup> out;
    if (item >= content_.items.size()) return out;
    const DocumentContent::ItemRow& row = content_.items[item];
    for (quint32 g = row.first_group; g < row.first_group + row.group_count; ++g) {
        const DocumentContent::GroupRow& group = content_.groups[g];
        const auto from = content_.entries.begin() + group.first_entry;
        out.push_back({group.text_end, std::vector<quint32>(from, from + group.entry_count)});
    }
    return out;
}

void ReportDocument::delete_last_paragraph() {
    if (content_.paragraphs.empty()) return;
    content_.paragraphs.pop_back();
    if (listener_) listener_->last_paragraph_removed();
}

void ReportDocument::restore(DocumentContent content) {
    content_ = std::move(content);
    if (!listener_) return;
    listener_->document_cleared();
    if (!content_.paragraphs.empty()) listener_->paragraphs_appended(0, int(content_.paragraphs.size()));
}
