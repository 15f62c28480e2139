#include "app/report_view.h"

#include "base/code_points.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

QFont report_base_font() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(16);
    return font;
}

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("redt1"));
    setUndoRedoEnabled(false);  // a report is not an edit history; saves memory
    // Reports are saved from the document, never from the view: typing here
    // would be lost silently, so the view only shows, selects and copies.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
    flush();
}

void ReportView::paragraphs_appended(int, int) {
    if (flush_queued_) return;
    flush_queued_ = true;
    QTimer::singleShot(0, this, &ReportView::flush);
}

void ReportView::flush() {
    flush_queued_ = false;
    if (!document_) return;
    const auto& paragraphs = document_->paragraphs();
    if (static_cast<size_t>(shown_) >= paragraphs.size()) return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (size_t i = shown_; i < paragraphs.size(); ++i) append_one(cursor, paragraphs[i]);
    cursor.endEditBlock();
}

void ReportView::append_one(QTextCursor& cursor, const Paragraph& paragraph) {
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    // The first paragraph goes into the empty block every text document has.
    if (shown_ > 0) cursor.insertBlock(QTextBlockFormat(), regular);
    if (paragraph.style != ParagraphStyle::body) {
        // A title or heading: bold and larger than the body text.
        QTextCharFormat heading = regular;
        heading.setFontWeight(QFont::Bold);
        const double scale = paragraph.style == ParagraphStyle::title      ? 1.5
                             : paragraph.style == ParagraphStyle::heading1 ? 1.33
                                                                           : 1.17;
        heading.setFontPointSize(report_base_font().pixelSize() * 0.75 * scale);
        cursor.insertText(paragraph.text, heading);
        ++shown_;
        return;
    }
    const int bold_units = code_points::utf16_offset(paragraph.text, paragraph.bold_length);
    if (bold_units > 0) {
        QTextCharFormat bold = regular;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(paragraph.text.left(bold_units), bold);
    }
    cursor.insertText(paragraph.text.mid(bold_units), regular);
    ++shown_;
}

// A paragraph removed before the view took it over needs nothing here.
void ReportView::last_paragraph_removed() {
    if (!document_ || static_cast<size_t>(shown_) <= document_->paragraphs().size()) return;
    remove_last_block();
    --shown_;
}

void ReportView::remove_last_block() {
    QTextCursor cursor(document());
    const QTextBlock last = document()->lastBlock();
    if (shown_ > 1 && last.previous().isValid()) {
        // Takes the paragraph break before the last block with it.
        cursor.setPosition(last.position() - 1);
    } else {
        cursor.setPosition(last.position());
    }
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ReportView::document_cleared() {
    clear();
    document()->setDefaultFont(report_base_font());
    shown_ = 0;
}
