#include "reports/pdf_outline.h"

#include "base/safe_file.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// How Qt's PDF engine opens a page object, and how much of the file's start
// and end is kept to find the catalog and the trailer.
constexpr QByteArrayView kPageObject = " 0 obj\n<<\n/Type /Page\n/Parent ";
constexpr qsizetype kCarry = 64;
constexpr qsizetype kHeadSize = 64 * 1024;
constexpr qsizetype kTailSize = 4 * 1024;

[[noreturn]] void not_as_expected(const char* what) {
    throw std::runtime_error(std::string("PDF: ") + what + " not found");
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
QByteArray pdf_text(const QString& text) {
    QByteArray out = "<FEFF";
    for (QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray captured(const QByteArray& text, const char* pattern) {
    const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text));
    if (!m.hasMatch()) not_as_expected(pattern);
    return m.captured(1).toLatin1();
}

}  // namespace

PdfStreamDevice::PdfStreamDevice(SafeFile& file) : file_(file) { open(QIODevice::WriteOnly); }

void PdfStreamDevice::rethrow_failure() const {
    if (failure_) std::rethrow_exception(failure_);
}

qint64 PdfStreamDevice::readData(char*, qint64) { return -1; }

qint64 PdfStreamDevice::writeData(const char* data, qint64 size) {
    // The engine ignores what a write returns: a failure is kept for the
    // caller, and the engine is let run to its end.
    if (discarding_ || failure_) return size;
    put(QByteArrayView(data, size));
    return size;
}

void PdfStreamDevice::put(QByteArrayView bytes) {
    try {
        file_.write(bytes);
    } catch (...) {
        failure_ = std::current_exception();
        return;
    }
    scan(bytes);
    offset_ += bytes.size();
}

void PdfStreamDevice::scan(QByteArrayView bytes) {
    if (head_.size() < kHeadSize) head_ += bytes.first(std::min<qsizetype>(bytes.size(), kHeadSize - head_.size()));
    tail_ += bytes;
    if (tail_.size() > kTailSize) tail_.remove(0, tail_.size() - kTailSize);
    // The page objects, in the order the engine writes them (page order).
    const QByteArray window = carry_ + bytes.toByteArray();
    const qint64 window_start = offset_ - carry_.size();
    for (qsizetype at = window.indexOf(kPageObject); at >= 0; at = window.indexOf(kPageObject, at + 1)) {
        if (window_start + at < scanned_to_) continue;
        qsizetype begin = at;
        while (begin > 0 && window[begin - 1] >= '0' && window[begin - 1] <= '9') --begin;
        if (begin == at || (begin == 0 && window_start > 0)) continue;
        page_objects_.push_back(window.mid(begin, at - begin).toInt());
        scanned_to_ = window_start + at + 1;
    }
    carry_ = window.right(kCarry);
}

void PdfStreamDevice::append_outline(const std::vector<OutlineItem>& items) {
    if (items.empty() || discarding_ || failure_) return;
    // The catalog as written, and the trailer's entries the update repeats.
    const qsizetype catalog_at = head_.indexOf("\n/Type /Catalog\n");
    if (catalog_at < 0) not_as_expected("catalog");
    const qsizetype obj_at = head_.lastIndexOf(" 0 obj\n<<", catalog_at);
    qsizetype number_at = obj_at;
    while (number_at > 0 && head_[number_at - 1] >= '0' && head_[number_at - 1] <= '9') --number_at;
    const qsizetype catalog_end = head_.indexOf(">>\nendobj", catalog_at);
    if (obj_at < 0 || catalog_end < 0) not_as_expected("catalog");
    const int catalog = head_.mid(number_at, obj_at - number_at).toInt();
    const QByteArray catalog_body = head_.mid(catalog_at + 1, catalog_end - catalog_at - 1);
    const int size = captured(tail_, "trailer\\s*<<[^>]*/Size (\\d+)").toInt();
    const QByteArray info = captured(tail_, "trailer\\s*<<[^>]*/Info (\\d+ 0 R)");
    const QByteArray id = captured(tail_, "trailer\\s*<<[^>]*(/ID \\[[^\\]]*\\])");
    const QByteArray prev = captured(tail_, "startxref\\s+(\\d+)");

    // The objects of the update: the catalog again, now naming the outline,
    // the outline's root, then one object per item, all at the top level.
    const int root = size;
    const int count = static_cast<int>(items.size());
    std::vector<std::pair<int, qint64>> offsets;
    QByteArray out = "\n";
    auto begin_object = [&](int number) {
        offsets.emplace_back(number, offset_ + out.size());
        out += QByteArray::number(number) + " 0 obj\n";
    };
    begin_object(catalog);
    out += "<<\n" + catalog_body + "/Outlines " + QByteArray::number(root) + " 0 R\n/PageMode /UseOutlines\n>>\nendobj\n";
    begin_object(root);
    out += "<<\n/Type /Outlines\n/First " + QByteArray::number(root + 1) + " 0 R\n/Last " +
           QByteArray::number(root + count) + " 0 R\n/Count " + QByteArray::number(count) + "\n>>\nendobj\n";
    for (int i = 0; i < count; ++i) {
        const OutlineItem& item = items[static_cast<size_t>(i)];
        if (item.page < 0 || item.page >= static_cast<int>(page_objects_.size())) not_as_expected("page object");
        begin_object(root + 1 + i);
        out += "<<\n/Title " + pdf_text(item.title) + "\n/Parent " + QByteArray::number(root) + " 0 R\n";
        if (i > 0) out += "/Prev " + QByteArray::number(root + i) + " 0 R\n";
        if (i + 1 < count) out += "/Next " + QByteArray::number(root + 2 + i) + " 0 R\n";
        out += "/Dest [" + QByteArray::number(page_objects_[static_cast<size_t>(item.page)]) + " 0 R /XYZ 0 " +
               QByteArray::number(item.top, 'f', 2) + " null]\n>>\nendobj\n";
    }
    // The cross-reference section of the update: the free head of the list,
    // the catalog, and the new objects in one run.
    const qint64 xref_at = offset_ + out.size();
    auto entry = [](qint64 offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; };
    out += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(catalog) + " 1\n" + entry(offsets[0].second) +
           QByteArray::number(root) + ' ' + QByteArray::number(count + 1) + '\n';
    for (size_t i = 1; i < offsets.size(); ++i) out += entry(offsets[i].second);
    out += "trailer\n<<\n/Size " + QByteArray::number(root + count + 1) + "\n/Info " + info + "\n/Root " +
           QByteArray::number(catalog) + " 0 R\n" + id + "\n/Prev " + prev + "\n>>\nstartxref\n" +
           QByteArray::number(xref_at) + "\n%%EOF\n";
    put(out);
    rethrow_failure();
}
