/*
 * Builds a zip archive in one growing byte array. Each added entry appends its local header, name
 * and data at once, while its sizes, checksum and offset are remembered. Finishing turns those
 * remembered fields into the central directory and the end record, so it is called once, after the
 * last entry. Both kinds of header take their shared fields from one helper, which keeps them in
 * agreement.
 */
#include "document/zip_container.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace {

// An entry as its two headers write it.
struct ZipEntryFields {
    const QByteArray& name;
    quint32 crc;
    quint32 stored_size;
    quint32 size;
    quint16 method;
};

// Low byte first, as zip wants it: 0x4b50 goes out as 50 4b, the letters "PK".
void put16(QByteArray& out, quint16 v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}

void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}
// The fields a local header and a central directory entry share, from
// "version needed" to the extra field's length.
void header_tail(QByteArray& out, const ZipEntryFields& e) {
    put16(out, 20);       // version needed: 2.0
    put16(out, 1 << 11);  // names in UTF-8
    put16(out, e.method);
    put16(out, 0);        // time: 00:00:00
    put16(out, 0x21);     // date: 1980-01-01, fixed so that equal reports give equal files
    put32(out, e.crc);
    put32(out, e.stored_size);
    put32(out, e.size);
    put16(out, quint16(e.name.size()));
    put16(out, 0);
}

// Negative window bits make zlib write a raw deflate stream, without its own header and checksum,
// which is the form method 8 of a zip entry requires.
QByteArray deflated(const QByteArray& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // The buffer has the size deflateBound gives, so one call with Z_FINISH can take the whole
    // input; any result but Z_STREAM_END is a failure.
    const int result = deflate(&z, Z_FINISH);
    const uLong written = z.total_out;
    // Runs before the result is checked, so zlib's state is freed on the throwing path too.
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    out.truncate(int(written));
    return out;
}

}  // namespace

void ZipWriter::add(const QByteArray& name, const QByteArray& data, bool compress) {
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    const QByteArray stored = compress ? deflated(data) : data;
    if (stored.size() > std::numeric_limits<quint32>::max() / 2 ||
        out_.size() > std::numeric_limits<quint32>::max() / 2)
        throw std::length_error("package too large");
    // The offset is the archive's size before this entry's header is appended, so it points at the
    // header: 0 for the first entry.
    Entry e{name, quint32(crc), quint32(stored.size()), quint32(data.size()), quint32(out_.size()),
            quint16(compress ? 8 : 0)};
    put32(out_, 0x04034b50);
    header_tail(out_, ZipEntryFields{e.name, e.crc, e.stored_size, e.size, e.method});
    out_ += name;
    out_ += stored;
    entries_.push_back(e);
}

QByteArray ZipWriter::finish() {
    const quint32 directory_start = quint32(out_.size());
    for (const Entry& e : entries_) {
        put32(out_, 0x02014b50);
        put16(out_, 20);  // made by: version 2.0
        header_tail(out_, ZipEntryFields{e.name, e.crc, e.stored_size, e.size, e.method});
        put16(out_, 0);   // comment length
        put16(out_, 0);   // disk number
        put16(out_, 0);   // internal attributes
        put32(out_, 0);   // external attributes
        put32(out_, e.offset);
        out_ += e.name;
    }
    // Taken before the end record is appended, so it covers the directory entries alone.
    const quint32 directory_size = quint32(out_.size()) - directory_start;
    put32(out_, 0x06054b50);
    put16(out_, 0);
    put16(out_, 0);
    put16(out_, quint16(entries_.size()));
    put16(out_, quint16(entries_.size()));
    put32(out_, directory_size);
    put32(out_, directory_start);
    put16(out_, 0);
    return out_;
}
