#pragma once

#include "document/marks.h"

#include <QString>
#include <span>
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
    Paragraph() = default;
    Paragraph(QString text_, int bold_length_ = 0, ParagraphStyle style_ = ParagraphStyle::body, Mark mark_ = {})
        : text(std::move(text_)), bold_length(bold_length_), style(style_), mark(mark_) {}

    QString text;
    int bold_length = 0;  // leading characters in bold, at most the text's length
    ParagraphStyle style = ParagraphStyle::body;
    Mark mark;            // what the paragraph is to its report (document/marks.h)

    bool operator==(const Paragraph&) const = default;
};

// Everything a document holds: its paragraphs, its title and the key groups
// of its index items. A copy of it brings the same document back whole.
struct DocumentContent {
    struct GroupRow {
        qsizetype text_end;
        quint32 first_entry;  // into `entries`
        quint32 entry_count;
    };
    struct ItemRow {
        quint32 first_group;  // into `groups`
        quint32 group_count;
    };
    std::vector<Paragraph> paragraphs;
    QString title;
    std::vector<ItemRow> items;      // by the id of an index item's mark
    std::vector<GroupRow> groups;
    std::vector<quint32> entries;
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
    // Appends `text`; `mark` goes to the first of its paragraphs.
    void add_paragraph(const QString& text, Mark mark = {});
    // Appends `text` and makes its first `bold_length` characters bold (counted
    // as above; a negative length counts as 0); `mark` goes to the first of
    // its paragraphs.
    void add_bold_paragraph(const QString& text, int bold_length, Mark mark = {});
    // Appends `text` (one line) as a paragraph of the given role.
    void add_styled_paragraph(const QString& text, ParagraphStyle style, MarkKind kind = MarkKind::none);
    // Appends one line of an index with the groups of its keys (where each
    // ends in `text`, and the entries it stands for).
    void add_index_item(const QString& text, std::span<const IndexKeyGroup> groups);
    // Removes the last paragraph; nothing happens when the document is empty.
    void delete_last_paragraph();

    const std::vector<Paragraph>& paragraphs() const { return content_.paragraphs; }
    // The key groups of the index item whose mark has the id `item`.
    std::vector<IndexKeyGroup> index_groups(quint32 item) const;
    // How many key groups that item has (0 for an item without keys).
    quint32 index_group_count(quint32 item) const {
        return item < content_.items.size() ? content_.items[item].group_count : 0;
    }
    // The document's title (the report's name and its main person), written
    // into the saved file's information block. clear_document() empties it.
    void set_title(const QString& title) { content_.title = title; }
    const QString& title() const { return content_.title; }
    void set_listener(DocumentListener* listener) { listener_ = listener; }

    // The whole document, to be put back later by restore(), which replaces
    // what the document holds and tells the listener as a clear and an append.
    const DocumentContent& content() const { return content_; }
    void restore(DocumentContent content);

private:
    DocumentContent content_;
    DocumentListener* listener_ = nullptr;
};
