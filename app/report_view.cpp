#include "app/report_view.h"

#include <QTextBlock>
#include <QTextCursor>

QFont report_base_font() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(16);
    return font;
}

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("redt1"));
    setAcceptRichText(false);
    setUndoRedoEnabled(false);  // a report is not an edit history; saves memory
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFont(report_base_font());
    document()->setDefaultFont(report_base_font());
}

ReportView::~ReportView() { attach(nullptr); }

void ReportView::attach(ReportDocument* doc) {
    if (document_) document_->set_listener(nullptr);
    document_ = doc;
    document_cleared();
    if (!document_) return;
    document_->set_listener(this);
    if (!document_->paragraphs().empty())
        paragraphs_appended(0, static_cast<int>(document_->paragraphs().size()));
}

void ReportView::paragraphs_appended(int first_index, int count) {
    if (!document_) return;
    const auto& paragraphs = document_->paragraphs();
    for (int i = first_index; i < first_index + count; ++i)
        if (i >= 0 && static_cast<size_t>(i) < paragraphs.size()) append_one(paragraphs[i]);
}

// Number of UTF-16 units taken by the first `code_points` characters of `text`.
static int utf16_length(const QString& text, int code_points) {
    int units = 0;
    for (int seen = 0; seen < code_points && units < text.size(); ++seen)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return units;
}

void ReportView::append_one(const Paragraph& paragraph) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    // The first paragraph goes into the empty block every text document has.
    if (shown_ > 0) cursor.insertBlock(QTextBlockFormat(), regular);
    const int bold_units = utf16_length(paragraph.text, std::max(paragraph.bold_length, 0));
    QTextCharFormat bold = regular;
    bold.setFontWeight(QFont::Bold);
    if (bold_units > 0) cursor.insertText(paragraph.text.left(bold_units), bold);
    cursor.insertText(paragraph.text.mid(bold_units), regular);
    ++shown_;
}

void ReportView::last_paragraph_removed() {
    if (shown_ == 0) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextBlock last = document()->lastBlock();
    if (shown_ > 1 && last.previous().isValid()) {
        // Takes the paragraph break before the last block with it.
        cursor.setPosition(last.previous().position() + last.previous().length() - 1);
    } else {
        cursor.setPosition(last.position());
    }
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    --shown_;
}

void ReportView::document_cleared() {
    clear();
    document()->setDefaultFont(report_base_font());
    shown_ = 0;
}
