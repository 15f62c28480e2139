#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class PdfFile;

// One bookmark of a PDF: its text and where it leads (a page counted from 0
// and the height on it in points, from the page's foot as PDF counts).
struct OutlineItem {
    QString title;
    int page = 0;
    double top = 0;
};

// What a finished PDF says about itself: its title (may be empty), the
// program that made it, when, and its outline.
struct PdfDescription {
    QString title;
    QString program;
    QDateTime created;
    std::vector<OutlineItem> outline;
};

// Writes the document's closing objects into `pdf` and finishes the file:
// the page tree (object `pages`, holding `page_objects` in order, with the
// page size and `resources` that every page shares), the document's
// information and its XMP metadata, the sRGB output intent that PDF/A-1b
// asks for, the outline (opened with the file) and the catalog.
void finish_pdf(PdfFile& pdf, int pages, const std::vector<int>& page_objects, QByteArrayView media_box,
                QByteArrayView resources, const PdfDescription& description);

// An ICC profile (version 2, a display) of the sRGB colour space.
QByteArray srgb_profile();
