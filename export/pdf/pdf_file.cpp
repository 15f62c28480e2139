/*
 * Writes numbered PDF objects in sequence and remembers where each began. Everything goes through
 * put, which counts the bytes in offset_ and gathers small pieces in buffer_ before they reach the
 * SafeFile. write_object and write_stream note the offset under the object's number, and finish
 * turns the notes into the cross-reference table. The free functions below format numbers, text
 * and compressed data for the objects' bodies.
 */
#include "export/pdf/pdf_file.h"

#include "base/safe_file.h"

#include <cmath>
#include <stdexcept>

#include <zlib.h>

namespace {

constexpr qsizetype kFlushSize = 1 << 16;  // bytes gathered before one write to the disk
// A quick level of compression: a register has tens of thousands of small
// page streams, and the slower levels make the file only a tenth smaller
// for half as much time again.
constexpr int kLevel = 3;

}  // namespace

PdfFile::PdfFile(SafeFile& file) : file_(file) {
    buffer_.reserve(kFlushSize + 4096);
    // The header passes through put as well, so its 15 bytes count and the first object begins at
    // offset 15.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve() {
    // The new size is the new number, so numbers run from 1; number 0 belongs to the head of the
    // free list in the cross-reference table.
    offsets_.push_back(-1);
    return static_cast<int>(offsets_.size());
}

void PdfFile::write_object(int number, QByteArrayView body) {
    // Taken before the first byte of the object is put, as the table must point at its number. A
    // number that was not reserved makes at() throw std::out_of_range.
    offsets_.at(static_cast<size_t>(number - 1)) = offset_;
    put(QByteArray::number(number) + " 0 obj\n");
    put(body);
    put("\nendobj\n");
}

void PdfFile::write_stream(int number, QByteArrayView entries, QByteArrayView data, bool compress) {
    const QByteArray packed = compress ? pdf_deflate(data, kLevel) : QByteArray();
    // A view of either `packed` or the caller's data, so /Length below is the size as stored,
    // after any compression.
    const QByteArrayView bytes = compress ? QByteArrayView(packed) : data;
    QByteArray dictionary = "<<";
    dictionary += entries;
    if (compress) dictionary += " /Filter /FlateDecode";
    dictionary += " /Length " + QByteArray::number(bytes.size()) + ">>\nstream\n";
    offsets_.at(static_cast<size_t>(number - 1)) = offset_;
    put(QByteArray::number(number) + " 0 obj\n");
    put(dictionary);
    put(bytes);
    put("\nendstream\nendobj\n");
}

void PdfFile::finish(int catalog, int info, QByteArrayView id) {
    // Must be read before the table is put: startxref points at the word xref.
    const qint64 xref_at = offset_;
    QByteArray xref = "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (qint64 at : offsets_) {
        if (at < 0) throw std::logic_error("PDF: an object was reserved and never written");
        // The format fixes an entry at 20 bytes, line end included: offset 15 becomes "0000000015
        // 00000 n " and a newline.
        xref += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    put(xref);
    put("trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + QByteArray::number(catalog) +
        " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [" + id.toByteArray() + ' ' + id.toByteArray() + "] >>\nstartxref\n" +
        QByteArray::number(xref_at) + "\n%%EOF\n");
    flush();
}

void PdfFile::put(QByteArrayView bytes) {
    offset_ += bytes.size();
    // A large piece skips the buffer, which has to be emptied first to keep the bytes in order.
    if (bytes.size() >= kFlushSize) {
        flush();
        file_.write(bytes);
        return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize) flush();
}

void PdfFile::flush() {
    if (buffer_.isEmpty()) return;
    file_.write(buffer_);
    buffer_.clear();
}

QByteArray pdf_deflate(QByteArrayView data, int level) {
    // The bound covers the worst case, so the output has room even for data that grows. compress2
    // then replaces `size` with the length really used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), level) != Z_OK)
        throw std::runtime_error("PDF: zlib failed to compress a stream");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray pdf_text_string(const QString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out = "<FEFF";
    out.reserve(6 + text.size() * 4);
    // Goes by UTF-16 units, so a character beyond U+FFFF comes out as its two surrogates, as
    // UTF-16 wants; "A" gives <FEFF0041>.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    }
    return out + '>';
}

QByteArray pdf_number(double value) {
    QByteArray out;
    append_pdf_number(out, value);
    return out;
}

void append_pdf_number(QByteArray& out, double value) {
    // Hundredths as an integer: no locale, no temporary strings.
    long long hundredths = std::llround(value * 100);
    char digits[32];
    char* end = digits + sizeof digits;
    char* at = end;
    const bool negative = hundredths < 0;
    if (negative) hundredths = -hundredths;
    const int fraction = static_cast<int>(hundredths % 100);
    long long whole = hundredths / 100;
    if (fraction) {
        if (fraction % 10) *--at = static_cast<char>('0' + fraction % 10);
        *--at = static_cast<char>('0' + fraction / 10);
        *--at = '.';
    }
    // Runs at least once, so that 0.5 keeps the zero before its point.
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative && hundredths) *--at = '-';
    out.append(at, end - at);
}
