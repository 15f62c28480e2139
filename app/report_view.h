#pragma once

#include "reports/report_document.h"

#include <QTextEdit>

// The report view `redt1`: shows the report document as it grows, each
// paragraph's bold prefix in bold, in the report's base font. The user may
// edit the text; such edits live only in the view (reports are saved from the
// document model). Appending only edits the text document: repainting waits
// for the next processing of window messages, so a long report costs no
// repaint per paragraph.
class ReportView : public QTextEdit, public DocumentListener {
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Starts listening to `document` (and shows what it holds already);
    // nullptr stops listening. The document must outlive the view or be
    // detached first.
    void attach(ReportDocument* document);

    void paragraphs_appended(int first_index, int count) override;
    void last_paragraph_removed() override;
    void document_cleared() override;

    // Number of paragraphs shown (follows the document, not the user's edits).
    int shown_paragraphs() const { return shown_; }

private:
    void append_one(const Paragraph& paragraph);
    ReportDocument* document_ = nullptr;
    int shown_ = 0;
};

// Base font of reports: Times New Roman, 16 pixels (12 points at 96 dpi), or
// the closest font the system has.
QFont report_base_font();
