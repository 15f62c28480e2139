// The description of all persons of the sample tree, end to end: the GEDCOM
// file imported into a fresh program folder, the report written, and every
// paragraph with its bold prefix compared with a file checked by hand.

#include "support/fixed_clock.h"
#include "support/qt_print.h"
#include "support/test_unit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

namespace {

const QDateTime kWhen(QDate(2026, 12, 17), QTime(9, 5, 7));

// The paragraphs as the golden files write them: the bold prefix between
// "⟦" and "⟧".
QStringList marked(const std::vector<Paragraph>& paragraphs) {
    QStringList out;
    for (const Paragraph& p : paragraphs) {
        const QList<uint> points = p.text.toUcs4();
        const auto part = [&](qsizetype from, qsizetype n) {
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + from, n);
        };
        const qsizetype bold = std::min<qsizetype>(p.bold_length, points.size());
        out << (bold > 0 ? QStringLiteral("⟦") + part(0, bold) + QStringLiteral("⟧") + part(bold, points.size() - bold)
                         : p.text);
    }
    return out;
}

QStringList golden(const QString& name) {
    QFile file(test_data(QStringLiteral("golden/") + name));
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + file.fileName()};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{stamp}"), report_frame::closing_timestamp(kWhen));
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

struct GoldenCase {
    const char* file;
    std::function<void(Options&)> set;
};

const GoldenCase kCases[] = {
    {"semya_all_plain.txt", [](Options&) {}},
    {"semya_all_wiki.txt",
     [](Options& o) {
         o.nado_wiki = true;
         o.nado_deti = true;
         o.nado_prim = true;
     }},
    {"semya_all_full.txt",
     [](Options& o) {
         o.nado_m_zh = true;
         o.nado_deti = true;
         o.nado_prim = true;
         o.nado_pust = false;
     }},
};

TEST(Golden, SampleTreeDescriptionOfAllPersons) {
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.file);
        TestUnit t;
        FixedClock clock(kWhen);
        t.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged")));
        c.set(t.unit.options());
        t.unit.all_persons();
        const QStringList got = marked(t.unit.document().paragraphs());
        const QStringList want = golden(QString::fromLatin1(c.file));
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "paragraph " << i + 1;
    }
}

// Both registers of the sample tree with the default options, end to end:
// the out.rtf written is compared byte for byte with the file kept beside the
// text goldens. "@STAMP@" there stands for the date and time of the closing.
struct RegisterGolden {
    const char* file;
    ReportKind kind;
    qint32 main_person;
};

const RegisterGolden kRegisterGoldens[] = {
    {"semya_ascending_1.rtf", ReportKind::Ascending, 1},
    {"semya_descending_40.rtf", ReportKind::Descending, 40},
};

TEST(Golden, SampleTreeRegistersOutRtf) {
    for (const RegisterGolden& c : kRegisterGoldens) {
        SCOPED_TRACE(c.file);
        TestUnit t;
        FixedClock clock(kWhen);
        t.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged")));
        t.unit.options().persona1 = c.main_person;
        ASSERT_TRUE(t.unit.open_chooser(c.kind));
        t.unit.build_chosen_report();
        QFile file(test_data(QStringLiteral("golden/") + QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QByteArray want = file.readAll();
        want.replace("@STAMP@", report_frame::closing_timestamp(kWhen).toLatin1());
        EXPECT_EQ(t.folder.read("out.rtf"), want);
    }
}

}  // namespace
