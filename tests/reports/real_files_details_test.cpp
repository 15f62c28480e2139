#include "base/errors.h"
#include "support/test_unit.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

// With every event and the marriages on, the description of all persons of
// each real file prints, in each person's entry, every place and every year
// of every dated event of the person and of the person's families.
namespace {

// What the entry's clean-up makes of a text: ".." read as ".", a full stop
// at the end merged with the clause's own.
QString as_printed(QString text) {
    text = text.trimmed();
    text.replace(QStringLiteral(".."), QStringLiteral("."));
    while (text.endsWith(u'.')) text.chop(1);
    return text;
}

struct Fact {
    QString what;   // a place or a year
    QString where;  // the event, for the message
};

// The places and years (runs of three or four digits in the raw date) of
// the events of a person (owner 0) or family (owner 1).
void facts_of(Database& db, int owner, qint64 n, std::vector<Fact>& out) {
    auto stmt = db.prepare(QStringLiteral("SELECT TAG, DATE, PLACE FROM Events WHERE OWNER = ?1 AND N = ?2"));
    stmt->bind(1, owner);
    stmt->bind(2, n);
    static const QRegularExpression year(QStringLiteral("(?<!\\d)\\d{3,4}(?!\\d)"));
    while (stmt->step()) {
        const QString where = stmt->column(0).toString() + u' ' + stmt->column(1).toString();
        if (!stmt->column_is_null(2) && !as_printed(stmt->column(2).toString()).isEmpty())
            out.push_back({as_printed(stmt->column(2).toString()), where});
        auto it = year.globalMatch(stmt->column(1).toString());
        while (it.hasNext()) out.push_back({it.next().captured(), where});
    }
}

TEST(RealFilesDetails, EveryPlaceAndYearOfEveryEventIsPrinted) {
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    for (const QString& file : files) {
        TestUnit t;
        try {
            t.unit.import_gedcom(dir.filePath(file));
        } catch (const TarvengaError&) {
            continue;   // refused files are the import's test
        }
        Options& o = t.unit.options();
        o.nado_sobyt = o.nado_brak = true;
        o.nado_sort = false;
        o.nado_pust = true;
        o.nado_vnesh = false;
        t.unit.all_persons();
        const std::vector<Paragraph>& paragraphs = t.unit.report_context().document.paragraphs();
        Database& db = t.unit.dm().con1;
        auto persons = db.prepare(QStringLiteral("SELECT N FROM Persons WHERE FIO IS NOT NULL AND FIO <> '' ORDER BY rowid"));
        auto families = db.prepare(QStringLiteral("SELECT N FROM Familys WHERE HUSB = ?1 OR WIFE = ?1"));
        size_t entry = 0;
        int missing = 0;
        qint64 checked = 0;
        while (persons->step()) {
            const qint64 n = persons->column_int64(0);
            ASSERT_LT(entry, paragraphs.size()) << file.toStdString();
            // Notes may run over several paragraphs: the entry is all up to the next numbered one.
            QString text = paragraphs[entry++].text;
            const QString next = QString::number(entry + 1) + QStringLiteral(". ");
            while (entry < paragraphs.size() && !paragraphs[entry].text.startsWith(next) &&
                   !paragraphs[entry].text.isEmpty())
                text += u' ' + paragraphs[entry++].text;
            std::vector<Fact> facts;
            facts_of(db, 0, n, facts);
            families->bind(1, n);
            while (families->step()) facts_of(db, 1, families->column_int64(0), facts);
            families->reset();
            for (const Fact& f : facts) {
                ++checked;
                if (text.contains(f.what)) continue;
                if (++missing <= 5)
                    ADD_FAILURE() << file.toStdString() << ": " << f.what.toStdString() << " ("
                                  << f.where.toStdString() << ") not in: " << text.toStdString();
            }
        }
        std::cout << "  " << file.toStdString() << ": " << checked << " places and years, " << missing
                  << " missing\n";
    }
}

}  // namespace

namespace {

// A Russian tree's entries: Меншиков's names the place of his death, Пушкин's
// his marriage with its date.
TEST(RealFilesDetails, SampleRussiaEntries) {
    const QString path = QDir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR)).filePath(QStringLiteral("gedkeeper-Sample_Russia.ged"));
    if (!QFileInfo::exists(path)) GTEST_SKIP() << "no " << path.toStdString();
    TestUnit t;
    t.unit.import_gedcom(path);
    Options& o = t.unit.options();
    o.nado_sobyt = o.nado_brak = true;
    o.nado_vnesh = false;
    t.unit.all_persons();
    QString menshikov, pushkin;
    for (const Paragraph& p : t.unit.report_context().document.paragraphs()) {
        if (p.text.contains(QStringLiteral(" Меншиков Александр Данилович."))) menshikov = p.text;
        if (p.text.contains(QStringLiteral(" Пушкин Александр Сергеевич."))) pushkin = p.text;
    }
    EXPECT_TRUE(menshikov.contains(QStringLiteral("Место смерти: Тобольская губ., г. Берёзов."))) << menshikov.toStdString();
    EXPECT_TRUE(pushkin.contains(QStringLiteral("Браки: Гончарова (Пушкина, Ланская) Наталья Николаевна, брак 18.02.1831.")))
        << pushkin.toStdString();
}

}  // namespace
