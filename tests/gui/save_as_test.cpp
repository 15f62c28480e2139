// "Файл" / "Сохранить как…": the shown report or surname list saved under a
// chosen name in RTF, OpenDocument, HTML, plain text or PDF; read back by
// pandoc (RTF, ODT), poppler (PDF) and by content (HTML, text). out.rtf is
// never touched.

#include "gui/gui_fixture.h"

#include "base/xml_text.h"
#include "export/document_export.h"
#include "support/rtf_reader.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

QString text_of(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty string, so a save that wrote nothing shows up
    // as a failed comparison in the caller.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The paragraphs of an OpenDocument text as written: each text:p with its
// text (text:s as blanks) and the length of its leading bold run: exact
// where pandoc's reading collapses blanks.
// One part of a zip package, through unzip.
QString unzipped(const QString& path, const char* part) {
    QProcess unzip;
    // With -p unzip sends the bare part to standard output, with no file names mixed in. If unzip
    // cannot run, the result is empty.
    unzip.start(QStandardPaths::findExecutable("unzip"), {"-p", path, QString::fromLatin1(part)});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Reads content.xml in one pass. This works because the styles stand before the body: the names of
// bold styles are collected first, and a span is then bold when its style name is among them.
std::vector<Paragraph> odt_paragraphs(const QString& path) {
    QProcess unzip;
    unzip.start(QStandardPaths::findExecutable("unzip"), {"-p", path, "content.xml"});
    unzip.waitForFinished(30000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QSet<QString> bold_styles;
    QString style;
    std::vector<Paragraph> out;
    bool in_bold = false, bold_run_open = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement() && name == u"style:style") {
            // The weight sits in a child element that does not carry the style's name, so the name
            // is kept until that child arrives.
            style = xml.attributes().value("style:name").toString();
        } else if (xml.isStartElement() && name == u"style:text-properties") {
            if (xml.attributes().value("fo:font-weight") == u"bold") bold_styles << style;
        } else if (xml.isStartElement() && name == u"text:p") {
            out.push_back({});
            // A new paragraph may start with bold text; the first regular text closes the run, and
            // bold text later in the paragraph no longer counts.
            bold_run_open = true;
        } else if (xml.isStartElement() && name == u"text:span") {
            in_bold = bold_styles.contains(xml.attributes().value("text:style-name").toString());
        } else if (xml.isEndElement() && name == u"text:span") {
            in_bold = false;
        } else if (!out.empty() && (xml.isCharacters() || (xml.isStartElement() && name == u"text:s"))) {
            // An element without a count stands for one blank: the absent attribute converts to 0
            // and is raised to 1, while a count of 3 gives three blanks.
            const int blanks = xml.isCharacters() ? 0 : qMax(1, xml.attributes().value("text:c").toInt());
            QString text = xml.isCharacters() ? xml.text().toString() : QString(blanks, u' ');
            // Whitespace without a line break is kept as real text, since a paragraph may contain
            // a run that is a single blank.
            if (xml.isCharacters() && xml.isWhitespace() && text.contains(u'\n')) continue;  // indentation
            Paragraph& p = out.back();
            p.text += text;
            // Lengths are in QString units, as in the document's bold_length. Seven bold
            // characters, then regular text, then four bold ones give 7, not 11.
            if (in_bold && bold_run_open) p.bold_length += int(text.size());
            else bold_run_open = false;
        }
    }
    return out;
}

// What the reading script reports about a file: the element names it met, the title and the text.
// After a failure the text holds the error message instead, so callers look at its beginning
// first.
struct ReadBack {
    QStringList elements;
    QString title;
    QString text;
};

// The saved file as a real parser of its format reads it (tests/gui/read_back.py).
ReadBack read_back(const QString& format, const QString& path) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("python3"), {TARVENGA_READ_BACK_SCRIPT, format, path});
    p.waitForFinished(60000);
    const QJsonObject json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    ReadBack r;
    for (const QJsonValue& v : json["elements"].toArray()) r.elements << v.toString();
    r.title = json["title"].toString();
    r.text = json["text"].toString();
    // The empty object is tested as well as the exit code, because a process that could not start,
    // or that printed something other than a JSON object, need not show a failing code.
    if (p.exitCode() != 0 || json.isEmpty()) r.text = "read_back failed: " + QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Samples that carry the special characters of the formats: a closing title tag with a script,
// tags beside ready-made entities, both kinds of quotes, and RTF braces, backslashes and control
// words. The ready-made entities must come back as typed, not turned into the characters they
// denote.
const char* const kHostile[] = {
    "Иван /Петров/ </title><script>alert(1)</script><title>",
    "Анна & Мария <b>жирная</b> &amp; &lt;",
    "\"в кавычках\" и 'в одинарных'",
    "{\\rtf1 \\par} \\b0 {}\\",
};

// The bytes of one part of a zip package, through unzip.
QByteArray unzipped_bytes(const QString& path, const char* part) {
    // The bytes are left undecoded, so the XML reader judges exactly what was written; decoding
    // first could replace the very characters a test is looking for.
    QProcess unzip;
    unzip.start(QStandardPaths::findExecutable("unzip"), {"-p", path, QString::fromLatin1(part)});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

// The text of every element named `element` of an XML document, joined;
// "not XML: ..." when a reader refuses the document.
QString xml_element_text(const QByteArray& document, const QString& element) {
    // The loop also ends on an error, since atEnd() is true then, and hasError() tells the two
    // endings apart. The error text replaces what was gathered, so a comparison fails and shows
    // the reader's reason.
    QXmlStreamReader xml(document);
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == element)
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.hasError()) return QStringLiteral("not XML: ") + xml.errorString();
    return text;
}

}  // namespace

// Saves documents in the offered formats and reads them back with independent readers. The first
// tests go through the window, from import to report to the save action; the later ones mostly
// build a ReportDocument by hand and call the export directly, which allows texts and styles the
// sample does not have. Readers that are not installed lead to a skip or to a shorter check.
class SaveAsTest : public QObject {
    Q_OBJECT
private slots:
    void register_is_saved_in_each_format_data();
    void register_is_saved_in_each_format();
    void surname_list_can_be_saved_and_only_a_shown_document();
    void unknown_format_is_refused_by_name();
    void hostile_names_stay_text_in_every_format_data();
    void hostile_names_stay_text_in_every_format();
    void roles_become_titles_and_headings_data();
    void roles_become_titles_and_headings();
    void office_navigator_lists_the_generations();
    void characters_xml_cannot_carry_are_left_out_data();
    void characters_xml_cannot_carry_are_left_out();
};

void SaveAsTest::register_is_saved_in_each_format_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("rtf") << "копия.rtf";
    QTest::newRow("odt") << "копия.odt";
    QTest::newRow("html") << "копия.html";
    QTest::newRow("txt") << "копия.txt";
    QTest::newRow("pdf") << "копия.pdf";
    // A name without an extension must end up as an RTF file, so this row goes through the same
    // check as the first one.
    QTest::newRow("no extension: the dialog's RTF filter") << "копия";
}

void SaveAsTest::register_is_saved_in_each_format() {
    QFETCH(QString, name);
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    w.unit().options().persona1 = 1;
    w.N4Click();
    child<QPushButton>(&w, "btn1")->click();
    // Kept before the save so that the bytes can be compared afterwards: saving a copy must leave
    // the delivered report alone, even when the copy is RTF too.
    const QByteArray out_rtf = folder.folder().read("out.rtf");
    QVERIFY(!out_rtf.isEmpty());
    const auto& paragraphs = w.unit().document().paragraphs();
    QVERIFY(paragraphs.size() > 5);

    auto* save_as = child<QAction>(&w, "save_as");
    QVERIFY(save_as->isEnabled());
    dialogs::set_next_file(folder.file(name));
    save_as->trigger();
    QVERIFY2(dialogs::recorded().errors.isEmpty(), qPrintable(dialogs::recorded().errors.join('\n')));
    QCOMPARE(folder.folder().read("out.rtf"), out_rtf);

    QString path = folder.file(name);
    // Follows the name the program is expected to choose: "копия" becomes "копия.rtf", and the
    // format checked below is taken from that path.
    if (QFileInfo(path).suffix().isEmpty()) path += ".rtf";
    const QString format = QFileInfo(path).suffix();
    if (format == "txt") {
        QStringList lines;
        for (const Paragraph& para : paragraphs) lines << para.text;
        // Line breaks stand between paragraphs and not after the last one: three paragraphs make
        // two breaks, and a closing one would fail here.
        QCOMPARE(text_of(path), lines.join('\n'));
    } else if (format == "html") {
        QTextDocument html;
        // Parsed by Qt, so the title and the block texts are compared with entities already
        // resolved.
        html.setHtml(text_of(path));
        QCOMPARE(html.metaInformation(QTextDocument::DocumentTitle), w.unit().document().title());
        QCOMPARE(html.blockCount(), int(paragraphs.size()));
        QCOMPARE(html.firstBlock().text(), paragraphs.front().text);
        const QString html_text = text_of(path);
        // Searched in the source, not in the parsed page: the bold prefix must follow directly on
        // an opening tag with the bold weight. The sample's prefix therefore has to be free of
        // characters that HTML escapes.
        QVERIFY(html_text.contains("font-weight:700;\">" + paragraphs.front().text.left(paragraphs.front().bold_length)));
    } else if (format == "pdf") {
        // Every paragraph, in order, in the text poppler reads from the pages.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) QSKIP("poppler-utils is not installed");
        QVERIFY(document_export::dialog_filters().split(";;").contains("PDF (*.pdf)"));
        QCOMPARE(document_export::extension_of_filter("PDF (*.pdf)"), QString("pdf"));
        QProcess reader;
        // The raw mode keeps the order in which the text was written to the page, which the search
        // for paragraphs in sequence relies on; the dash sends the result to standard output.
        reader.start(pdftotext, {"-raw", path, "-"});
        QVERIFY(reader.waitForFinished(60000));
        // Lines wrap on the page at places the document does not know, so blanks and breaks are
        // removed on both sides: "Иванов" and "Иван" on two lines match "Иванов Иван".
        const auto squeezed = [](QString t) { return t.remove(QRegularExpression("\\s+")); };
        const QString text = squeezed(QString::fromUtf8(reader.readAllStandardOutput()));
        qsizetype at = 0;
        for (const Paragraph& para : paragraphs) {
            const qsizetype found = text.indexOf(squeezed(para.text), at);
            QVERIFY2(found >= 0, qPrintable(para.text));
            // The next search starts where this paragraph starts, not where it ends, so the check
            // is that the starting places do not go backwards. An empty paragraph matches at the
            // current place and moves nothing.
            at = found;
        }
    } else if (format == "odt") {
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip is not installed");
        // A zip package begins with these two letters.
        QVERIFY(text_of(path).startsWith("PK"));
        const std::vector<Paragraph> read = odt_paragraphs(path);
        // Equal sizes are established first, since the loop uses one index for both lists.
        QCOMPARE(read.size(), paragraphs.size());
        for (size_t i = 0; i < read.size(); ++i) {
            QCOMPARE(read[i].text, paragraphs[i].text);
            QCOMPARE(read[i].bold_length, paragraphs[i].bold_length);
        }
        // A complete package: the type first and uncompressed, every part in
        // the manifest, the base font and the page in styles.xml.
        QFile package(path);
        QVERIFY(package.open(QIODevice::ReadOnly));
        // A zip entry begins with a header of 30 bytes, followed by its name. The name "mimetype"
        // has 8 letters, which makes 38 bytes; the compression method is the two-byte field at
        // offset 8, and zero means stored.
        const QByteArray head = package.read(38);
        QCOMPARE(head.mid(8, 2), QByteArray(2, '\0'));  // stored, not compressed
        QCOMPARE(head.mid(30), QByteArray("mimetype"));
        const QString manifest = unzipped(path, "META-INF/manifest.xml");
        for (const char* part : {"content.xml", "styles.xml", "meta.xml"})
            QVERIFY2(manifest.contains(QStringLiteral("manifest:full-path=\"%1\"").arg(part)), part);
        const QString styles = unzipped(path, "styles.xml");
        for (const char* attribute : {"svg:font-family=\"'Times New Roman'\"", "fo:font-size=\"12pt\"",
                                      "fo:page-width=\"21cm\"", "fo:page-height=\"29.7cm\"",
                                      "fo:margin-left=\"2cm\""})
            QVERIFY2(styles.contains(QString::fromUtf8(attribute)), attribute);
        // The title is stored as XML text, so it has to be escaped before it is searched for; an
        // ampersand stands there as an entity.
        QVERIFY(unzipped(path, "meta.xml").contains(w.unit().document().title().toHtmlEscaped()));
        // Read back by pandoc, which refuses a package without styles.xml.
        if (!rtf_reader_available()) QSKIP("pandoc is not installed");
        // Comes last in this branch, so a skip for want of pandoc happens after the package itself
        // has been checked.
        QCOMPARE(read_document(path, format), expected_reading(paragraphs));
    } else {
        if (!rtf_reader_available()) QSKIP("pandoc is not installed");
        QCOMPARE(read_document(path, format), expected_reading(paragraphs));
    }
    QVERIFY(w.unit().document().title().startsWith("Восходящая родословная роспись. "));
}

void SaveAsTest::surname_list_can_be_saved_and_only_a_shown_document() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    auto* save_as = child<QAction>(&w, "save_as");
    // The action follows what is shown: it is off at the start, on once the list is in the view,
    // and off again when the chooser has emptied it.
    QVERIFY(!save_as->isEnabled());  // nothing shown yet
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    w.mniN12Click();
    QVERIFY(save_as->isEnabled());
    dialogs::set_next_file(folder.file("фамилии.txt"));
    save_as->trigger();
    QStringList lines;
    for (const Paragraph& para : w.unit().document().paragraphs()) lines << para.text;
    // The text form holds the list's paragraphs alone, with no heading or closing line added by
    // the export.
    QCOMPARE(text_of(folder.file("фамилии.txt")), lines.join('\n'));
    QVERIFY(!QFile::exists(folder.file("out.rtf")));
    // The chooser empties the view: nothing to save.
    w.N4Click();
    QVERIFY(!save_as->isEnabled());
}

void SaveAsTest::unknown_format_is_refused_by_name() {
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    w.mniN12Click();
    dialogs::set_next_file(folder.file("список.doc"));
    child<QAction>(&w, "save_as")->trigger();
    // The count is compared first, because the next line reads the first entry.
    QCOMPARE(dialogs::recorded().errors.size(), 1);
    QVERIFY(dialogs::recorded().errors[0].contains(QDir::toNativeSeparators(folder.file("список.doc"))));
    QVERIFY(!QFile::exists(folder.file("список.doc")));
    // The extension is matched without regard to case, and the short form htm is taken for HTML.
    QCOMPARE(document_export::format_of("a.HTM"), document_export::Format::html);
}

void SaveAsTest::hostile_names_stay_text_in_every_format_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("written");   // every element the report writes
    // The list is complete for HTML: any element outside it fails the row. The other rows leave it
    // empty, and there just the names that the samples could produce are refused.
    QTest::newRow("html") << "html"
                          << QStringList{"body", "head", "html", "meta", "p", "span", "style", "title"};
    QTest::newRow("rtf") << "rtf" << QStringList{};
    QTest::newRow("odt") << "odt" << QStringList{};
    QTest::newRow("txt") << "txt" << QStringList{};
}

// Names that look like markup of each format are data: the title and every
// paragraph come back as text, and no element appears that the report did not
// write (for RTF, ODT: no script and no element named after the data).
void SaveAsTest::hostile_names_stay_text_in_every_format() {
    QFETCH(QString, format);
    QFETCH(QStringList, written);
    if (QStandardPaths::findExecutable("python3").isEmpty()) QSKIP("python3 is not installed");
    if (format == "rtf" && !rtf_reader_available()) QSKIP("pandoc is not installed");
    ReportDocument doc;
    // The sample that closes a title element is put into the title itself, where it would do its
    // work if it were written unescaped.
    const QString title = QStringLiteral("Восходящая родословная роспись. ") + QString::fromUtf8(kHostile[0]);
    doc.set_title(title);
    for (const char* name : kHostile) {
        const QString text = QString::fromUtf8(name);
        // The name is written twice, once inside the bold prefix and once in the regular text
        // after it, so both runs of the paragraph are tested.
        doc.add_bold_paragraph(text + QStringLiteral(". Дочь: ") + text, int(text.size()));
    }
    TempFolder dir;
    const QString path = dir.file("отчёт." + format);
    document_export::save_as(doc, path);
    const ReadBack r = read_back(format, path);
    // Has to come before the loop: a failed reading has no elements, and the loop over them would
    // pass without checking anything.
    QVERIFY2(!r.text.startsWith("read_back failed"), qPrintable(r.text));
    for (const QString& element : r.elements) {
        // Each of these names would come from a sample: script from the first, b from the second,
        // rtf1 from the fourth.
        QVERIFY2(element != "script" && element != "b" && element != "rtf1", qPrintable(element));
        if (!written.isEmpty()) QVERIFY2(written.contains(element), qPrintable(element));
    }
    // Qt's OpenDocument writer writes no meta.xml: the ODT carries no title.
    if (format == "html" || format == "rtf") QCOMPARE(r.title.simplified(), title);
    for (const char* name : kHostile) {
        const QString text = QString::fromUtf8(name);
        // Line breaks and repeated blanks from the writer or the reader are evened out on one side
        // only, so the samples themselves must not contain double blanks.
        QVERIFY2(r.text.simplified().contains(text + QStringLiteral(". Дочь: ") + text), name);
    }
}

void SaveAsTest::roles_become_titles_and_headings_data() {
    QTest::addColumn<QString>("format");
    for (const char* format : {"odt", "html", "txt"}) QTest::newRow(format) << format;
}

// A title and headings keep their roles in every saved form: OpenDocument
// heading paragraphs with outline levels, HTML <h1>..<h3>, plain lines in text.
void SaveAsTest::roles_become_titles_and_headings() {
    QFETCH(QString, format);
    ReportDocument doc;
    doc.add_styled_paragraph(QStringLiteral("Нисходящая роспись: потомки Иванова Ивана"), ParagraphStyle::title);
    doc.add_styled_paragraph(QStringLiteral("Поколение 1"), ParagraphStyle::heading1);
    // The 16 bold characters are "1. Иванов Иван. " with the blank after the full stop; the rest
    // of the paragraph is regular.
    doc.add_bold_paragraph(QStringLiteral("1. Иванов Иван. Дата рождения: ?."), 16);
    doc.add_styled_paragraph(QStringLiteral("Указатель имён"), ParagraphStyle::heading1);
    doc.add_styled_paragraph(QStringLiteral("И"), ParagraphStyle::heading2);
    doc.add_paragraph(QStringLiteral("Иванов Иван — 1"));
    TempFolder dir;
    const QString path = dir.file("книга." + format);
    document_export::save_as(doc, path);
    if (format == "txt") {
        QStringList lines;
        for (const Paragraph& para : doc.paragraphs()) lines << para.text;
        QCOMPARE(text_of(path), lines.join('\n'));
    } else if (format == "html") {
        const QString html = text_of(path);
        // The title takes h1, which moves the headings down by one: heading1 becomes h2 and
        // heading2 becomes h3.
        for (const char* tag : {"<h1", "<h2", "<h3"}) QVERIFY2(html.contains(tag), tag);
        QVERIFY(html.indexOf("<h1") < html.indexOf("Нисходящая роспись"));
        QTextDocument read;
        read.setHtml(html);
        QCOMPARE(read.blockCount(), int(doc.paragraphs().size()));
        QCOMPARE(read.firstBlock().blockFormat().headingLevel(), 1);
        QCOMPARE(read.firstBlock().next().blockFormat().headingLevel(), 2);
        // The third paragraph is body text, and level 0 means that it did not inherit the role of
        // the heading before it.
        QCOMPARE(read.firstBlock().next().next().blockFormat().headingLevel(), 0);
    } else {
        if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip is not installed");
        const QString content = unzipped(path, "content.xml");
        // In OpenDocument the title is a plain paragraph with a style and has no outline level, so
        // the levels start at 1 with heading1, unlike the HTML numbering. In style names _20_
        // stands for a blank.
        QVERIFY(content.contains("<text:p text:style-name=\"Title\">Нисходящая роспись"));
        QVERIFY(content.contains("<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Поколение 1</text:h>"));
        QVERIFY(content.contains("<text:h text:style-name=\"Heading_20_2\" text:outline-level=\"2\">И</text:h>"));
        const QString styles = unzipped(path, "styles.xml");
        QVERIFY(styles.contains("style:name=\"Heading_20_1\" style:display-name=\"Heading 1\""));
        QVERIFY(styles.contains("style:default-outline-level=\"2\""));
    }
}

// The generation headings of a register with the book's look, in out.rtf and
// in its OpenDocument copy, as LibreOffice reads them: heading paragraphs
// with outline levels (what its navigator lists), read back from the flat
// OpenDocument it converts each file to.
void SaveAsTest::office_navigator_lists_the_generations() {
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) QSKIP("LibreOffice (soffice) is not installed");
    ProgramFolder folder;
    auto p = folder.start();
    TForm1& w = *p.form1;
    dialogs::set_next_file(test_data("sample/semya.ged"));
    w.N7Click();
    // The options are set before the chooser is opened and the report built, so that the report is
    // made with them.
    w.unit().options().nado_kniga = true;
    w.unit().options().persona1 = 1;
    w.N4Click();
    child<QPushButton>(&w, "btn1")->click();
    // The report has already written out.rtf, so this second file gives the loop below two forms
    // of one document to compare.
    dialogs::set_next_file(folder.file("книга.odt"));
    child<QAction>(&w, "save_as")->trigger();
    QStringList expected;
    for (const Paragraph& para : w.unit().document().paragraphs())
        if (para.style == ParagraphStyle::heading1) expected << para.text;
    // Without enough headings the comparison below could succeed on two nearly empty lists.
    QVERIFY(expected.size() >= 3);
    TempFolder out;
    for (const QString& name : {QStringLiteral("out.rtf"), QStringLiteral("книга.odt")}) {
        QProcess convert;
        // A profile inside the temporary folder keeps the conversion apart from the user's
        // settings and from an office already running, which could otherwise take over the
        // request.
        convert.start(office, {"--headless", "-env:UserInstallation=file://" + out.path() + "/profile",
                               "--convert-to", "fodt", "--outdir", out.path(), folder.file(name)});
        QVERIFY(convert.waitForFinished(180000));
        // The converter keeps the base name, so out.rtf becomes out.fodt and книга.odt becomes
        // книга.fodt, and the two results do not overwrite each other.
        const QString converted = out.file(QFileInfo(name).completeBaseName() + ".fodt");
        // The file is looked for, not just the end of the process, since a converter can finish
        // without having written anything.
        QVERIFY2(QFile::exists(converted), qPrintable(convert.readAllStandardError()));
        QXmlStreamReader xml(text_of(converted).toUtf8());
        QStringList headings;
        QString title;
        bool in_body = false;  // the footer's paragraphs come before the body
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.qualifiedName() == u"office:body") in_body = true;
            if (!in_body) continue;
            // Deeper headings are passed over, as the expected list holds heading1 paragraphs
            // alone. Reading the text moves on to the closing tag, so nested elements are not
            // visited a second time.
            if (xml.qualifiedName() == u"text:h" && xml.attributes().value("text:outline-level") == u"1")
                headings << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.qualifiedName() == u"text:p" && title.isEmpty())
                title = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        QCOMPARE(headings, expected);
        QCOMPARE(title, w.unit().document().paragraphs().front().text);
    }
}

void SaveAsTest::characters_xml_cannot_carry_are_left_out_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("xmp");    // the PDF's XMP title as read back
    QTest::addColumn<QString>("other");  // the ODT's and the HTML page's
    const QString a = QStringLiteral("Роспись Иван"), b = QStringLiteral("ова");
    // Builds a row from the characters put in the middle of a word. By default they vanish in both
    // readings; for the escape character the XMP title becomes "Роспись Иван ова" and the other
    // forms "Роспись Иванова".
    auto row = [&](const char* name, const QString& middle, const QString& xmp_middle = {}) {
        QTest::newRow(name) << a + middle + b << a + xmp_middle + b << a + b;
    };
    row("U+FFFE", QString(QChar(0xFFFE)));
    row("U+FFFF", QString(QChar(0xFFFF)));
    row("U+FDD0", QString(QChar(0xFDD0)));
    // This character and the next take two QString units, and both must go: dropping one would
    // leave half a pair behind.
    row("U+1FFFF", QString::fromUcs4(U"\U0001FFFF", 1));
    row("U+10FFFE", QString::fromUcs4(U"\U0010FFFE", 1));
    row("lone high surrogate", QString(QChar(0xD800)));
    row("lone low surrogate", QString(QChar(0xDC80)));
    // Both halves are present but in the wrong order, so they form no character and neither may
    // stay.
    row("low before high", QString(QChar(0xDC00)) + QChar(0xD800));
    // Control characters: blanks in the one-line XMP title, left out elsewhere.
    row("U+0001", QString(QChar(0x01)), QStringLiteral(" "));
    row("escape", QString(QChar(0x1B)), QStringLiteral(" "));
    // This is a string of length one that holds a zero character, not an empty string, so the
    // title goes on after it.
    row("NUL", QString(QChar(0)), QStringLiteral(" "));
    // The counterpart to the lone halves: a proper pair is a valid character, and a filter that
    // looked at single units would wrongly drop it.
    QTest::newRow("a pair stays") << a + QString::fromUcs4(U"\U0001F333", 1) + b
                                  << a + QString::fromUcs4(U"\U0001F333", 1) + b
                                  << a + QString::fromUcs4(U"\U0001F333", 1) + b;
}

// A title and a paragraph with a character XML 1.0 cannot carry: the XMP
// packet of the PDF, the ODT's meta.xml and content.xml stay XML that a
// reader accepts, the character left out; the HTML page holds none either.
void SaveAsTest::characters_xml_cannot_carry_are_left_out() {
    QFETCH(QString, title);
    QFETCH(QString, xmp);
    QFETCH(QString, other);
    ReportDocument doc;
    doc.set_title(title);
    // The bold prefix of 3 splits the paragraph into a bold and a regular run, so the text has to
    // be joined again from nested elements when it is read back.
    doc.add_bold_paragraph(title, 3);
    TempFolder dir;

    document_export::save_as(doc, dir.file("r.pdf"));
    const QByteArray pdf = dir.read("r.pdf");
    const qsizetype begin = pdf.indexOf("<?xpacket begin");
    const QByteArray end = "<?xpacket end=\"w\"?>";
    const qsizetype last = pdf.indexOf(end, begin);
    QVERIFY(begin >= 0 && last > begin);
    // The packet is cut out of the PDF with both of its markers, hence the length of the end
    // marker in the sum. It must lie in the file uncompressed to be found like this.
    QCOMPARE(xml_element_text(pdf.mid(begin, last + end.size() - begin), "rdf:li"), xmp);

    // A condition and not a skip, so that the HTML check below still runs where unzip is not
    // installed.
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        document_export::save_as(doc, dir.file("r.odt"));
        QCOMPARE(xml_element_text(unzipped_bytes(dir.file("r.odt"), "meta.xml"), "dc:title"), other);
        QCOMPARE(xml_element_text(unzipped_bytes(dir.file("r.odt"), "content.xml"), "text:p"), other);
    }

    document_export::save_as(doc, dir.file("r.html"));
    const QString html = QString::fromUtf8(dir.read("r.html"));
    // The title can be searched for unescaped because these rows contain no characters that HTML
    // replaces by entities.
    QVERIFY2(html.contains("<title>" + other + "</title>"), qPrintable(html));
    // Converted to code points first, so that a valid pair is judged as one character and not as
    // two surrogate halves.
    const QList<uint> chars = html.toUcs4();
    QVERIFY(std::all_of(chars.begin(), chars.end(), [](uint c) { return xml_allowed(char32_t(c)); }));
}

QTEST_MAIN(SaveAsTest)
#include "save_as_test.moc"
