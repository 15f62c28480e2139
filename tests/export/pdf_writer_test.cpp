// A report saved as PDF, read back with poppler (pdftotext, pdfinfo,
// pdffonts) and qpdf: pages, the text in order, page numbers and running
// heads, headings never alone at a page's foot, the index's page numbers,
// the outline, the metadata and the fonts; a cancelled save leaves no file.

#include "base/code_points.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "export/document_export.h"
#include "export/pdf/pdf_index.h"
#include "export/pdf/pdf_lines.h"
#include "support/fake_services.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"
#include "support/test_unit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>

namespace {

const QString kTitle = QStringLiteral("Нисходящая роспись: потомки Меншикова Александра Даниловича");

bool all_tools_present() { return tools_present({"pdftotext", "pdfinfo", "pdffonts", "qpdf"}); }

QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// The pages of a PDF as pdftotext reads them in drawing order: the page
// number first, then the running head (from page 2), then the text.
struct Page {
    QString number;
    QString head;
    QStringList lines;  // the text below the head
};

std::vector<Page> pages_of(const QString& path) {
    QStringList raw = run_tool("pdftotext", {"-raw", path, "-"}).split(u'\f');
    if (!raw.isEmpty() && raw.back().trimmed().isEmpty()) raw.removeLast();
    std::vector<Page> pages;
    for (const QString& text : raw) {
        QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        Page page;
        if (!lines.isEmpty()) page.number = lines.takeFirst();
        if (pages.size() > 0 && !lines.isEmpty()) page.head = lines.takeFirst();
        page.lines = lines;
        pages.push_back(page);
    }
    return pages;
}

// The page (from 1) whose text holds `text` first, ignoring blanks; 0 when none does.
int page_holding(const std::vector<Page>& pages, const QString& text) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (squeezed(pages[i].lines.join(u' ')).contains(squeezed(text))) return int(i) + 1;
    return 0;
}

QString filler(int words) {
    QStringList out;
    for (int i = 0; i < words; ++i) out << QStringLiteral("слово%1").arg(i);
    return out.join(u' ');
}

QString entry_head(int g, int k, int n) { return QStringLiteral("%1-%2. Лицо %3.").arg(g).arg(k).arg(n); }

// A book: the title, generations of entries of one to six lines, the index
// of names (each person's own key, every third one mentioned in two more
// entries), then the closing lines; marked as the reports mark them. With
// `entry_after_index`, one more entry follows the index, so that the
// index's length moves it.
ReportDocument book(int generations, int per_generation, bool entry_after_index = false) {
    ReportDocument d;
    d.set_title(kTitle);
    d.add_styled_paragraph(kTitle, ParagraphStyle::title, MarkKind::title);
    struct Item {
        QString text;
        std::vector<IndexKeyGroup> groups;
    };
    std::vector<Item> items;
    // Entry g-k is entry number (g - 1) * per_generation + k - 1.
    auto entry = [&](int g, int k) { return quint32((g - 1) * per_generation + k - 1); };
    int n = 0;
    for (int g = 1; g <= generations; ++g) {
        d.add_styled_paragraph(QStringLiteral("Поколение %1").arg(g), ParagraphStyle::heading1, MarkKind::generation);
        for (int k = 1; k <= per_generation; ++k) {
            ++n;
            const QString head = entry_head(g, k, n);
            d.add_bold_paragraph(head + u' ' + filler((n * 37) % 60), code_points::count(head),
                                 Mark{MarkKind::entry, entry(g, k)});
            Item item{QStringLiteral("Лицо %1 (1700–1750) — %2-%3").arg(n).arg(g).arg(k), {}};
            item.groups.push_back({item.text.size(), {entry(g, k)}});
            if (n % 3 == 0 && g > 1) {
                item.text += QStringLiteral("; упом. %1-1, %2-2").arg(g - 1).arg(g);
                item.groups.push_back({item.text.size(), {entry(g - 1, 1), entry(g, 2)}});
            }
            items.push_back(item);
        }
    }
    const quint32 last = quint32(generations * per_generation);
    if (entry_after_index) {
        const QString text = QStringLiteral("Лицо %1 (1700–1750) — 99-1").arg(n + 1);
        items.push_back({text, {{text.size(), {last}}}});
    }
    d.add_styled_paragraph(QStringLiteral("Указатель имён"), ParagraphStyle::heading1, MarkKind::index_heading);
    for (const Item& item : items) d.add_index_item(item.text, item.groups);
    if (entry_after_index) {
        const QString head = entry_head(99, 1, n + 1);
        d.add_bold_paragraph(head + u' ' + filler(30), code_points::count(head), Mark{MarkKind::entry, last});
    }
    d.add_paragraph(QString());
    d.add_paragraph(QStringLiteral(" Персон в родословной росписи: %1.").arg(n));
    return d;
}

}  // namespace

class PdfWriterTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void every_paragraph_in_order_with_numbers_and_heads();
    void index_pages_lead_to_the_entries();
    void heading_never_ends_a_page();
    void any_text_comes_back();
    void long_texts_break_and_cut_as_short_ones();
    void outline_metadata_and_fonts();
    void index_of_real_files_leads_to_the_entries();
    void cancelled_save_leaves_no_file();
    void full_disk_leaves_no_file();
};

void PdfWriterTest::init() {
    if (!all_tools_present()) QSKIP("poppler-utils or qpdf are not installed (scripts/install-deps.sh)");
}

void PdfWriterTest::every_paragraph_in_order_with_numbers_and_heads() {
    TempFolder folder;
    const ReportDocument d = book(6, 30);
    const QString path = folder.file("роспись.pdf");
    document_export::save_as(d, path);
    const std::vector<Page> pages = pages_of(path);
    QVERIFY(pages.size() >= 5);
    QVERIFY(run_tool("pdfinfo", {path}).contains(QStringLiteral("Pages:           %1\n").arg(pages.size())));
    QString text;
    for (size_t i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].number, QString::number(i + 1));
        if (i > 0) QCOMPARE(pages[i].head, kTitle);
        text += squeezed(pages[i].lines.join(u' '));
    }
    QVERIFY(text.startsWith(squeezed(kTitle)));
    qsizetype at = 0;
    for (const Paragraph& p : d.paragraphs()) {
        // An index item carries its pages after the keys: its name is looked for.
        const QString wanted = squeezed(p.text.section(QStringLiteral(" — "), 0, 0));
        const qsizetype found = text.indexOf(wanted, at);
        QVERIFY2(found >= 0, qPrintable(p.text));
        at = found + wanted.size();
    }
}

// Each group of keys lists the pages on which those entries start, also on
// the index's later pages, whose numbers make the index longer, and for an
// entry after the index, which those numbers move.
void PdfWriterTest::index_pages_lead_to_the_entries() {
    TempFolder folder;
    const ReportDocument d = book(8, 40, true);
    const QString path = folder.file("указатель.pdf");
    document_export::save_as(d, path);
    const std::vector<Page> pages = pages_of(path);
    std::map<QString, int> entry_page;
    int n = 0;
    for (int g = 1; g <= 8; ++g)
        for (int k = 1; k <= 40; ++k) entry_page[QStringLiteral("%1-%2").arg(g).arg(k)] = page_holding(pages, entry_head(g, k, ++n));
    entry_page["99-1"] = page_holding(pages, entry_head(99, 1, ++n));
    QVERIFY(entry_page["99-1"] > 0);
    const int index_page = page_holding(pages, QStringLiteral("Указатель имён"));
    QVERIFY(index_page > 0);
    QString index;
    for (size_t i = size_t(index_page) - 1; i < pages.size(); ++i) index += squeezed(pages[i].lines.join(u' '));
    QVERIFY2(page_holding(pages, QStringLiteral("Лицо 321 (1700–1750)")) > index_page, "the index spans pages");

    auto expected = [&](const QString& keys) {
        std::set<int> on;
        for (const QString& key : keys.split(u',')) on.insert(entry_page.at(key));
        QStringList out;
        for (int page : on) out << QString::number(page);
        return out.join(u',');
    };
    static const QRegularExpression item(QStringLiteral(
        "Лицо(\\d+)\\(1700–1750\\)—([-\\d,]+)\\(с\\.([\\d,]+)\\)(?:;упом\\.([-\\d,]+)\\(с\\.([\\d,]+)\\))?"));
    int items = 0;
    for (auto m = item.globalMatch(index); m.hasNext(); ++items) {
        const QRegularExpressionMatch found = m.next();
        QCOMPARE(found.captured(3), expected(found.captured(2)));
        if (found.capturedLength(4)) QCOMPARE(found.captured(5), expected(found.captured(4)));
    }
    QCOMPARE(items, n);
}

// A heading (a heading style, or a generation's plain line) is carried over
// to the next page with its first entry rather than end a page: the body is
// made to fill a page up to one, two or three lines before its foot.
void PdfWriterTest::heading_never_ends_a_page() {
    TempFolder folder;
    ReportDocument probe;
    for (int i = 0; i < 200; ++i) probe.add_paragraph(QStringLiteral("строка %1").arg(i));
    document_export::save_as(probe, folder.file("probe.pdf"));
    const int lines_per_page = int(pages_of(folder.file("probe.pdf"))[0].lines.size());
    QVERIFY(lines_per_page > 30);
    for (const bool styled : {false, true}) {
        for (int short_by = 1; short_by <= 3; ++short_by) {
            ReportDocument d;
            for (int i = 0; i < lines_per_page - short_by; ++i) d.add_paragraph(QStringLiteral("строка %1").arg(i));
            if (styled)
                d.add_styled_paragraph(QStringLiteral("Поколение 2"), ParagraphStyle::heading1, MarkKind::generation);
            else
                d.add_paragraph(QStringLiteral("    Поколение 2"), Mark{MarkKind::generation});
            d.add_bold_paragraph(QStringLiteral("2-1. Лицо. ") + filler(40), 11);
            const QString path = folder.file(QStringLiteral("keep%1%2.pdf").arg(styled).arg(short_by));
            document_export::save_as(d, path);
            for (const Page& page : pages_of(path))
                QVERIFY2(page.lines.isEmpty() || !page.lines.back().contains(QStringLiteral("Поколение")),
                         qPrintable(QStringLiteral("styled %1, %2 lines short").arg(styled).arg(short_by)));
        }
    }
}

// Whatever characters a paragraph holds come back from the file in order:
// every printable ASCII character (among them the glyph numbers that must
// be escaped in the page's strings), the Cyrillic letters and the marks of
// the reports, a tab, a word longer than a line (broken inside), letters
// the serif lacks (Georgian, Armenian: from another font of the system), a
// character no font has (left out, the rest kept); bold or not. A title
// longer than a line is cut with an ellipsis in the running head.
void PdfWriterTest::any_text_comes_back() {
    QString ascii;
    for (char c = 0x21; c < 0x7F; ++c) ascii += QLatin1Char(c);
    QString cyrillic;
    for (char16_t c = u'А'; c <= u'я'; ++c) cyrillic += QChar(c);
    QString backwards = ascii;
    std::reverse(backwards.begin(), backwards.end());
    const QStringList texts = {ascii, backwards, cyrillic + QStringLiteral(" Ёё «»—–…№ "), QStringLiteral("до\tпосле"),
                               QStringLiteral("Длинноеслово").repeated(30), QStringLiteral("Георгий (გიორგი) Հայկ"),
                               QStringLiteral("漢 и после")};
    const QString title = QStringLiteral("Очень длинное заглавие ").repeated(12).trimmed();
    ReportDocument d;
    d.set_title(title);
    for (int i = 0; i < 8; ++i)
        for (const QString& text : texts) d.add_bold_paragraph(text, i % 2 ? 5 : 0);
    TempFolder folder;
    const QString path = folder.file("знаки.pdf");
    document_export::save_as(d, path);
    const std::vector<Page> pages = pages_of(path);
    QVERIFY(pages.size() >= 2);
    QVERIFY2(pages[1].head.startsWith(QStringLiteral("Очень длинное")) && pages[1].head.endsWith(u'…'),
             qPrintable(pages[1].head));
    QString text;
    for (const Page& page : pages) text += squeezed(page.lines.join(u' '));
    QVERIFY(run_tool("pdffonts", {path}).contains(QStringLiteral("DejaVu")));
    qsizetype at = 0;
    for (int i = 0; i < 8; ++i) {
        for (const QString& paragraph : texts) {
            const QString wanted = squeezed(paragraph).remove(u'漢');
            const qsizetype found = text.indexOf(wanted, at);
            QVERIFY2(found >= 0, qPrintable(wanted));
            at = found + wanted.size();
        }
    }
}

// A paragraph of any length breaks as its pieces do: each line fits, the
// lines follow one another with only blanks between them, and breaking the
// text from any line's start gives the same lines from there on; a word
// longer than many lines fills each line. A title of any length is cut for
// the running head as its beginning is, never inside a character.
void PdfWriterTest::long_texts_break_and_cut_as_short_ones() {
    const std::unique_ptr<PdfFaces> faces = PdfFaces::load();
    QVERIFY(faces);
    const PdfLook look;
    const double width = 450;
    auto lines_of = [&](const QString& text, qsizetype bold_end) {
        PdfSetText set;
        set.text = text;
        set.bold_end = bold_end;
        set.look = &look;
        set_text(set, *faces, width);
        return set.lines;
    };
    const QString words = filler(20000);
    const QString word = QStringLiteral("Святополк").repeated(5000);
    for (const auto& [text, bold_end] : {std::pair{words, qsizetype(3000)}, std::pair{word, word.size() / 2},
                                         std::pair{QString(word + u' ' + words), qsizetype(0)}}) {
        const std::vector<PdfLine> lines = lines_of(text, bold_end);
        QVERIFY(lines.size() > 100);
        for (size_t i = 0; i < lines.size(); ++i) {
            QVERIFY(lines[i].width <= width);
            if (i == 0) continue;
            QVERIFY(lines[i].from >= lines[i - 1].to);
            QVERIFY(text.mid(lines[i - 1].to, lines[i].from - lines[i - 1].to).trimmed().isEmpty());
        }
        QCOMPARE(lines.back().to, text.size());
        for (const size_t k : {size_t(1), lines.size() / 2, lines.size() - 1}) {
            const qsizetype from = lines[k].from;
            const std::vector<PdfLine> rest = lines_of(text.mid(from), std::max<qsizetype>(0, bold_end - from));
            QCOMPARE(rest.size(), lines.size() - k);
            for (size_t i = 0; i < rest.size(); ++i) {
                QCOMPARE(rest[i].from + from, lines[k + i].from);
                QCOMPARE(rest[i].to + from, lines[k + i].to);
            }
        }
    }
    const QString title = QStringLiteral("Долгоименный ").repeated(100000);
    const QString head = pdf_elided(title, *faces, 10, width);
    QVERIFY(head.endsWith(u'…') && head.size() > 20);
    QCOMPARE(head, pdf_elided(title.left(200), *faces, 10, width));
    // Letters beyond the first 65,536 take two UTF-16 units: never one alone.
    const QString gothic = QString::fromUcs4(U"\U00010330\U00010331\U00010332").repeated(400);
    const QString cut = pdf_elided(gothic, *faces, 10, width);
    QVERIFY(cut.size() > 1 && cut.endsWith(u'…'));
    QVERIFY2(cut.size() % 2 == 1 && cut.left(cut.size() - 1) == gothic.left(cut.size() - 1), qPrintable(cut));
}

void PdfWriterTest::outline_metadata_and_fonts() {
    TempFolder folder;
    ReportDocument d = book(3, 20);
    // A note's line that reads like a generation's heading stays text.
    d.add_paragraph(QStringLiteral("    Поколение 7"));
    const QString path = folder.file("закладки.pdf");
    document_export::save_as(d, path);
    QVERIFY(run_tool("qpdf", {"--check", path}).contains("No syntax or stream encoding errors"));

    // The bookmarks: the title, each generation, the index (not the note),
    // each leading to the page where its text stands.
    const std::vector<Page> pages = pages_of(path);
    const QJsonArray outline =
        QJsonDocument::fromJson(run_tool("qpdf", {"--json", "--json-key=outlines", path}).toUtf8())["outlines"].toArray();
    const QStringList titles = {kTitle, "Поколение 1", "Поколение 2", "Поколение 3", "Указатель имён"};
    QCOMPARE(outline.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(outline[i]["title"].toString(), titles[i]);
        QCOMPARE(outline[i]["destpageposfrom1"].toInt(), page_holding(pages, titles[i]));
    }

    const QString info = run_tool("pdfinfo", {path});
    QVERIFY2(info.contains("Title:           " + kTitle), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Creator:         Тарвенга")));
    QVERIFY(info.contains("Page size:       595 x 842 pts (A4)"));
    const QString xmp = run_tool("pdfinfo", {"-meta", path});
    QVERIFY2(xmp.contains(QRegularExpression("pdfaid:part[^0-9]*1")), qPrintable(xmp));
    QVERIFY(xmp.contains(QRegularExpression("pdfaid:conformance[^A-Z]*B")));

    // Every font embedded: the serif in regular and in bold (the prefixes).
    const QStringList fonts = run_tool("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(fonts.size() >= 2);
    bool bold = false;
    for (const QString& font : fonts) {
        QVERIFY2(font.contains(QRegularExpression("(Times|Liberation|Serif)")), qPrintable(font));
        QCOMPARE(font.mid(font.indexOf("Identity-H") + 17, 3), QString("yes"));
        bold = bold || font.contains("Bold");
    }
    QVERIFY(bold);
}

// "Отмена" during the save: no file, and a file saved before stays as it was.
void PdfWriterTest::cancelled_save_leaves_no_file() {
    TempFolder folder;
    const ReportDocument d = book(10, 100);
    const QString path = folder.file("отмена.pdf");
    // Cancelled while the pages are measured, then while they are written.
    for (const bool old_file : {false, true}) {
        if (old_file) document_export::save_as(book(1, 1), path);
        const QByteArray before = old_file ? folder.read("отмена.pdf") : QByteArray();
        FakeServices ui;
        ui.cancel_after = old_file ? 12 : 3;
        bool cancelled = false;
        try {
            document_export::save_as(d, path, &ui);
        } catch (const Cancelled& e) {
            cancelled = e.message().contains(QStringLiteral("не записан"));
        }
        QVERIFY(cancelled);
        QCOMPARE(QFileInfo::exists(path), old_file);
        if (old_file) QCOMPARE(folder.read("отмена.pdf"), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), old_file ? 1 : 0);
    }
}

// A disk that fills up while the pages are written: the save fails naming
// the file, and neither the file nor a temporary one is left.
void PdfWriterTest::full_disk_leaves_no_file() {
    struct FullAfter : DiskFaults {
        qint64 accepted(qint64 offset, qint64 size) override { return offset > 20000 ? 0 : size; }
    } full;
    TempFolder folder;
    const QString path = folder.file("диск.pdf");
    set_disk_faults(&full);
    QString error;
    try {
        document_export::save_as(book(4, 40), path);
    } catch (const FileError& e) {
        error = e.message();
    }
    set_disk_faults(nullptr);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The descending register of each real file with the index of names, its
// keys as codes and as generations («пок. N»), saved as PDF: every group of
// keys of every index line carries the pages on which its entries start, as
// pdftotext finds the entries.
void PdfWriterTest::index_of_real_files_leads_to_the_entries() {
    const QDir real(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    if (!real.exists()) QSKIP("no folder of real GEDCOM files");
    int registers = 0, items = 0;
    for (const QFileInfo& file : real.entryInfoList({"*.ged", "*.GED"}, QDir::Files, QDir::Name)) {
        for (const bool codes : {true, false}) {
            TestUnit t;
            try {
                t.unit.import_gedcom(file.filePath());
            } catch (const std::exception&) {
                continue;  // a file refused with its reason
            }
            Options& o = t.unit.options();
            o.nado_ukaz = true;
            o.nado_kod = codes;
            o.nado_skvoz = false;
            try {
                t.unit.build_register(ReportKind::Descending, 1);
            } catch (const std::exception&) {
                continue;  // no person 1
            }
            const ReportDocument& d = t.unit.document();
            const QString path = t.folder.file("роспись.pdf");
            document_export::save_as(d, path);
            const std::vector<Page> pages = pages_of(path);
            // The text of all pages, squeezed, and where each page begins in it.
            QString text;
            std::vector<qsizetype> starts;
            for (const Page& page : pages) {
                starts.push_back(text.size());
                text += squeezed(page.lines.join(u' '));
            }
            auto page_at = [&](qsizetype at) {
                return int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin());
            };
            // Each entry's page: where its opening words stand, in the order written.
            pdf_index::EntryPages entry_pages;
            qsizetype at = 0;
            qsizetype index_at = -1;
            for (const Paragraph& p : d.paragraphs()) {
                if (p.mark.kind == MarkKind::index_heading && index_at < 0) index_at = text.indexOf(squeezed(p.text), at);
                if (p.mark.kind != MarkKind::entry) continue;
                const QString head = squeezed(p.text).left(40);
                const qsizetype found = text.indexOf(head, at);
                QVERIFY2(found >= 0, qPrintable(file.fileName() + QStringLiteral(": ") + p.text.left(80)));
                entry_pages.note(p.mark.id, page_at(found));
                at = found + head.size();
            }
            if (index_at < 0) continue;
            ++registers;
            at = index_at;
            for (const Paragraph& p : d.paragraphs()) {
                if (p.mark.kind != MarkKind::index_item) continue;
                const std::vector<IndexKeyGroup> groups = d.index_groups(p.mark.id);
                QVERIFY2(!groups.empty(), qPrintable(file.fileName() + QStringLiteral(": ") + p.text));
                const QString expected = squeezed(pdf_index::with_pages(p.text, groups, entry_pages));
                QCOMPARE(expected.count(QStringLiteral("(с.")), qsizetype(groups.size()));
                const qsizetype found = text.indexOf(expected, at);
                QVERIFY2(found >= 0, qPrintable(file.fileName() + QStringLiteral(": ") + expected));
                at = found + expected.size();
                ++items;
            }
        }
    }
    QVERIFY(registers > 10);
    QVERIFY(items > 100);
}

QTEST_MAIN(PdfWriterTest)
#include "pdf_writer_test.moc"
