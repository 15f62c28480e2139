#pragma once

#include "document/report_document.h"

#include <QPlainTextEdit>

// The report view `redt1`: shows the report document as it grows, each
// paragraph's bold prefix in bold, in the report's base font. The view is
// read-only (reports are saved from the document model); its text can be
// selected with the mouse or the keyboard and copied.
//
// A report may append a million paragraphs, so the view does not follow each
// append: new paragraphs are taken over in batches by flush(), which runs when
// window messages are processed (the window calls it before letting them
// through, and a queued call follows every batch of appends) and after every
// command. A plain-text edit (which lays out only what is on screen) with
// character formats carries the bold runs.
class ReportView : public QPlainTextEdit, public DocumentListener {
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Starts listening to `document` (and shows what it holds already);
    // nullptr stops listening. The document must outlive the view or be
    // detached first.
    void attach(ReportDocument* document);

    // Shows every paragraph of the document not yet shown, in one edit.
    void flush();
    // Number of the document's paragraphs taken over into the view.
    int shown_paragraphs() const { return shown_; }

    void paragraphs_appended(int first_index, int count) override;
    void last_paragraph_removed() override;
    void document_cleared() override;

private:
    void append_one(QTextCursor& cursor, const Paragraph& paragraph);
    void remove_last_block();
    ReportDocument* document_ = nullptr;
    int shown_ = 0;
    bool flush_queued_ = false;
};

// Base font of reports: Times New Roman, 16 pixels (12 points at 96 dpi), or
// the closest font the system has.
QFont report_base_font();
