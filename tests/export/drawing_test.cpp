// One small drawing with every kind of primitive, Cyrillic and turned text,
// written by each back-end and read back by real readers: the SVG by an XML
// parser, the PDF by poppler (pdftotext, pdffonts, pdfinfo, pdftoppm) and
// qpdf, the PNG by QImage. The PNG and the PDF's rendering are probed at the
// same points: a shape in the wrong place or turned over shows there.

#include "base/errors.h"
#include "export/drawing/drawing.h"
#include "export/drawing/painter_drawing.h"
#include "export/drawing/pdf_drawing.h"
#include "export/drawing/svg_writer.h"
#include "export/pdf/pdf_lines.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <map>

using namespace drawing;

namespace {

const QString kName = QStringLiteral("Меншиков Александр Данилович");
const QString kDates = QStringLiteral("крещ. 1673 — погр. 1729");
const QString kTurned = QStringLiteral("Поколение предков");
const QString kMarked = QStringLiteral("Ёлкин & <Щука> \"Ъ\"");

bool all_tools_present() { return tools_present({"pdftotext", "pdfinfo", "pdffonts", "pdftoppm", "qpdf"}); }

// A page of 300 by 200 points: a grey box with rounded corners, a black
// filled ring sector, a pie slice, a dashed line, a closed polyline, and
// four runs of text, one of them turned a quarter round.
Drawing sample() {
    Drawing d;
    d.size = {300, 200};
    d.title = QStringLiteral("Древо предков");
    d.add(Box{{20, 20, 120, 60}, 8, {1, 0, {}}, 0.8});
    d.add(Sector{{220, 60}, 20, 45, 0, 90, {0.5, 0, {}}, 0});
    d.add(Sector{{220, 150}, 0, 30, 180, 270, {}, 0.5});
    d.add(Line{{20, 100}, {140, 100}, {1, 0, {4, 2}}});
    d.add(Polyline{{{20, 120}, {80, 120}, {50, 160}}, true, {0.5, 0, {}}, kNoFill});
    d.add(Text{kName, {80, 45}, 9, true, Align::centre, 0, 0});
    d.add(Text{kDates, {80, 60}, 8, false, Align::centre, 0, 0});
    d.add(Text{kTurned, {285, 190}, 8, false, Align::left, 90, 0});
    d.add(Text{kMarked + QChar(0x01), {140, 190}, 8, false, Align::right, 0, 0.3});
    return d;
}

// Where the sample is filled and where it is left white, and the grey
// (0..255) to be found there.
struct Probe {
    QPointF at;
    int grey;
};
const Probe kProbes[] = {
    {{40, 30}, 204},    // inside the grey box, above its text
    {{130, 75}, 204},   // near the box's lower right corner, inside
    {{20.8, 20.8}, 255},  // cut off by the rounded corner
    {{220 + 32, 55}, 0},    // inside the ring sector (quarter from 0 to 90 degrees, up)
    {{220 + 32, 65}, 255},  // mirrored below the centre: empty
    {{220 - 15, 155}, 128}, // the pie slice from 180 to 270: left and down
    {{220 - 15, 145}, 255}, // left and up: empty
    {{50, 140}, 255},       // inside the polyline: not filled
};

int grey_at(const QImage& image, QPointF at, double dpi) {
    const QPoint p((at * dpi / 72).toPoint());
    return qGray(image.pixel(p));
}

}  // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void svg_parses_and_holds_every_text();
    void pdf_holds_the_text_in_embedded_fonts();
    void png_and_pdf_are_drawn_in_the_same_places();
    void measures_agree_between_back_ends();
    void failed_writes_throw_file_errors();
};

void DrawingTest::svg_parses_and_holds_every_text() {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("схема.svg"));
    svg_writer::save_svg(sample(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList texts;
    std::map<QString, int> elements;
    QString view_box, turn;
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement()) continue;
        const QString name = xml.name().toString();
        ++elements[name];
        if (name == u"svg") view_box = xml.attributes().value(QStringLiteral("viewBox")).toString();
        if (name != u"text") continue;
        const QString t = xml.attributes().value(QStringLiteral("transform")).toString();
        if (!t.isEmpty()) turn = t;
        texts << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(view_box, QStringLiteral("0 0 300 200"));
    // The control character is left out; the markup characters come back as they were.
    QCOMPARE(texts, (QStringList{kName, kDates, kTurned, kMarked}));
    QCOMPARE(turn, QStringLiteral("rotate(-90 285 190)"));
    QCOMPARE(elements[QStringLiteral("path")], 3);
    QCOMPARE(elements[QStringLiteral("line")], 1);
    QCOMPARE(elements[QStringLiteral("polygon")], 1);
    QCOMPARE(elements[QStringLiteral("title")], 1);
}

void DrawingTest::pdf_holds_the_text_in_embedded_fonts() {
    if (!all_tools_present()) QSKIP("poppler-utils or qpdf are not installed (scripts/install-deps.sh)");
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("схема.pdf"));
    pdf_drawing::save_pdf(sample(), path);
    const QString text = run_tool("pdftotext", {path, "-"});
    for (const QString& expected : {kName, kDates, kTurned, kMarked})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    QVERIFY(run_tool("pdfinfo", {path}).contains(QRegularExpression(QStringLiteral("Page size:\\s+300 x 200 pts"))));
    QVERIFY(run_tool("qpdf", {"--check", path}).contains("No syntax or stream encoding errors"));
    // Each font: embedded (whole, not a subset), with a map to the characters.
    const QStringList fonts = run_tool("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(fonts.size(), 2);  // regular and bold
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QRegularExpression(QStringLiteral("yes\\s+no\\s+yes\\s+\\d+\\s+0$"))), qPrintable(font));
}

void DrawingTest::png_and_pdf_are_drawn_in_the_same_places() {
    TempFolder folder;
    const Drawing d = sample();
    const double dpi = 144;
    const QString png = folder.file(QStringLiteral("схема.png"));
    painter_drawing::save_png(d, png, dpi);
    const QImage drawn(png);
    QCOMPARE(drawn.size(), QSize(600, 400));
    QVERIFY(qAbs(drawn.dotsPerMeterX() - 5669) <= 1);
    std::map<QString, QImage> images{{QStringLiteral("png"), drawn}};
    if (all_tools_present()) {
        const QString pdf = folder.file(QStringLiteral("схема.pdf"));
        pdf_drawing::save_pdf(d, pdf);
        run_tool("pdftoppm", {"-r", "144", "-png", "-singlefile", pdf, folder.file(QStringLiteral("страница"))});
        images[QStringLiteral("pdf")] = QImage(folder.file(QStringLiteral("страница.png")));
        QCOMPARE(images[QStringLiteral("pdf")].size(), QSize(600, 400));
    }
    for (const auto& [back_end, image] : images) {
        for (const Probe& probe : kProbes) {
            const int grey = grey_at(image, probe.at, dpi);
            QVERIFY2(qAbs(grey - probe.grey) <= 8, qPrintable(QStringLiteral("%1 at %2,%3: %4, not %5")
                                                              .arg(back_end).arg(probe.at.x()).arg(probe.at.y())
                                                              .arg(grey).arg(probe.grey)));
        }
        // The turned run stands upright: dark pixels in a tall, narrow strip left of x = 285.
        int dark_above = 0;
        for (int y = 100 * 2; y < 190 * 2; ++y)
            for (int x = 277 * 2; x < 285 * 2; ++x) dark_above += qGray(image.pixel(x, y)) < 128;
        QVERIFY2(dark_above > 100, qPrintable(back_end));
    }
}

// A chart laid out with one back-end's widths is drawn by the others: the
// PDF's and the painter's must be the same face within a little hinting.
void DrawingTest::measures_agree_between_back_ends() {
    const std::unique_ptr<PdfFaces> faces = PdfFaces::load();
    QVERIFY(faces);
    pdf_drawing::PdfTextMeasure pdf(*faces);
    painter_drawing::PainterTextMeasure painter;
    for (const bool bold : {false, true}) {
        const double a = pdf.width(kName, 10, bold), b = painter.width(kName, 10, bold);
        QVERIFY2(a > 100 && qAbs(a - b) < a * 0.02, qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)));
        QCOMPARE(pdf.width(kName, 20, bold), 2 * a);
    }
    QVERIFY(pdf.width(kName, 10, true) > pdf.width(kName, 10, false));
    QVERIFY(pdf.ascent(10) > 6 && pdf.line_height(10) > pdf.ascent(10));
    QVERIFY2(qAbs(pdf.ascent(10) - painter.ascent(10)) < 0.5, qPrintable(QString::number(painter.ascent(10))));
    QVERIFY2(qAbs(pdf.line_height(10) - painter.line_height(10)) < 0.5,
             qPrintable(QString::number(painter.line_height(10))));
}

void DrawingTest::failed_writes_throw_file_errors() {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("нет такой папки/схема"));
    const std::map<QString, std::function<void()>> writers{
        {QStringLiteral("svg"), [&] { svg_writer::save_svg(sample(), path); }},
        {QStringLiteral("pdf"), [&] { pdf_drawing::save_pdf(sample(), path); }},
        {QStringLiteral("png"), [&] { painter_drawing::save_png(sample(), path, 72); }},
    };
    for (const auto& [format, write] : writers) {
        try {
            write();
            QFAIL(qPrintable(format + QStringLiteral(": no error")));
        } catch (const FileError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("схема")), e.what());
        }
    }
}

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
