#include "reports/report_document.h"

#include "base/code_points.h"
#include "reports/rtf_writer.h"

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
    paragraphs_.clear();
    title_.clear();
    if (listener_) listener_->document_cleared();
}

void ReportDocument::add_paragraph(const QString& text) { add_bold_paragraph(text, 0); }

void ReportDocument::add_bold_paragraph(const QString& text, int bold_length) {
    const int first = static_cast<int>(paragraphs_.size());
    int remaining = std::max(bold_length, 0);
    for (QString& line : split_lines(text)) {
        const int length = code_points::count(line);
        const int bold = std::min(remaining, length);
        remaining = std::max(remaining - length - kBreakLength, 0);
        paragraphs_.push_back(Paragraph{fitted(std::move(line)), bold});
    }
    if (listener_) listener_->paragraphs_appended(first, static_cast<int>(paragraphs_.size()) - first);
}

void ReportDocument::add_styled_paragraph(const QString& text, ParagraphStyle style) {
    const int first = static_cast<int>(paragraphs_.size());
    for (QString& line : split_lines(text)) paragraphs_.push_back(Paragraph{fitted(std::move(line)), 0, style});
    if (listener_) listener_->paragraphs_appended(first, static_cast<int>(paragraphs_.size()) - first);
}

void ReportDocument::delete_last_paragraph() {
    if (paragraphs_.empty()) return;
    paragraphs_.pop_back();
    if (listener_) listener_->last_paragraph_removed();
}

void ReportDocument::save_document(const QString& path) const { save_rtf(paragraphs_, path, title_); }
