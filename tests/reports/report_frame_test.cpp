/*
 * Exercises the lines written around a report's body and the delivery of the finished report. The
 * tests set options and context on a TestUnit's unit, call the report_frame functions, then
 * compare the document's paragraphs, or the saved out.rtf together with what the ui recorded.
 * Within one TestUnit the options and paragraphs last from call to call, so a test that writes
 * several times clears the document in between.
 */
#include "reports/report_frame.h"

#include "base/errors.h"
#include "support/fixed_clock.h"
#include "support/qt_print.h"
#include "support/test_unit.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The afternoon hour tells 24-hour from 12-hour time, and the single-digit day, month, minute and
// second show where zeros are padded.
const QDateTime kWhen(QDate(2016, 3, 5), QTime(14, 7, 9));

// Also expects every paragraph to be without a bold prefix, so a caller checks plainness along
// with the text.
QStringList texts(const ReportDocument& doc) {
    QStringList out;
    for (const Paragraph& p : doc.paragraphs()) {
        EXPECT_EQ(p.bold_length, 0) << p.text.toStdString();
        out << p.text;
    }
    return out;
}

TEST(ReportFrame, ClosingTimestampFollowsTheLocale) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"ru_RU", "05.03.2016 14:07:09"},
        {"C", "05.03.2016 14:07:09"},  // C/POSIX: the Russian format
        {"de_DE", "05.03.16 14:07:09"},
        {"en_US", "3/5/16 2:07:09\u202FPM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QString got = report_frame::closing_timestamp(kWhen, QLocale(QString::fromLatin1(c.locale)));
        got.replace(QChar(0x202F), u' ');  // some Qt versions put a narrow blank before PM
        // The expected text gets the same replacement, so the en_US case matches with either kind
        // of blank.
        EXPECT_EQ(got, QString::fromUtf8(c.expected).replace(QChar(0x202F), u' '));
    }
}

TEST(ReportFrame, ClosingLinesPlainAndWiki) {
    FixedClock clock(kWhen);
    // Made by the function itself with its default locale argument, so the expected lines hold
    // whatever format that gives. The fixed clock makes write_closing stamp the same moment.
    const QString date = report_frame::closing_timestamp(kWhen);
    TestUnit t;
    t.unit.report_context().person_count = 7;
    report_frame::write_closing(t.unit);
    EXPECT_EQ(texts(t.unit.document()),
              (QStringList{"", " Персон в родословной росписи: 7.",
                           " Роспись сформирована " + date + "."}));

    t.unit.document().clear_document();
    t.unit.options().nado_wiki = true;
    t.unit.report_context().person_count = 0;
    // The two calls only make a whole table together: the opening starts it with {| and the
    // closing ends it with |}.
    report_frame::write_wiki_opening(t.unit, "Восходящая родословная роспись.");
    report_frame::write_closing(t.unit);
    EXPECT_EQ(texts(t.unit.document()),
              (QStringList{"{| class=\"wikitable\" border=1", "!Восходящая родословная роспись.", "|-",
                           "|Персон в родословной росписи: 0.", "|-",
                           "|Роспись сформирована " + date + ".", "|}"}));
}

TEST(ReportFrame, GenerationHeaders) {
    // nado_kol matters only in plain output, where no header is written without it; a wiki report
    // gets its row either way.
    const struct {
        bool wiki, kol;
        QStringList expected;
    } cases[] = {
        {false, true, {"    Поколение 3"}},
        {false, false, {}},
        {true, true, {"|-", "|Поколение 3"}},
        {true, false, {"|-", "|Поколение 3"}},
    };
    TestUnit t;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wiki " << c.wiki << " kol " << c.kol);
        t.unit.document().clear_document();
        t.unit.options().nado_wiki = c.wiki;
        t.unit.options().nado_kol = c.kol;
        report_frame::write_generation_header(t.unit, 3);
        EXPECT_EQ(texts(t.unit.document()), c.expected);
    }
}

TEST(ReportFrame, DeliverySavesThenAnnouncesOrOpens) {
    for (bool vnesh : {false, true}) {
        SCOPED_TRACE(vnesh);
        TestUnit t;
        t.unit.options().nado_vnesh = vnesh;
        t.unit.document().add_bold_paragraph("Иванов.", 7);
        // A count above zero is needed here: a report of nobody gets a different message and is
        // never opened.
        t.unit.report_context().person_count = 1;
        report_frame::deliver_report(t.unit, " Роспись сформирована!", "Роспись сформирована!");
        EXPECT_TRUE(t.folder.read("out.rtf").startsWith("{\\rtf1"));
        // The success status comes first and kAboutText replaces it, so the order of the list
        // matters.
        EXPECT_EQ(t.ui.statuses, (QStringList{" Роспись сформирована!", kAboutText}));
        EXPECT_EQ(t.ui.messages, vnesh ? QStringList{} : QStringList{"Роспись сформирована!"});
        EXPECT_EQ(t.ui.opened, vnesh ? QStringList{t.unit.report_path()} : QStringList{});
    }
}

// A saved report that holds nobody says so instead of announcing success,
// and nothing is opened.
TEST(ReportFrame, ReportOfNobodyIsSavedAndSaidSo) {
    for (bool vnesh : {false, true}) {
        SCOPED_TRACE(vnesh);
        TestUnit t;
        t.unit.options().nado_vnesh = vnesh;
        t.unit.document().add_paragraph(" Персон в родословной росписи: 0.");
        report_frame::deliver_report(t.unit, " Роспись сформирована!", "Роспись сформирована!");
        EXPECT_TRUE(t.folder.read("out.rtf").startsWith("{\\rtf1"));
        EXPECT_EQ(t.ui.messages, QStringList{"В росписи нет ни одной персоны."});
        EXPECT_TRUE(t.ui.opened.isEmpty());
        // The success status is left out too, so kAboutText is the only one set.
        EXPECT_EQ(t.ui.statuses, QStringList{kAboutText});
    }
}

TEST(ReportFrame, FailedSaveStopsTheDelivery) {
    TestUnit t;
    // A folder that has the report's name and is not empty cannot be replaced by a file, so the
    // save must fail.
    QDir(t.folder.path()).mkpath("out.rtf/locked");
    t.ui.set_status(" Ждите!");
    EXPECT_THROW(report_frame::deliver_report(t.unit, " Готово", "Готово"), FileError);
    // The error leaves deliver_report before it sets any status, so the caller's text still
    // stands.
    EXPECT_EQ(t.ui.status, " Ждите!");
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.opened.isEmpty());
}

}  // namespace
