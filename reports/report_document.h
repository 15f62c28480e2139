#pragma once

#include <QString>
#include <vector>

// The role of a paragraph in the report. Body paragraphs are all a report
// writes by default; the others come with the book's look and with the
// notes and indexes, and the saved formats give them a title or heading
// style (so that an office program's navigator lists them).
enum class ParagraphStyle {
    body,
    title,     // the report's title, once, first
    heading1,  // a generation; "Источники"; an index
    heading2,  // a part below a heading1 (the letter of an index)
};

// One paragraph of a report: its text, how many of its first characters
// are bold, and its role. Characters are counted as Unicode code points,
// never as bytes.
struct Paragraph {
    QString text;
    int bold_length = 0;  // leading characters in bold, at most the text's length
    ParagraphStyle style = ParagraphStyle::body;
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
// lone LF, or a lone CR) is split into several paragraphs, one per line; a text
// that ends with a line break ends with an empty paragraph.
//
// A bold prefix counts from the first character of the first of them and may
// run on into the next ones. It counts as the rich-text view of the reports
// always has: every paragraph break is two characters (CR and LF) of the
// selection, whatever form it had in the text handed over. So for "AB\r\nCD"
// a prefix of 3 makes "AB" bold and nothing of "CD", a prefix of 5 makes "AB"
// and "C" bold.
class ReportDocument {
public:
    void clear_document();
    void add_paragraph(const QString& text);
    // Appends `text` and makes its first `bold_length` characters bold (counted
    // as above; a negative length counts as 0).
    void add_bold_paragraph(const QString& text, int bold_length);
    // Appends `text` (one line) as a paragraph of the given role.
    void add_styled_paragraph(const QString& text, ParagraphStyle style);
    // Removes the last paragraph; nothing happens when the document is empty.
    void delete_last_paragraph();
    // Writes the document as RTF to `path` through a temporary file and a rename;
    // throws FileError naming the file and the system's reason.
    void save_document(const QString& path) const;

    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    // The document's title (the report's name and its main person), written
    // into the saved file's information block. clear_document() empties it.
    void set_title(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }
    void set_listener(DocumentListener* listener) { listener_ = listener; }

private:
    std::vector<Paragraph> paragraphs_;
    QString title_;
    DocumentListener* listener_ = nullptr;
};
