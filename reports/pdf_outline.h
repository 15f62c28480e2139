#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <exception>
#include <vector>

class SafeFile;

// One bookmark of a PDF: its text and where it leads (a page counted from 0
// and the height on it in points, from the page's foot as PDF counts).
struct OutlineItem {
    QString title;
    int page = 0;
    double top = 0;
};

// The device Qt's PDF engine writes into. It passes every byte on to a
// SafeFile and reads, on the way, what an outline added afterwards must
// refer to: the object number of each page (in page order), the catalog and
// the trailer. A failed write is kept (the engine cannot report it) and
// every later write is dropped; rethrow_failure() raises it.
class PdfStreamDevice : public QIODevice {
public:
    explicit PdfStreamDevice(SafeFile& file);

    // Drops every further byte: the save is given up and its file never committed.
    void discard() { discarding_ = true; }
    void rethrow_failure() const;
    bool failed() const { return static_cast<bool>(failure_); }

    // Appends to the finished file an incremental update that adds `items`
    // as the document's outline, shown when the file opens. Needs the whole
    // file to have gone through this device; throws FileError on a write
    // failure, std::runtime_error when the file is not as Qt writes it.
    void append_outline(const std::vector<OutlineItem>& items);

    const std::vector<int>& page_objects() const { return page_objects_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void scan(QByteArrayView bytes);
    void put(QByteArrayView bytes);

    SafeFile& file_;
    std::exception_ptr failure_;
    bool discarding_ = false;
    qint64 offset_ = 0;            // bytes written so far
    QByteArray head_;              // the first bytes (info, metadata, catalog)
    QByteArray tail_;              // the last bytes (the trailer)
    QByteArray carry_;             // the end of the previous write, for matches across writes
    qint64 scanned_to_ = 0;        // offset up to which page objects were taken
    std::vector<int> page_objects_;
};
