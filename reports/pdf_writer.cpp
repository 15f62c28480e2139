#include "reports/pdf_writer.h"

#include "base/code_points.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "base/user_services.h"
#include "reports/pdf_index.h"
#include "reports/pdf_outline.h"
#include "reports/phrases.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace pdf_writer {
namespace {

// Device units: the writer's dots at 1200 per inch.
constexpr int kDpi = 1200;
constexpr double mm(double v) { return v * kDpi / 25.4; }
constexpr double pt(double v) { return v * kDpi / 72.0; }
constexpr int kProgressStep = 256;  // paragraphs between two looks at the user

const QString kProgram = QStringLiteral("Тарвенга");

QString base_family() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Times New Roman", "Liberation Serif", "Tinos", "DejaVu Serif"})
        if (installed.contains(QLatin1String(family))) return QString::fromLatin1(family);
    return QStringLiteral("serif");
}

QFont font_of(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// How a paragraph of each role is set: font, alignment, space around it.
struct Look {
    QFont font;
    Qt::Alignment align = Qt::AlignLeft;
    double before = 0;
    double after = 0;
};

struct Looks {
    explicit Looks(const QString& family)
        : body{font_of(family, 12, false)},
          title{font_of(family, 16, true), Qt::AlignHCenter, 0, pt(18)},
          heading1{font_of(family, 14, true), Qt::AlignLeft, pt(12), pt(6)},
          heading2{font_of(family, 12, true), Qt::AlignLeft, pt(6), pt(3)},
          margin_font(font_of(family, 10, false)) {}
    const Look& of(ParagraphStyle style) const {
        switch (style) {
        case ParagraphStyle::title: return title;
        case ParagraphStyle::heading1: return heading1;
        case ParagraphStyle::heading2: return heading2;
        case ParagraphStyle::body: break;
        }
        return body;
    }
    Look body, title, heading1, heading2;
    QFont margin_font;  // the running head and the page number
};

// The index sections: which paragraphs are set in two columns (the items
// and letters under an index heading, up to the first paragraph that is
// neither).
std::vector<bool> column_paragraphs(const std::vector<Paragraph>& paragraphs) {
    std::vector<bool> in_columns(paragraphs.size(), false);
    bool in_index = false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        if (p.style == ParagraphStyle::heading1 || p.style == ParagraphStyle::title) {
            in_index = p.style == ParagraphStyle::heading1 && pdf_index::is_index_heading(p.text);
            continue;
        }
        in_index = in_index && (p.style == ParagraphStyle::heading2 || pdf_index::is_index_item(p.text));
        in_columns[i] = in_index;
    }
    return in_columns;
}

// A generation's header line of a register in its plain form ("    Поколение
// 3"): set as body text, but kept with its first entry and listed in the
// outline as a heading is.
bool is_generation_line(const Paragraph& p) {
    static const QRegularExpression line(QStringLiteral("^\\s*Поколение \\d+$"));
    return p.style == ParagraphStyle::body && p.bold_length == 0 && p.text.contains(u"Поколение") &&
           line.match(p.text).hasMatch();
}

// One paragraph broken into lines, before it is placed on the pages.
struct Laid {
    std::unique_ptr<QTextLayout> layout;
    const Look* look = nullptr;
    ParagraphStyle style = ParagraphStyle::body;
    bool heading = false;     // kept with what follows
    bool in_outline = false;  // a bookmark leads to it
    bool in_columns = false;
    QString key;  // the index key of an entry
    double height() const { return layout->boundingRect().height(); }
    double first_line() const { return layout->lineCount() ? layout->lineAt(0).height() : 0; }
};

struct Frame {
    double page_width = 0, page_height = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
    double gap = mm(6);  // between the index's columns
    double column_width() const { return (right - left - gap) / 2; }
};

// Lays the paragraphs out page by page and, given a painter, draws each
// line as it is placed. Without a painter it only measures: the first of
// two runs, which learns on which page each entry starts.
class Paginator {
public:
    using Tick = std::function<void()>;
    Paginator(QPdfWriter& writer, QPainter* painter, const Looks& looks, const Frame& frame, QString running_head)
        : writer_(writer), painter_(painter), looks_(looks), frame_(frame), running_head_(std::move(running_head)) {}

    // Places `paragraphs`; index items get the pages of `known` (if any).
    // `tick` runs every few paragraphs (progress, cancel).
    void run(const std::vector<Paragraph>& paragraphs, const std::vector<bool>& in_columns,
             const pdf_index::KeyPages* known, bool record_keys, const Tick& tick);

    const pdf_index::KeyPages& key_pages() const { return key_pages_; }
    const std::vector<OutlineItem>& outline() const { return outline_; }
    int pages() const { return page_; }

private:
    Laid lay(const Paragraph& p, bool in_columns, const pdf_index::KeyPages* known, bool record_keys) const;
    void place(const Laid& p, const Paragraph& source, double keep);
    double keep_with(size_t next);
    void enter_columns(bool on);
    void next_area();
    void start_page();
    void decorate_page();
    // Nothing is placed yet in this page or column: no space before, no break.
    bool at_area_top() const { return area_empty_; }
    double x() const { return columns_ && column_ == 1 ? frame_.left + frame_.column_width() + frame_.gap : frame_.left; }

    QPdfWriter& writer_;
    QPainter* painter_;
    const Looks& looks_;
    Frame frame_;
    QString running_head_;
    std::deque<Laid> ahead_;  // laid out, not yet placed: the paragraph and a few after it
    size_t ahead_first_ = 0;
    std::function<Laid&(size_t)> laid_;

    int page_ = 0;
    double y_ = 0;
    bool area_empty_ = true;
    size_t count_ = 0;
    bool columns_ = false;
    int column_ = 0;
    double column_top_ = 0;
    double left_column_end_ = 0;
    pdf_index::KeyPages key_pages_;
    std::vector<OutlineItem> outline_;
};

Laid Paginator::lay(const Paragraph& p, bool in_columns, const pdf_index::KeyPages* known, bool record_keys) const {
    Laid out;
    out.look = &looks_.of(p.style);
    out.style = p.style;
    out.heading = p.style != ParagraphStyle::body || is_generation_line(p);
    out.in_outline = p.style == ParagraphStyle::title || p.style == ParagraphStyle::heading1 ||
                     (out.heading && p.style == ParagraphStyle::body);
    out.in_columns = in_columns;
    QString text = p.text;
    const int bold = code_points::utf16_offset(p.text, std::max(0, p.bold_length));
    if (record_keys && !in_columns && p.style == ParagraphStyle::body && bold > 0)
        out.key = pdf_index::entry_key(p.text.left(bold));
    if (in_columns && known && p.style == ParagraphStyle::body) text = pdf_index::with_pages(p.text, *known);
    out.layout = std::make_unique<QTextLayout>(text, out.look->font, &writer_);
    QTextOption option(out.look->align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    if (bold > 0) {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = bold;
        range.format.setFontWeight(QFont::Bold);
        out.layout->setFormats({range});
    }
    const double width = in_columns ? frame_.column_width() : frame_.right - frame_.left;
    // An index item's further lines are indented, so that each item's name stands out.
    const double indent = in_columns && p.style == ParagraphStyle::body ? pt(14) : 0;
    out.layout->beginLayout();
    double y = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        const double shift = line.lineNumber() > 0 ? indent : 0;
        line.setLeadingIncluded(true);
        line.setLineWidth(width - shift);
        line.setPosition(QPointF(shift, y));
        y += line.height();
    }
    out.layout->endLayout();
    return out;
}

void Paginator::run(const std::vector<Paragraph>& paragraphs, const std::vector<bool>& in_columns,
                    const pdf_index::KeyPages* known, bool record_keys, const Tick& tick) {
    laid_ = [&](size_t i) -> Laid& {
        while (ahead_first_ + ahead_.size() <= i) {
            const size_t k = ahead_first_ + ahead_.size();
            ahead_.push_back(lay(paragraphs[k], in_columns[k], known, record_keys));
        }
        return ahead_[i - ahead_first_];
    };
    count_ = paragraphs.size();
    start_page();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i % kProgressStep == 0 && tick) tick();
        const Laid& p = laid_(i);
        place(p, paragraphs[i], p.heading ? keep_with(i + 1) : 0);
        ahead_.pop_front();
        ++ahead_first_;
    }
}

// The height that must follow a heading on its page: the headings after it
// and the first line of the paragraph they lead to.
double Paginator::keep_with(size_t next) {
    double keep = 0;
    for (size_t i = next; i < count_; ++i) {
        const Laid& p = laid_(i);
        if (!p.heading) return keep + p.first_line();
        keep += p.look->before + p.height() + p.look->after;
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
    double before = at_area_top() ? 0 : p.look->before;
    if (keep > 0 && !at_area_top() && y_ + before + p.height() + keep > frame_.bottom) {
        next_area();
        before = 0;
    }
    y_ += before;
    const int lines = p.layout->lineCount();
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = p.layout->lineAt(i);
        if (y_ + line.height() > frame_.bottom && !at_area_top()) next_area();
        if (i == 0) {
            if (!p.key.isEmpty() && !key_pages_.contains(p.key)) key_pages_.insert(p.key, page_);
            if (p.in_outline)
                outline_.push_back({source.text.trimmed(), page_ - 1,
                                    (frame_.page_height - y_) * 72.0 / kDpi});
        }
        if (painter_) line.draw(painter_, QPointF(x(), y_ - line.y()));
        y_ += line.height();
        area_empty_ = false;
    }
    y_ += p.look->after;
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
    if (painter_) writer_.newPage();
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
    if (painter_) decorate_page();
}

// The page number centred in the foot margin; from the second page on, the
// running head above the text, with a thin rule under it. Drawn when the
// page begins, so that a reader of the page's text meets them first.
void Paginator::decorate_page() {
    painter_->save();
    painter_->setFont(looks_.margin_font);
    painter_->setPen(Qt::black);
    const double width = frame_.right - frame_.left;
    const QRectF foot(frame_.left, frame_.page_height - mm(15), width, mm(7));
    painter_->drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(page_));
    if (page_ > 1 && !running_head_.isEmpty()) {
        const QFontMetricsF metrics(looks_.margin_font, &writer_);
        const QString head = metrics.elidedText(running_head_, Qt::ElideRight, width);
        painter_->drawText(QRectF(frame_.left, mm(9), width, mm(7)), Qt::AlignHCenter | Qt::AlignBottom, head);
        painter_->setPen(QPen(Qt::black, pt(0.4)));
        painter_->drawLine(QPointF(frame_.left, mm(16.5)), QPointF(frame_.right, mm(16.5)));
    }
    painter_->restore();
}

QString running_head_of(const ReportDocument& document) {
    if (!document.title().isEmpty()) return document.title();
    for (const Paragraph& p : document.paragraphs())
        if (p.style == ParagraphStyle::title) return p.text.trimmed();
    return {};
}

// An entry (a paragraph with a key) after the first index: then the index's
// own length can move entries, and the measuring runs until the pages hold.
bool entries_after_index(const std::vector<Paragraph>& paragraphs, const std::vector<bool>& in_columns) {
    bool after = false;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (in_columns[i]) after = true;
        else if (after && paragraphs[i].bold_length > 0) return true;
    }
    return false;
}

Frame frame_of(const QPdfWriter& writer) {
    Frame f;
    f.page_width = writer.width();
    f.page_height = writer.pageLayout().fullRectPoints().height() * kDpi / 72.0;
    f.left = mm(20);
    f.right = f.page_width - mm(20);
    f.top = mm(20);
    f.bottom = writer.height() - mm(20);
    return f;
}

void set_up(QPdfWriter& writer, const QString& title) {
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(kProgram);
}

}  // namespace

void save_pdf(const ReportDocument& document, const QString& path, UserServices* ui) {
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    const std::vector<bool> in_columns = column_paragraphs(paragraphs);
    const bool with_index = std::find(in_columns.begin(), in_columns.end(), true) != in_columns.end();
    const bool settle = with_index && entries_after_index(paragraphs, in_columns);
    const QString head = running_head_of(document);

    SafeFile file(path);
    PdfStreamDevice device(file);
    QPdfWriter writer(&device);
    set_up(writer, head);
    const Looks looks(base_family());
    const Frame frame = frame_of(writer);

    const qint64 total = static_cast<qint64>(paragraphs.size()) * (with_index ? 2 : 1);
    qint64 done = 0;
    const Paginator::Tick tick = [&] {
        device.rethrow_failure();  // a full disk ends the save at once
        if (!ui) return;
        ui->show_progress(done, total);
        ui->process_messages();
        if (ui->cancel_requested()) throw Cancelled(phrases::save_cancelled(QDir::toNativeSeparators(path)));
        done = std::min(total, done + kProgressStep);
    };

    // First the pages of the entries, measured without drawing; with an
    // entry after an index, again until they hold.
    pdf_index::KeyPages pages;
    for (int run = 0; with_index && run < (settle ? 4 : 1); ++run) {
        Paginator measure(writer, nullptr, looks, frame, head);
        measure.run(paragraphs, in_columns, run ? &pages : nullptr, true, tick);
        const bool same = measure.key_pages() == pages;
        pages = measure.key_pages();
        if (same) break;
    }

    QPainter painter;
    if (!painter.begin(&writer))
        throw FileError(phrases::save_failed(QDir::toNativeSeparators(path), QStringLiteral("PDF не удалось начать")));
    Paginator print(writer, &painter, looks, frame, head);
    try {
        print.run(paragraphs, in_columns, with_index ? &pages : nullptr, false, tick);
    } catch (...) {
        device.discard();
        painter.end();
        throw;
    }
    painter.end();
    device.rethrow_failure();
    try {
        device.append_outline(print.outline());
    } catch (const FileError&) {
        throw;
    } catch (const std::exception& e) {
        throw FileError(phrases::save_failed(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    }
    file.commit();
    if (ui) ui->show_progress(total, total);
}

}  // namespace pdf_writer
