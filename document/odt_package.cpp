/*
 * Builds an OpenDocument text file in memory from a list of paragraphs. odt_package drives the
 * work: it has each XML part written into its own byte array, then adds the parts to one zip in a
 * fixed order. The parts depend on each other by name: the content refers to paragraph styles that
 * the styles part must define, and the manifest must list the parts that are packed. Helpers write
 * through a shared QXmlStreamWriter and rely on its current position, so the order of calls
 * decides where elements and attributes land.
 */
#include "document/odt_package.h"

#include "document/zip_container.h"

#include "base/xml_text.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace {

// --- the XML parts -----------------------------------------------------------

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kMeta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");
// Kept out of start_document: the manifest is the one part with a root of its own, and
// manifest_xml declares this namespace itself.
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// Opens a part and leaves its root element open, so each caller has to end one more element than
// it starts.
void start_document(QXmlStreamWriter& xml, const QString& root) {
    xml.writeStartDocument();
    // Namespaces written before the root's start tag are declared on the root. Without this the
    // writer would invent prefixes of its own where the elements use them.
    for (const auto& [prefix, uri] : {std::pair{QStringLiteral("office"), kOffice}, {QStringLiteral("style"), kStyle},
                                      {QStringLiteral("text"), kText}, {QStringLiteral("fo"), kFo},
                                      {QStringLiteral("svg"), kSvg}, {QStringLiteral("meta"), kMeta},
                                      {QStringLiteral("dc"), kDc}})
        xml.writeNamespace(uri, prefix);
    xml.writeStartElement(kOffice, root);
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
}

// One paragraph's text: blanks that ODF would fold (leading, trailing,
// repeated) as text:s, tabs and line breaks as their elements.
void write_text(QXmlStreamWriter& xml, const std::u32string& all, size_t from, size_t to) {
    QString plain;
    // Plain characters are gathered and written in one go. Flushing before each element keeps text
    // and elements in their original order.
    auto flush = [&] {
        if (!plain.isEmpty()) xml.writeCharacters(plain);
        plain.clear();
    };
    // The range bounds what is written, while the test for a lone blank looks at neighbours in the
    // whole paragraph, across the bold boundary.
    for (size_t i = from; i < to; ++i) {
        const char32_t c = all[i];
        if (c == u' ') {
            // A single blank between two other characters survives folding and stays plain, even
            // as the last bold character. A blank at either end of the paragraph is never lone. If
            // two blanks straddle the bold boundary, neither is lone, and each part writes its own
            // text:s.
            const bool lone = i > 0 && i + 1 < all.size() && all[i - 1] != u' ' && all[i + 1] != u' ';
            if (lone) {
                plain += u' ';
                continue;
            }
            // Counts the run, stopping at the end of the range. For "a   b" n becomes 3, giving
            // one text:s with a count of 3; a count of 1 is the default in ODF and is left out.
            size_t n = 1;
            while (i + n < to && all[i + n] == u' ') ++n;
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("s"));
            if (n > 1) xml.writeAttribute(kText, QStringLiteral("c"), QString::number(n));
            // The loop's own ++i takes the last step: for a run of 3, i moves by 2 here and by 1
            // there.
            i += n - 1;
        } else if (c == u'\t') {
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("tab"));
        } else if (c == u'\n') {
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("line-break"));
        } else if (c != u'\r' && xml_allowed(c)) {  // what XML cannot carry is left out
            // Carriage returns do not get here, so a CR LF pair yields one line break, from its
            // LF. A code point above U+FFFF becomes a surrogate pair again in the QString.
            const char32_t one[1] = {c};
            plain += QString::fromUcs4(one, 1);
        }
    }
    // Writes what was gathered after the last element; without it the tail of the text would be
    // lost.
    flush();
}

// The element and paragraph style of each role: headings are text:h with
// their outline level, so the navigator of an office program lists them.
struct RoleElement {
    // Local name within the text namespace: "p" or "h".
    const char* element;
    // Must equal a style name written by styles_xml. ODF encodes a blank in a style name as _20_,
    // so "Heading 1" is referred to as Heading_20_1.
    const char* style;
    int outline_level;  // 0: none
};

// The title is an ordinary text:p without a level, so it stays out of the outline that the
// headings form. Body paragraphs fall through to the last return.
RoleElement element_of(ParagraphStyle style) {
    switch (style) {
    case ParagraphStyle::title: return {"p", "Title", 0};
    case ParagraphStyle::heading1: return {"h", "Heading_20_1", 1};
    case ParagraphStyle::heading2: return {"h", "Heading_20_2", 2};
    case ParagraphStyle::body: break;
    }
    return {"p", "Standard", 0};
}

// Attributes of the element being written, in the order given.
struct Attribute {
    // A reference, so it has to name a string that outlives the list; the namespace constants
    // above do. The value is held by the structure itself.
    const QString& ns;
    const char* name;
    QString value;
};

// Call it right after an element is started, before its text or children: the writer accepts
// attributes only while the start tag is open.
void attributes(QXmlStreamWriter& xml, std::initializer_list<Attribute> list) {
    for (const Attribute& a : list) xml.writeAttribute(a.ns, QString::fromLatin1(a.name), a.value);
}

// The text properties of bold type, for Latin and Cyrillic and for complex scripts.
void bold_text_properties(QXmlStreamWriter& xml) {
    // An empty element also stays open for attributes until the next thing is written, which is
    // why they can follow it here.
    xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
    attributes(xml, {{kFo, "font-weight", QStringLiteral("bold")}, {kStyle, "font-weight-complex", QStringLiteral("bold")}});
}

// The base font's text properties: Times New Roman, 12 points.
void base_text_properties(QXmlStreamWriter& xml) {
    // The tag is left open on return, so a caller may add attributes of its own, as styles_xml
    // does for the language.
    xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
    attributes(xml, {{kStyle, "font-name", QStringLiteral("Times New Roman")}, {kFo, "font-size", QStringLiteral("12pt")}});
}

// Tells styles_xml whether the title and heading styles are needed. It agrees with element_of,
// where body paragraphs use Standard, which is always defined. An empty list gives false.
bool has_roles(const std::vector<Paragraph>& paragraphs) {
    return std::any_of(paragraphs.begin(), paragraphs.end(),
                       [](const Paragraph& p) { return p.style != ParagraphStyle::body; });
}

// Writes the paragraphs in order, each as one text:p or text:h whose bold beginning, if any, is
// wrapped in a span.
QByteArray content_xml(const std::vector<Paragraph>& paragraphs) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    start_document(xml, QStringLiteral("document-content"));
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    // The span around the bold beginning of a paragraph refers to this style by name, so the two
    // names must change together.
    attributes(xml, {{kStyle, "name", QStringLiteral("Bold")}, {kStyle, "family", QStringLiteral("text")}});
    bold_text_properties(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kOffice, QStringLiteral("body"));
    xml.writeStartElement(kOffice, QStringLiteral("text"));
    for (const Paragraph& p : paragraphs) {
        // A lone surrogate stays one code point here, for write_text to leave out.
        std::u32string all;
        // An upper bound: there are never more code points than UTF-16 units.
        all.reserve(size_t(p.text.size()));
        for (qsizetype i = 0; i < p.text.size(); ++i) {
            const QChar c = p.text[i];
            // Joins a surrogate pair into one element: D83D followed by DE00 becomes the single
            // value 1F600, and the inner ++i skips the second half.
            if (c.isHighSurrogate() && i + 1 < p.text.size() && p.text[i + 1].isLowSurrogate())
                all += QChar::surrogateToUcs4(c, p.text[++i]);
            else
                all += char32_t(c.unicode());
        }
        // Counted in code points, as the elements of `all` are, and clamped to the text. With 3
        // characters, a bold length of -1 gives 0 and one of 5 gives 3, so both ranges below stay
        // within bounds.
        const size_t split = std::min<size_t>(size_t(std::max(p.bold_length, 0)), all.size());
        const RoleElement role = element_of(p.style);
        xml.writeStartElement(kText, QString::fromLatin1(role.element));
        xml.writeAttribute(kText, QStringLiteral("style-name"), QString::fromLatin1(role.style));
        if (role.outline_level > 0)
            xml.writeAttribute(kText, QStringLiteral("outline-level"), QString::number(role.outline_level));
        // Without a bold beginning no span is written, rather than an empty one.
        if (split > 0) {
            xml.writeStartElement(kText, QStringLiteral("span"));
            xml.writeAttribute(kText, QStringLiteral("style-name"), QStringLiteral("Bold"));
            write_text(xml, all, 0, split);
            xml.writeEndElement();
        }
        // When the whole paragraph is bold this range is empty and adds nothing; an empty
        // paragraph still yields its element, which keeps the blank line.
        write_text(xml, all, split, all.size());
        xml.writeEndElement();
    }
    // Closes office:text, office:body and the root, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// One named paragraph style of a role: bold, its size, centred or not, and
// the outline level of a heading.
void write_role_style(QXmlStreamWriter& xml, const QString& name, const QString& display, const QString& size,
                      int outline_level, bool centred) {
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    // The parent Standard supplies the font name, so only size and weight are set below. The next
    // style makes a paragraph typed after a heading ordinary text again.
    attributes(xml, {{kStyle, "name", name},
                     {kStyle, "display-name", display},
                     {kStyle, "family", QStringLiteral("paragraph")},
                     {kStyle, "parent-style-name", QStringLiteral("Standard")},
                     {kStyle, "next-style-name", QStringLiteral("Standard")}});
    // Level 0 marks the title, which gets no outline level and a different class from the
    // headings.
    if (outline_level > 0)
        xml.writeAttribute(kStyle, QStringLiteral("default-outline-level"), QString::number(outline_level));
    xml.writeAttribute(kStyle, QStringLiteral("class"), outline_level > 0 ? QStringLiteral("text")
                                                                          : QStringLiteral("chapter"));
    xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
    // Keeping with the next paragraph prevents a heading from standing alone at the foot of a
    // page.
    attributes(xml, {{kFo, "margin-top", QStringLiteral("0.42cm")},
                     {kFo, "margin-bottom", QStringLiteral("0.21cm")},
                     {kFo, "keep-with-next", QStringLiteral("always")}});
    // Joins the paragraph-properties element, which is still open; it has to come before
    // text-properties is begun.
    if (centred) xml.writeAttribute(kFo, QStringLiteral("text-align"), QStringLiteral("center"));
    xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
    attributes(xml, {{kFo, "font-size", size},
                     {kFo, "font-weight", QStringLiteral("bold")},
                     {kStyle, "font-weight-complex", QStringLiteral("bold")}});
    xml.writeEndElement();
}

// Writes fonts, named styles, the page layout and the master page, in the order the ODF schema
// sets. Later sections refer to earlier ones by name: the master page uses the layout A4, and its
// footer uses the style Footer.
QByteArray styles_xml(bool with_roles) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    start_document(xml, QStringLiteral("document-styles"));
    xml.writeStartElement(kOffice, QStringLiteral("font-face-decls"));
    xml.writeEmptyElement(kStyle, QStringLiteral("font-face"));
    // The name is what the font-name attributes refer to. The family is quoted inside its value
    // because it contains blanks.
    attributes(xml, {{kStyle, "name", QStringLiteral("Times New Roman")},
                     {kSvg, "font-family", QStringLiteral("'Times New Roman'")},
                     {kStyle, "font-family-generic", QStringLiteral("roman")},
                     {kStyle, "font-pitch", QStringLiteral("variable")}});
    xml.writeEndElement();

    xml.writeStartElement(kOffice, QStringLiteral("styles"));
    // The base font of every paragraph; Cyrillic needs no other script font.
    xml.writeStartElement(kStyle, QStringLiteral("default-style"));
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
    base_text_properties(xml);
    // These land on the text-properties element that base_text_properties has just left open, so
    // nothing may be written between the two calls.
    attributes(xml, {{kFo, "language", QStringLiteral("ru")}, {kFo, "country", QStringLiteral("RU")}});
    xml.writeEndElement();
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    attributes(xml, {{kStyle, "name", QStringLiteral("Standard")},
                     {kStyle, "family", QStringLiteral("paragraph")},
                     {kStyle, "class", QStringLiteral("text")}});
    base_text_properties(xml);
    xml.writeEndElement();
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    attributes(xml, {{kStyle, "name", QStringLiteral("Footer")},
                     {kStyle, "family", QStringLiteral("paragraph")},
                     {kStyle, "parent-style-name", QStringLiteral("Standard")},
                     {kStyle, "class", QStringLiteral("extra")}});
    xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
    xml.writeAttribute(kFo, QStringLiteral("text-align"), QStringLiteral("center"));
    xml.writeEndElement();
    // Left out when all paragraphs are body text, as nothing would refer to these styles.
    if (with_roles) {
        // The names here must match those element_of returns; a mismatch would leave the paragraph
        // pointing at an undefined style.
        write_role_style(xml, QStringLiteral("Title"), QStringLiteral("Title"), QStringLiteral("18pt"), 0, true);
        write_role_style(xml, QStringLiteral("Heading_20_1"), QStringLiteral("Heading 1"), QStringLiteral("16pt"),
                         1, false);
        write_role_style(xml, QStringLiteral("Heading_20_2"), QStringLiteral("Heading 2"), QStringLiteral("14pt"),
                         2, false);
    }
    xml.writeEndElement();  // styles

    // A4 with 2 cm margins, as out.rtf.
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("A4"));
    xml.writeEmptyElement(kStyle, QStringLiteral("page-layout-properties"));
    attributes(xml, {{kFo, "page-width", QStringLiteral("21cm")},
                     {kFo, "page-height", QStringLiteral("29.7cm")},
                     {kStyle, "print-orientation", QStringLiteral("portrait")}});
    // With 2 cm on both sides, 21 cm of paper leaves 21 - 4 = 17 cm for a line of text.
    for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
        xml.writeAttribute(kFo, QString::fromLatin1(side), QStringLiteral("2cm"));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("master-page"));
    // The layout name must repeat the one given to the page-layout above, or the page would lose
    // its size and margins.
    attributes(xml, {{kStyle, "name", QStringLiteral("Standard")}, {kStyle, "page-layout-name", QStringLiteral("A4")}});
    xml.writeStartElement(kStyle, QStringLiteral("footer"));
    xml.writeStartElement(kText, QStringLiteral("p"));
    xml.writeAttribute(kText, QStringLiteral("style-name"), QStringLiteral("Footer"));
    xml.writeStartElement(kText, QStringLiteral("page-number"));
    xml.writeAttribute(kText, QStringLiteral("select-page"), QStringLiteral("current"));
    // Stands in the field until an office program lays the pages out and puts each page's own
    // number there.
    xml.writeCharacters(QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();  // document-styles
    xml.writeEndDocument();
    return bytes;
}

QByteArray meta_xml(const QString& title) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    start_document(xml, QStringLiteral("document-meta"));
    xml.writeStartElement(kOffice, QStringLiteral("meta"));
    xml.writeTextElement(kMeta, QStringLiteral("generator"), QStringLiteral("Тарвенга"));
    // An empty title gives no element at all. The writer does not drop characters XML forbids, so
    // the title is cleaned first, as write_text filters the paragraphs.
    if (!title.isEmpty()) xml.writeTextElement(kDc, QStringLiteral("title"), xml_cleaned(title));
    xml.writeTextElement(kDc, QStringLiteral("language"), QStringLiteral("ru-RU"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Does without start_document, whose root belongs to the office namespace; this root and its
// attributes belong to the manifest one.
QByteArray manifest_xml(const QByteArray& mime) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(kManifest, QStringLiteral("manifest"));
    xml.writeStartElement(kManifest, QStringLiteral("manifest"));
    xml.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
        xml.writeAttribute(kManifest, QStringLiteral("full-path"), path);
        xml.writeAttribute(kManifest, QStringLiteral("media-type"), type);
    };
    // The path "/" stands for the package as a whole and carries the document's type, the same
    // bytes as the mimetype entry.
    entry(QStringLiteral("/"), QString::fromLatin1(mime));
    // A part added to the zip in odt_package needs a line here too; the mimetype entry and the
    // manifest itself are not listed.
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

}  // namespace

// Returns the whole package as bytes and leaves saving to the caller. The title goes only into the
// metadata; a visible title has to be among the paragraphs.
QByteArray odt_package(const std::vector<Paragraph>& paragraphs, const QString& title) {
    // Used for both the mimetype entry and the manifest, so the two declarations of the type
    // cannot differ.
    const QByteArray mime = "application/vnd.oasis.opendocument.text";
    ZipWriter zip;
    zip.add("mimetype", mime, false);  // first and uncompressed: how readers know the type
    zip.add("META-INF/manifest.xml", manifest_xml(mime), true);
    zip.add("content.xml", content_xml(paragraphs), true);
    // Reads the same paragraphs as the content part, so that the styles it defines cover the ones
    // used there.
    zip.add("styles.xml", styles_xml(has_roles(paragraphs)), true);
    zip.add("meta.xml", meta_xml(title), true);
    return zip.finish();
}
