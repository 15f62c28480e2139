#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class SafeFile;

// The objects of a PDF file written one after another into a SafeFile, with
// the cross-reference table and trailer at the end. Object numbers are
// handed out first (reserve) so that objects can refer to ones written
// later; every reserved number must be written before finish().
class PdfFile {
public:
    // Writes the file's header (PDF 1.4, with the marker of a binary file).
    explicit PdfFile(SafeFile& file);

    // A new object number.
    int reserve();
    // Writes object `number` with `body` (a dictionary, an array, ...).
    void write_object(int number, QByteArrayView body);
    // Writes object `number` as a stream: `entries` (dictionary entries
    // without the brackets) plus its /Length; compressed (/FlateDecode) when
    // `compress` is set.
    void write_stream(int number, QByteArrayView entries, QByteArrayView data, bool compress = true);
    // Writes the cross-reference table and the trailer and hands the rest of
    // the bytes to the file. Throws std::logic_error when a reserved object
    // was never written.
    void finish(int catalog, int info, QByteArrayView id);

private:
    void put(QByteArrayView bytes);
    void flush();

    SafeFile& file_;
    QByteArray buffer_;
    qint64 offset_ = 0;            // bytes handed to put() so far
    std::vector<qint64> offsets_;  // of each object, by number - 1; -1 until written
};

// `data` compressed as a zlib stream (what /FlateDecode reads).
QByteArray pdf_deflate(QByteArrayView data, int level);
// A text string of the file (outline titles, metadata): UTF-16BE with its
// byte order mark, in hex.
QByteArray pdf_text_string(const QString& text);
// A number with at most two decimals, without trailing zeros ("56.69", "12").
QByteArray pdf_number(double value);
// Appends pdf_number(value) to `out`.
void append_pdf_number(QByteArray& out, double value);
