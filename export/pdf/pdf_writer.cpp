#include "export/pdf/pdf_writer.h"

#include "base/code_points.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "base/user_services.h"
#include "export/pdf/pdf_catalog.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_index.h"
#include "export/pdf/pdf_page.h"
#include "document/save_phrases.h"

#include <QDir>

#include <algorithm>
#include <deque>
#include <functional>

namespace pdf_writer {
namespace {

constexpr double mm(double v) { return v * 72 / 25.4; }
constexpr int kProgressStep = 256;  // paragraphs between two looks at the user

const QString kProgram = QStringLiteral("Тарвенга");

struct Looks {
    PdfLook body{12, false, false, 0, 0};
    PdfLook title{16, true, true, 0, 18};
    PdfLook heading1{14, true, false, 12, 6};
    PdfLook heading2{12, true, false, 6, 3};
    const PdfLook& of(ParagraphStyle style) const {
        switch (style) {
        case ParagraphStyle::title: return title;
        case ParagraphStyle::heading1: return heading1;
        case ParagraphStyle::heading2: return heading2;
        case ParagraphStyle::body: break;
        }
        return body;
    }
};

// The index sections: which paragraphs are set in two columns (the items
// with keys and the letters under an index heading, up to the first
// paragraph that is neither: an index whose lines have no keys to the
// entries is a plain list).
std::vector<bool> column_paragraphs(const ReportDocument& document) {
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    std::vector<bool> in_columns(paragraphs.size(), false);
    bool in_index = false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        if (p.style == ParagraphStyle::heading1 || p.style == ParagraphStyle::title) {
            in_index = p.mark.kind == MarkKind::index_heading;
            continue;
        }
        const bool item_with_keys = p.mark.kind == MarkKind::index_item && document.index_group_count(p.mark.id) > 0;
        in_index = in_index && (p.style == ParagraphStyle::heading2 || item_with_keys);
        in_columns[i] = in_index;
    }
    return in_columns;
}

// A generation's header line of a register in its plain form: set as body
// text, but kept with its first entry and listed in the outline as a
// heading is.
bool is_generation_line(const Paragraph& p) {
    return p.style == ParagraphStyle::body && p.mark.kind == MarkKind::generation;
}

// One paragraph broken into lines, before it is placed on the pages.
struct Laid {
    PdfSetText set;
    bool heading = false;     // kept with what follows
    bool in_outline = false;  // a bookmark leads to it
    bool in_columns = false;
    quint32 entry = kNoEntry;  // the number of an entry the index points to
    double first_line() const { return set.lines.empty() ? 0 : set.line_height; }
};

// Lays the paragraphs out page by page and, given a page writer, draws
// each line as it is placed. Without one it only measures: the first of two
// runs, which learns on which page each entry starts.
class Paginator {
public:
    using Tick = std::function<void()>;
    Paginator(PdfFaces& faces, PdfPageWriter* out, const Looks& looks, const PdfFrame& frame)
        : faces_(faces), out_(out), looks_(looks), frame_(frame) {}

    // Places the paragraphs of `document`; index items get the pages of
    // `known` (if any). `tick` runs every few paragraphs (progress, cancel).
    void run(const ReportDocument& document, const std::vector<bool>& in_columns,
             const pdf_index::EntryPages* known, bool record_keys, const Tick& tick);

    const pdf_index::EntryPages& entry_pages() const { return entry_pages_; }
    const std::vector<OutlineItem>& outline() const { return outline_; }

private:
    Laid lay(const Paragraph& p, bool in_columns);
    Laid& laid(size_t i);
    void place(const Laid& p, const Paragraph& source, double keep);
    double keep_with(size_t next);
    void enter_columns(bool on);
    void next_area();
    void start_page();
    // Nothing is placed yet in this page or column: no space before, no break.
    bool at_area_top() const { return area_empty_; }
    double x() const { return columns_ && column_ == 1 ? frame_.left + frame_.column_width() + frame_.gap : frame_.left; }

    PdfFaces& faces_;
    PdfPageWriter* out_;
    const Looks& looks_;
    PdfFrame frame_;
    // Laid out, not yet placed: the paragraph and a few after it.
    std::deque<Laid> ahead_;
    size_t ahead_first_ = 0;
    const ReportDocument* document_ = nullptr;
    const std::vector<Paragraph>* paragraphs_ = nullptr;
    const std::vector<bool>* in_columns_ = nullptr;
    const pdf_index::EntryPages* known_ = nullptr;
    bool record_keys_ = false;

    int page_ = 0;
    double y_ = 0;
    bool area_empty_ = true;
    bool columns_ = false;
    int column_ = 0;
    double column_top_ = 0;
    double left_column_end_ = 0;
    pdf_index::EntryPages entry_pages_;
    std::vector<OutlineItem> outline_;
};

Laid Paginator::lay(const Paragraph& p, bool in_columns) {
    Laid out;
    out.set.look = &looks_.of(p.style);
    out.heading = p.style != ParagraphStyle::body || is_generation_line(p);
    const MarkKind kind = p.mark.kind;
    out.in_outline = kind == MarkKind::title || kind == MarkKind::heading || kind == MarkKind::index_heading ||
                     kind == MarkKind::generation;
    out.in_columns = in_columns;
    const qsizetype bold = code_points::utf16_offset(p.text, std::max(0, p.bold_length));
    if (record_keys_ && kind == MarkKind::entry) out.entry = p.mark.id;
    const bool item = in_columns && kind == MarkKind::index_item;
    out.set.text = item && known_ ? pdf_index::with_pages(p.text, document_->index_groups(p.mark.id), *known_) : p.text;
    out.set.bold_end = bold;
    // An index item's further lines are indented, so that each item's name stands out.
    out.set.indent = item ? 14 : 0;
    set_text(out.set, faces_, in_columns ? frame_.column_width() : frame_.right - frame_.left);
    return out;
}

Laid& Paginator::laid(size_t i) {
    while (ahead_first_ + ahead_.size() <= i) {
        const size_t k = ahead_first_ + ahead_.size();
        ahead_.push_back(lay((*paragraphs_)[k], (*in_columns_)[k]));
    }
    return ahead_[i - ahead_first_];
}

void Paginator::run(const ReportDocument& document, const std::vector<bool>& in_columns,
                    const pdf_index::EntryPages* known, bool record_keys, const Tick& tick) {
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    document_ = &document;
    paragraphs_ = &paragraphs;
    in_columns_ = &in_columns;
    known_ = known;
    record_keys_ = record_keys;
    start_page();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i % kProgressStep == 0 && tick) tick();
        const Laid& p = laid(i);
        place(p, paragraphs[i], p.heading ? keep_with(i + 1) : 0);
        ahead_.pop_front();
        ++ahead_first_;
    }
    if (out_) out_->end_page();
}

// The height that must follow a heading on its page: the headings after it
// and the first line of the paragraph they lead to.
double Paginator::keep_with(size_t next) {
    double keep = 0;
    for (size_t i = next; i < paragraphs_->size(); ++i) {
        const Laid& p = laid(i);
        if (!p.heading) return keep + p.first_line();
        keep += p.set.look->before + p.set.height() + p.set.look->after;
        if (keep > frame_.bottom - frame_.top) break;
    }
    return keep;
}

void Paginator::enter_columns(bool on) {
    if (on == columns_) return;
    if (on) {
        column_ = 0;
        column_top_ = y_;
    } else if (column_ == 1) {
        y_ = std::max(y_, left_column_end_);
        area_empty_ = false;
    }
    columns_ = on;
}

void Paginator::place(const Laid& p, const Paragraph& source, double keep) {
    enter_columns(p.in_columns);
    const PdfLook& look = *p.set.look;
    double before = at_area_top() ? 0 : look.before;
    if (keep > 0 && !at_area_top() && y_ + before + p.set.height() + keep > frame_.bottom) {
        next_area();
        before = 0;
    }
    y_ += before;
    const double height = p.set.line_height;
    for (size_t i = 0; i < p.set.lines.size(); ++i) {
        if (y_ + height > frame_.bottom && !at_area_top()) next_area();
        if (i == 0) {
            entry_pages_.note(p.entry, page_);
            if (p.in_outline) outline_.push_back({source.text.trimmed(), page_ - 1, frame_.page_height - y_});
        }
        if (out_) out_->draw(p.set, p.set.lines[i], x(), y_);
        y_ += height;
        area_empty_ = false;
    }
    y_ += look.after;
}

// The next column of the index, or the next page.
void Paginator::next_area() {
    if (columns_ && column_ == 0) {
        left_column_end_ = y_;
        column_ = 1;
        y_ = column_top_;
        area_empty_ = true;
        return;
    }
    start_page();
    if (columns_) {
        column_ = 0;
        column_top_ = frame_.top;
        left_column_end_ = frame_.top;
    }
}

void Paginator::start_page() {
    ++page_;
    y_ = frame_.top;
    area_empty_ = true;
    if (out_) out_->begin_page(page_);
}

QString running_head_of(const ReportDocument& document) {
    if (!document.title().isEmpty()) return document.title();
    for (const Paragraph& p : document.paragraphs())
        if (p.style == ParagraphStyle::title) return p.text.trimmed();
    return {};
}

// An entry after the first index: then the index's own length can move
// entries, and the measuring runs until the pages hold.
bool entries_after_index(const std::vector<Paragraph>& paragraphs, const std::vector<bool>& in_columns) {
    bool after = false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (in_columns[i]) after = true;
        else if (after && paragraphs[i].mark.kind == MarkKind::entry) return true;
    }
    return false;
}

PdfFrame a4_frame() {
    PdfFrame f;
    f.page_width = 595;
    f.page_height = 842;
    f.left = mm(20);
    f.right = f.page_width - mm(20);
    f.top = mm(20);
    f.bottom = f.page_height - mm(20);
    f.gap = mm(6);
    return f;
}

}  // namespace

void save_pdf(const ReportDocument& document, const QString& path, UserServices* ui) {
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    const std::vector<bool> in_columns = column_paragraphs(document);
    const bool with_index = std::find(in_columns.begin(), in_columns.end(), true) != in_columns.end();
    const bool settle = with_index && entries_after_index(paragraphs, in_columns);
    const QString shown_path = QDir::toNativeSeparators(path);
    const std::unique_ptr<PdfFaces> faces = PdfFaces::load();
    if (!faces) throw FileError(save_phrases::save_failed(shown_path, QStringLiteral("нет шрифта TrueType для PDF")));
    const Looks looks;
    const PdfFrame frame = a4_frame();

    const qint64 total = static_cast<qint64>(paragraphs.size()) * (with_index ? 2 : 1);
    qint64 done = 0;
    const Paginator::Tick tick = [&] {
        if (!ui) return;
        ui->show_progress(done, total);
        ui->process_messages();
        if (ui->cancel_requested()) throw Cancelled(save_phrases::save_cancelled(shown_path));
        done = std::min(total, done + kProgressStep);
    };

    // First the pages of the entries, measured without drawing; with an
    // entry after an index, again until they hold.
    pdf_index::EntryPages pages;
    for (int run = 0; with_index && run < (settle ? 4 : 1); ++run) {
        Paginator measure(*faces, nullptr, looks, frame);
        measure.run(document, in_columns, run ? &pages : nullptr, true, tick);
        const bool same = measure.entry_pages() == pages;
        pages = measure.entry_pages();
        if (same) break;
    }

    SafeFile file(path);
    PdfFile pdf(file);
    const int page_tree = pdf.reserve();
    PdfDescription description{running_head_of(document), kProgram, QDateTime::currentDateTime(), {}};
    PdfPageWriter out(pdf, *faces, frame, page_tree, description.title);
    Paginator print(*faces, &out, looks, frame);
    print.run(document, in_columns, with_index ? &pages : nullptr, false, tick);
    description.outline = print.outline();
    const QByteArray resources = "<< /Font << " + faces->write_used(pdf) + ">> /ProcSet [/PDF /Text] >>";
    try {
        finish_pdf(pdf, page_tree, out.page_objects(), "[0 0 595 842]", resources, description);
    } catch (const std::logic_error& e) {
        throw FileError(save_phrases::save_failed(shown_path, QString::fromUtf8(e.what())));
    }
    file.commit();
    if (ui) ui->show_progress(total, total);
}

}  // namespace pdf_writer
