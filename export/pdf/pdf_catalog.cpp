/*
 * Builds the objects that close a PDF and then has PdfFile end it. finish_pdf turns the creation
 * time into UTC once and hands it to the information dictionary, the XMP packet and the file
 * identifier, so that all three speak of the same moment. The helpers that write an object reserve
 * its number and return it, and the catalog, written last, ties those numbers together. The colour
 * profile is assembled in memory from big-endian byte helpers, its tag data first, as the header
 * and the tag table depend on the sizes.
 */
#include "export/pdf/pdf_catalog.h"

#include "base/xml_text.h"
#include "export/pdf/pdf_file.h"

#include <QCryptographicHash>

#include <cmath>

namespace {

QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }

// Appends the most significant byte first, the order an ICC profile uses whatever the machine's
// own order is.
void put32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
void put16(QByteArray& out, quint16 v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}
// A signed 16.16 fixed-point number: 0.9642 * 65536 rounds to 63190, written as 00 00 F6 D6. The
// step through qint32 keeps a negative value in two's complement.
void put_fixed(QByteArray& out, double v) { put32(out, static_cast<quint32>(static_cast<qint32>(std::lround(v * 65536)))); }

QByteArray xyz(double x, double y, double z) {
    QByteArray out = "XYZ ";
    put32(out, 0);
    put_fixed(out, x);
    put_fixed(out, y);
    put_fixed(out, z);
    return out;
}

// The sRGB transfer curve as a table of 1024 points.
QByteArray srgb_curve() {
    constexpr int kPoints = 1024;
    QByteArray out = "curv";
    put32(out, 0);
    put32(out, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Dividing by the last index rather than the count makes the table end at exactly 1,
        // stored as 65535.
        const double x = i / double(kPoints - 1);
        // The curve is a straight line near black and a power above it. Point 41 (0.0401) is the
        // last on the line and is stored as 203; point 42 (0.0411) takes the power.
        const double y = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        put16(out, static_cast<quint16>(std::lround(y * 65535)));
    }
    return out;
}

QByteArray description(const QByteArray& ascii) {
    QByteArray out = "desc";
    put32(out, 0);
    // The length counts the closing zero byte: the 17 characters of the sRGB name give 18.
    put32(out, static_cast<quint32>(ascii.size() + 1));
    out += ascii + '\0';
    put32(out, 0);  // no Unicode form
    put32(out, 0);
    put16(out, 0);  // no ScriptCode form
    // The ScriptCode part has a fixed size, a count byte and 67 bytes of text, and takes its room
    // even when it is empty.
    out += QByteArray(68, '\0');
    return out;
}

QByteArray text_tag(const QByteArray& ascii) { return "text" + QByteArray(4, '\0') + ascii + '\0'; }

QString xml_text(const QString& text) {
    QString clean;
    // XML 1.0 has no way to hold most control characters, not even escaped, so they become spaces;
    // line breaks go the same way and the text stays on one line.
    for (QChar c : text) clean += c.unicode() < 0x20 && c != u'\t' ? QChar(u' ') : c;
    return xml_cleaned(clean).toHtmlEscaped();
}

QByteArray xmp_packet(const PdfDescription& d, const QString& created) {
    QString x = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    // An empty title is left out here just as write_info leaves it out, so the two descriptions
    // agree on whether there is one.
    if (!d.title.isEmpty())
        x += QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                            "</rdf:Description>\n")
                 .arg(xml_text(d.title));
    // Both values go in with one arg call, which replaces in a single pass: a "%2" inside the
    // program's name stays text. The title is filled into its own piece before it is joined on, so
    // a "%1" in it is not replaced either.
    x += QStringLiteral(
             "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
             "<xmp:CreatorTool>%1</xmp:CreatorTool>\n<xmp:CreateDate>%2</xmp:CreateDate>\n</rdf:Description>\n"
             "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
             "<pdf:Producer>%1</pdf:Producer>\n</rdf:Description>\n"
             "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
             "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n</rdf:Description>\n"
             "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
             .arg(xml_text(d.program), created);
    return x.toUtf8();
}

// PDF/A-1 wants these entries to match the XMP metadata: /Creator pairs with CreatorTool,
// /Producer with Producer and /CreationDate with CreateDate. A change to one side has to be made
// in xmp_packet too.
int write_info(PdfFile& pdf, const PdfDescription& d, const QDateTime& utc) {
    const int info = pdf.reserve();
    QByteArray body = "<<";
    if (!d.title.isEmpty()) body += " /Title " + pdf_text_string(d.title);
    body += " /Creator " + pdf_text_string(d.program) + " /Producer " + pdf_text_string(d.program) +
            " /CreationDate (D:" + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>";
    pdf.write_object(info, body);
    return info;
}

int write_metadata(PdfFile& pdf, const PdfDescription& d, const QDateTime& utc) {
    const int metadata = pdf.reserve();
    // The metadata stays uncompressed, as PDF/A-1 wants it readable as it stands.
    pdf.write_stream(metadata, " /Type /Metadata /Subtype /XML",
                     xmp_packet(d, utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))), false);
    return metadata;
}

// The outline's root and its items, all at the top level; 0 without items.
int write_outline(PdfFile& pdf, const std::vector<OutlineItem>& items, const std::vector<int>& page_objects) {
    // Object numbers start at 1, so 0 cannot be mistaken for a real outline.
    if (items.empty()) return 0;
    const int root = pdf.reserve();
    std::vector<int> numbers;
    // The root names its first and last item and each item its neighbours, so the numbers must all
    // be known before the first of these objects is written.
    for (size_t i = 0; i < items.size(); ++i) numbers.push_back(pdf.reserve());
    pdf.write_object(root, "<< /Type /Outlines /First " + ref(numbers.front()) + " /Last " + ref(numbers.back()) +
                               " /Count " + QByteArray::number(numbers.size()) + " >>");
    for (size_t i = 0; i < items.size(); ++i) {
        const OutlineItem& item = items[i];
        // A page outside the document is pulled to the nearest end: with 10 pages, -3 leads to the
        // first and 12 to the last. This counts on at least one page object.
        const size_t page = std::min(page_objects.size() - 1, static_cast<size_t>(std::max(0, item.page)));
        QByteArray body = "<< /Title " + pdf_text_string(item.title) + " /Parent " + ref(root);
        if (i > 0) body += " /Prev " + ref(numbers[i - 1]);
        if (i + 1 < items.size()) body += " /Next " + ref(numbers[i + 1]);
        // The null leaves the reader's zoom as it is when the bookmark is followed.
        body += " /Dest [" + ref(page_objects[page]) + " /XYZ 0 " + pdf_number(item.top) + " null] >>";
        pdf.write_object(numbers[i], body);
    }
    return root;
}

// The MD5 digest as a hex string of 32 digits in angle brackets. Title, creation time to the
// millisecond and page count decide it, so the same input gives the same identifier.
QByteArray file_id(const PdfDescription& d, const QDateTime& utc, size_t pages) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(d.title.toUtf8());
    hash.addData(utc.toString(Qt::ISODateWithMs).toLatin1());
    hash.addData(QByteArray::number(pages));
    return '<' + hash.result().toHex().toUpper() + '>';
}

}  // namespace

QByteArray srgb_profile() {
    // The colorants are relative to the D50 white in wtpt, and red, green and blue add up to it
    // within rounding: the Y values 0.2225 + 0.7169 + 0.0606 make 1.
    const std::vector<std::pair<QByteArray, QByteArray>> tags = {
        {"desc", description("sRGB IEC61966-2.1")},
        {"cprt", text_tag("No copyright, use freely")},
        {"wtpt", xyz(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyz(0.4361, 0.2225, 0.0139)},
        {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
        {"bXYZ", xyz(0.1431, 0.0606, 0.7141)},
        {"rTRC", srgb_curve()},
        {"gTRC", srgb_curve()},
        {"bTRC", srgb_curve()},
    };
    QByteArray table, data;
    // Offsets count from the start of the profile: 128 bytes of header, 4 for the tag count and 12
    // for each table entry, so with 9 tags the data begins at 240.
    const qsizetype data_at = 128 + 4 + 12 * static_cast<qsizetype>(tags.size());
    put32(table, static_cast<quint32>(tags.size()));
    for (const auto& [signature, bytes] : tags) {
        table += signature;
        put32(table, static_cast<quint32>(data_at + data.size()));
        put32(table, static_cast<quint32>(bytes.size()));
        data += bytes + QByteArray((4 - bytes.size() % 4) % 4, '\0');
    }
    QByteArray header;
    put32(header, static_cast<quint32>(128 + table.size() + data.size()));
    put32(header, 0);
    put32(header, 0x02100000);  // version 2.1
    // Device class, colour space and connection space, four bytes each; the blanks are part of the
    // fields and keep the later ones in place.
    header += "mntrRGB XYZ ";
    // A constant creation date keeps the profile's bytes the same from one export to the next.
    for (quint16 v : {2000, 1, 1, 0, 0, 0}) put16(header, v);
    header += "acsp";
    header += QByteArray(28, '\0');  // platform, flags, maker, model, attributes, intent
    put_fixed(header, 0.9642);        // the illuminant of the connection space, D50
    put_fixed(header, 1.0);
    put_fixed(header, 0.8249);
    // 80 bytes are set by now, and zeros fill the other 48 of the fixed header.
    header += QByteArray(128 - header.size(), '\0');
    return header + table + data;
}

// Must be the last call on `pdf`: `pages` has been reserved by the caller but not written, and the
// other objects reserved outside must be written by the end of this call, or PdfFile::finish
// throws.
void finish_pdf(PdfFile& pdf, int pages, const std::vector<int>& page_objects, QByteArrayView media_box,
                QByteArrayView resources, const PdfDescription& description) {
    const QDateTime utc = description.created.toUTC();
    QByteArray kids;
    // Ten bytes hold one reference with its blank up to a five-digit number, as in "12345 0 R ".
    kids.reserve(static_cast<qsizetype>(page_objects.size()) * 10);
    for (int page : page_objects) kids += ref(page) + ' ';
    pdf.write_object(pages, "<< /Type /Pages /MediaBox " + media_box.toByteArray() + " /Resources " +
                                resources.toByteArray() + " /Count " + QByteArray::number(page_objects.size()) +
                                " /Kids [" + kids + "] >>");
    const int info = write_info(pdf, description, utc);
    const int metadata = write_metadata(pdf, description, utc);
    const int profile = pdf.reserve();
    // /N is the number of colour components and has to agree with the RGB profile in the stream.
    pdf.write_stream(profile, " /N 3", srgb_profile());
    const int outline = write_outline(pdf, description.outline, page_objects);
    const int catalog = pdf.reserve();
    QByteArray body = "<< /Type /Catalog /Pages " + ref(pages) + " /Metadata " + ref(metadata) +
                      " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier "
                      "(sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1) /DestOutputProfile " +
                      ref(profile) + " >>]";
    if (outline) body += " /Outlines " + ref(outline) + " /PageMode /UseOutlines";
    pdf.write_object(catalog, body + " >>");
    pdf.finish(catalog, info, file_id(description, utc, page_objects.size()));
}
