#pragma once

#include <QString>
#include <vector>

// One paragraph of a report: its text and how many of its first characters
// are bold. Characters are counted as Unicode code points, never as bytes.
struct Paragraph {
    QString text;
    int bold_length = 0;  // leading characters in bold, at most the text's length
};

// Whoever shows the document (the report view `redt1`) listens to it.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    virtual void paragraphs_appended(int first_index, int count) = 0;
    virtual void last_paragraph_removed() = 0;
    virtual void document_cleared() = 0;
};

// The report document every report writes into. A text that holds CR LF (or a
// lone LF) is split into several paragraphs; a bold prefix then counts from the
// first character of the first of them and may run on into the next ones.
class ReportDocument {
public:
    void clear_document();
    void add_paragraph(const QString& text);
    void add_bold_paragraph(const QString& text, int bold_length);
    void delete_last_paragraph();
    // Writes the document as RTF to `path` through a temporary file and a rename;
    // throws FileError naming the file and the system's reason.
    void save_document(const QString& path) const;

    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    void set_listener(DocumentListener* listener) { listener_ = listener; }

private:
    std::vector<Paragraph> paragraphs_;
    DocumentListener* listener_ = nullptr;
};
