#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// A zip archive written in memory: stored or deflated entries, no zip64 (a
// report's package stays far below 4 GB). Entries carry a fixed time stamp
// (1980-01-01 00:00), so that equal contents give equal files, and UTF-8
// names. Throws std::length_error when the archive would pass 2 GB and
// std::runtime_error when zlib fails.
class ZipWriter {
public:
    // Appends an entry, deflated when `compress`, else stored as it is (the
    // OpenDocument `mimetype` must be stored).
    void add(const QByteArray& name, const QByteArray& data, bool compress);
    // Writes the central directory and returns the whole archive.
    QByteArray finish();

private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        quint32 stored_size;
        quint32 size;
        quint32 offset;
        quint16 method;
    };

    QByteArray out_;
    std::vector<Entry> entries_;
};
