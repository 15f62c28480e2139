#include "base/errors.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/import_support.h"
#include "store/database.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <vector>

// The tables of the facts beyond Persons and Familys: what an import writes
// into them, and that they stay consistent with the three however a command
// ends.
namespace {

QStringList rows(TestUnit& t, const char* sql) {
    QStringList out;
    auto stmt = t.unit.dm().con1.prepare(QString::fromUtf8(sql));
    while (stmt->step()) {
        QStringList f;
        for (int i = 0; i < stmt->column_count(); ++i)
            f << (stmt->column_is_null(i) ? QStringLiteral("~") : stmt->column(i).toString().replace(QStringLiteral("\r\n"), QStringLiteral("/")));
        out << f.join(u'|');
    }
    return out;
}

qint64 count_of(TestUnit& t, const char* table) { return t.unit.dm().con1.row_count(QString::fromUtf8(table)); }

const char* const kTables[] = {"Events", "Names", "Children", "Sources", "Citations"};

const char kFamilyFile[] =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Александр Сергеевич /Пушкин/\n2 TYPE birth\n1 NAME Саша /Пушкин/\n2 TYPE aka\n"
    "1 SEX M\n1 BIRT\n2 DATE 26 MAY 1799\n2 PLAC Москва\n2 SOUR @S1@\n3 PAGE с. 12\n3 QUAY 3\n"
    "1 DEAT\n2 DATE 29 JAN 1837\n2 PLAC Санкт-Петербург\n2 CAUS ранение на дуэли\n2 AGE 37y\n"
    "2 NOTE Погиб\n3 CONT после дуэли\n"
    "1 BURI\n2 PLAC Святогорский монастырь\n"
    "1 OCCU поэт\n1 TITL камер-юнкер\n1 _MILT\n2 DATE 1812\n1 CHAN\n2 DATE 1 JAN 2000\n"
    "1 FAMS @F1@\n1 FAMC @F9@\n1 SOUR Семейный архив\n2 CONT опись 3\n"
    "0 @I2@ INDI\n1 NAME Наталья Николаевна /Гончарова/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Мария /Пушкина/\n1 FAMC @F1@\n2 PEDI birth\n"
    "0 @I4@ INDI\n1 NAME Саша /Пушкин/\n1 FAMC @F1@\n2 PEDI adopted\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I3@\n1 CHIL @I7@\n"
    "1 MARR\n2 DATE 18 FEB 1831\n2 PLAC Москва\n1 ENGA Y\n"
    "0 @S1@ SOUR\n1 TITL Метрическая книга\n1 AUTH Церковь\n1 PUBL Москва\n1 TEXT Родился\n2 CONC  Александр\n"
    "0 TRLR\n";

}  // namespace

// One family with the facts a register needs: every event with its date,
// place, cause, age and notes, both names, the children in the family's
// order with their PEDI, the source with its citations; links to records the
// file lacks (F9, I7) are counted and said.
TEST(FactTables, EveryFactOfAFamilyLands) {
    TestUnit t;
    import_bytes(t, kFamilyFile);
    EXPECT_EQ(rows(t, "SELECT ID, OWNER, N, TAG, TYPE, VAL, DATE, DATE2, PLACE, AGE, CAUSE, NOTES FROM Events"),
              (QStringList{"1|0|1|BIRT|~|~|26 MAY 1799|1799-05-26|Москва|~|~|~",
                           "2|0|1|DEAT|~|~|29 JAN 1837|1837-01-29|Санкт-Петербург|37y|ранение на дуэли|/Погиб/после дуэли",
                           "3|0|1|BURI|~|~|~|~|Святогорский монастырь|~|~|~",
                           "4|0|1|OCCU|~|поэт|~|~|~|~|~|~",
                           "5|0|1|TITL|~|камер-юнкер|~|~|~|~|~|~",
                           "6|0|1|_MILT|~|~|1812|1812-01-01|~|~|~|~",
                           "7|1|1|MARR|~|~|18 FEB 1831|1831-02-18|Москва|~|~|~",
                           "8|1|1|ENGA|~|Y|~|~|~|~|~|~"}));
    EXPECT_EQ(rows(t, "SELECT N, SEQ, FIO, TYPE, LANG FROM Names ORDER BY rowid"),
              (QStringList{"1|1|Пушкин Александр Сергеевич|birth|~", "1|2|Пушкин Саша|aka|~",
                           "2|1|Гончарова Наталья Николаевна|~|~", "3|1|Пушкина Мария|~|~", "4|1|Пушкин Саша|~|~"}));
    EXPECT_EQ(rows(t, "SELECT FAM, N, PEDI, SEQ FROM Children ORDER BY FAM, SEQ"),
              (QStringList{"1|4|adopted|1", "1|3|birth|2"}));
    EXPECT_EQ(rows(t, "SELECT N, TITLE, AUTHOR, PUBL, TEXT, NOTES FROM Sources"),
              QStringList{"1|Метрическая книга|Церковь|Москва|Родился Александр|~"});
    EXPECT_EQ(rows(t, "SELECT EVENT, OWNER, N, SOURCE, PAGE, TEXT, QUAY FROM Citations ORDER BY rowid"),
              (QStringList{"1|0|1|1|с. 12|~|3", "~|0|1|0|~|Семейный архив/опись 3|~"}));
    // The three tables as before: the first name, the first birth and death.
    EXPECT_EQ(persons(t).value(0), QStringLiteral("1|Пушкин Александр Сергеевич|Пушкин|~|0|26 MAY 1799|1799-05-26|"
                                                  "Москва|~|поэт|9|29 JAN 1837|/Погиб/после дуэли"));
    const QString notice = QStringLiteral("Ссылок на отсутствующие записи: 2 (первая — строка 31).");
    EXPECT_EQ(t.unit.import_notice(), notice);
    EXPECT_TRUE(std::any_of(t.ui.statuses.begin(), t.ui.statuses.end(),
                            [&](const QString& s) { return s.endsWith(u' ' + notice); }));
}

// GEDCOM 7: shared notes by pointer, "@VOID@", a phrase beside a date, the
// transliterations of a name and of a place.
TEST(FactTables, Gedcom7FormsLand) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                 "0 @N1@ SNOTE Общая\n1 CONT заметка\n"
                 "0 @I1@ INDI\n1 NAME Иван /Петров/\n2 TRAN Ivan /Petrov/\n3 LANG en\n"
                 "1 FAMC @VOID@\n1 SNOTE @N1@\n"
                 "1 BIRT\n2 DATE JULIAN 5 JAN 1700\n3 PHRASE по метрике\n2 PLAC Москва\n3 TRAN Moskva\n4 LANG en\n"
                 "2 SNOTE @N1@\n"
                 "0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE @I1@\n"
                 "0 TRLR\n");
    EXPECT_EQ(rows(t, "SELECT TAG, DATE, DATE2, PLACE, NOTES FROM Events"),
              QStringList{"BIRT|JULIAN 5 JAN 1700 (по метрике)|1700-01-05|Москва (Moskva)|/Общая/заметка"});
    EXPECT_EQ(rows(t, "SELECT N, SEQ, FIO, LANG FROM Names"), (QStringList{"1|1|Петров Иван|~", "1|2|Petrov Ivan|en"}));
    EXPECT_EQ(rows(t, "SELECT FAMC, NOTES FROM Persons"), QStringList{"0|/Общая/заметка"});
    EXPECT_EQ(count_of(t, "Children"), 0);
    EXPECT_TRUE(t.unit.import_notice().isEmpty());
}

// A value continued on CONC and CONT lines lands whole in Persons, as in the
// tables of facts: the name (and its other names), the birth place, the
// occupation and the residence; with a GEDCOM 7 header the doubled "@" at
// the start of a value or a CONT line is read as one.
TEST(FactTables, ContinuedValuesLandWholeEverywhere) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                 "0 @N1@ SNOTE @@ в записи\n1 CONT @@ тоже\n"
                 "0 @I1@ INDI\n1 NAME Иван /Кузнец\n2 CONC ов/\n1 NAME Ваня\n2 CONC  /Кузнецов/\n"
                 "1 BIRT\n2 PLAC село Кушал\n3 CONC ино, церковь Воскресения\n"
                 "1 OCCU купец второй\n2 CONC  гильдии\n2 DATE 1890\n"
                 "1 RESI\n2 PLAC Тверь,\n3 CONT Миллионная улица\n"
                 "1 NOTE @@home\n2 CONT @@ночь\n1 SNOTE @N1@\n"
                 "0 TRLR\n");
    EXPECT_EQ(persons(t), QStringList{"1|Кузнецов Иван|Кузнецов|~|0|?|~|село Кушалино, церковь Воскресения|"
                                      "Тверь,\r\nМиллионная улица|купец второй гильдии|0|~|/@home/@ночь/@ в записи/@ тоже"});
    EXPECT_EQ(rows(t, "SELECT FIO FROM Names ORDER BY SEQ"), (QStringList{"Кузнецов Иван", "Кузнецов Ваня"}));
    EXPECT_EQ(rows(t, "SELECT TAG, VAL, PLACE FROM Events"),
              (QStringList{"BIRT|~|село Кушалино, церковь Воскресения", "OCCU|купец второй гильдии|~",
                           "RESI|~|Тверь,/Миллионная улица"}));
}

// A marriage of two men or two women written as two HUSB (or two WIFE)
// lines keeps both partners: the second in the field the record leaves
// free. With both roles given the last line of each counts, as ever.
TEST(FactTables, TwoPartnersOfOneRoleBothKept) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n"
                 "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n"
                 "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n"
                 "0 @F2@ FAM\n1 WIFE @I2@\n1 WIFE @I3@\n"
                 "0 @F3@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE @I3@\n"
                 "0 @F4@ FAM\n1 HUSB @I1@\n1 MARR\n2 HUSB\n3 AGE 30\n"
                 "0 TRLR\n");
    EXPECT_EQ(familys(t), (QStringList{"1|1|2", "2|3|2", "3|2|3", "4|1|0"}));
}

// Raw line breaks inside a value (lines without a level number) continue it
// on a new line; HTML notes become plain text, in Persons and Events alike.
TEST(FactTables, BrokenLinesAndHtmlNotesBecomeText) {
    TestUnit t;
    import_bytes(t,
                 "0 HEAD\n0 @N1@ NOTE <p>Запись&nbsp;из</p>\n1 CONC <p>архива &amp; музея</p>\n"
                 "0 @I1@ INDI\n1 NAME Иван /Петров/\n1 NOTE Первая строка\nвторая строка\n\n2 CONC  и хвост\n"
                 "1 NOTE @N1@\n1 DEAT\n2 PLAC Тверь\n2 NOTE <div>Умер<br>в <b>Твери</b></div>\n"
                 "0 TRLR\n");
    EXPECT_EQ(rows(t, "SELECT NOTES FROM Persons"),
              QStringList{"/Первая строка/вторая строка и хвост/Запись из/архива & музея/Умер/в Твери"});
    EXPECT_EQ(rows(t, "SELECT NOTES FROM Events"), QStringList{"/Умер/в Твери"});
}

// Every command that creates or empties the database leaves the five
// tables present and in step with the three: a new database, an old one made
// before them, clearing, an import that fails and one that is cancelled.
TEST(FactTables, DatabaseStaysConsistent) {
    TestUnit t;
    for (const char* table : kTables) EXPECT_EQ(count_of(t, table), 0) << table;

    // A database of the three tables only gets the five with its import.
    for (const char* table : kTables) t.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    import_bytes(t, kFamilyFile);
    EXPECT_EQ(count_of(t, "Events"), 8);
    const QStringList before = rows(t, "SELECT count(*) FROM Events UNION ALL SELECT count(*) FROM Names "
                                       "UNION ALL SELECT count(*) FROM Children UNION ALL SELECT count(*) FROM Citations");

    // A failing import (no persons) and a cancelled one change nothing.
    EXPECT_THROW(import_bytes(t, "0 HEAD\n0 @F1@ FAM\n1 MARR\n2 DATE 1900\n0 TRLR\n", QStringLiteral("f.ged")),
                 GedcomError);
    t.ui.cancel_after = 1;
    EXPECT_THROW(import_bytes(t, "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n0 @I2@ INDI\n0 TRLR\n",
                              QStringLiteral("c.ged")),
                 Cancelled);
    t.ui.cancel_after = -1;
    EXPECT_EQ(rows(t, "SELECT count(*) FROM Events UNION ALL SELECT count(*) FROM Names "
                      "UNION ALL SELECT count(*) FROM Children UNION ALL SELECT count(*) FROM Citations"),
              before);

    // Clearing empties all eight tables, also in a database without the five.
    for (const char* table : kTables) t.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    t.ui.answers = {true};
    t.unit.clear_database();
    for (const char* table : kTables) EXPECT_EQ(count_of(t, table), 0) << table;
    EXPECT_EQ(count_of(t, "Persons"), 0);
}

// Nothing of a real file is lost: an independent scan of each file counts
// every event group with a date or a place, every NAME (and its TRAN),
// every child link and every citation, and finds each in the tables.
TEST(FactTables, RealFilesLoseNothing) {
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    static const QSet<QString> kNoEvent{"NAME", "SOUR", "NOTE", "SNOTE", "OBJE", "FAMC", "FAMS", "CHAN", "CREA",
                                        "ASSO", "HUSB", "WIFE", "CHIL", "SUBM", "REFN", "RIN",  "SEX"};
    qint64 all_lost = 0;
    for (const QString& file : files) {
        TestUnit t;
        try {
            t.unit.import_gedcom(dir.filePath(file));
        } catch (const TarvengaError&) {
            continue;  // refused files are the real-files test's concern
        }
        // The scan: levels, tags and values of the INDI and FAM records.
        struct Line {
            int level;
            QString tag, value;
        };
        std::vector<std::vector<Line>> records;
        std::vector<bool> is_family;
        std::vector<QString> own_ids;
        QSet<QString> indi_ids, fam_ids;
        GedcomInput input = GedcomInput::open_file(dir.filePath(file));
        QString text;
        while (input.read_line(text)) {
            const QStringList parts = text.split(u' ');
            bool ok = false;
            const int level = parts.value(0).toInt(&ok);
            if (!ok || parts.size() < 2) continue;
            if (level == 0) {
                const bool indi = parts.value(2) == u"INDI", fam = parts.value(2) == u"FAM";
                if (indi) indi_ids << parts[1];
                if (fam) fam_ids << parts[1];
                if (indi || fam || (!records.empty() && !records.back().empty())) {
                    records.emplace_back();
                    is_family.push_back(fam);
                    own_ids.push_back(indi || fam ? parts[1] : QString());
                }
                if (!indi && !fam && !own_ids.empty()) own_ids.back().clear();
                continue;
            }
            if (records.empty() || own_ids.back().isEmpty()) continue;
            const qsizetype tag_at = parts[1].startsWith(u'@') && parts.size() > 2 ? 2 : 1;
            records.back().push_back({level, parts[tag_at], text.section(u' ', int(tag_at) + 1)});
        }
        std::map<QString, QStringList> events;  // tag -> "date|place" wanted
        qint64 names = 0, citations = 0;
        QSet<QString> links;
        for (size_t r = 0; r < records.size(); ++r) {
            const auto& lines = records[r];
            for (size_t i = 0; i < lines.size(); ++i) {
                const Line& l = lines[i];
                if (l.tag == u"SOUR") ++citations;
                if (l.level == 2 && l.tag == u"TRAN" && i > 0) {
                    size_t k = i;
                    while (k > 0 && lines[k].level > 1) --k;
                    if (lines[k].tag == u"NAME") ++names;
                }
                if (l.level != 1) continue;
                if (l.tag == u"NAME" && !is_family[r]) ++names;
                const QString target = l.value.trimmed();
                if (l.tag == u"FAMC" && !is_family[r] && fam_ids.contains(target)) links << target + u'<' + own_ids[r];
                if (l.tag == u"CHIL" && is_family[r] && indi_ids.contains(target)) links << own_ids[r] + u'<' + target;
                if (kNoEvent.contains(l.tag)) continue;
                QString date, place;
                bool dated = false;
                for (size_t k = i + 1; k < lines.size() && lines[k].level > 1; ++k) {
                    if (lines[k].level != 2) continue;
                    if (lines[k].tag == u"DATE" && (date.isEmpty())) date = lines[k].value, dated = true;
                    if (lines[k].tag == u"PLAC" && (place.isEmpty())) place = lines[k].value, dated = true;
                }
                if (dated) events[l.tag] << date + u'|' + place;
            }
        }
        qint64 lost = 0;
        std::map<QString, QStringList> stored;
        for (const QString& row : rows(t, "SELECT TAG, ifnull(DATE, ''), ifnull(PLACE, '') FROM Events")) {
            const qsizetype bar = row.indexOf(u'|');
            stored[row.left(bar)] << row.mid(bar + 1);
        }
        for (auto& [tag, wanted] : events) {
            QStringList& have = stored[tag];
            for (const QString& w : wanted) {
                const QString date = w.section(u'|', 0, 0), place = w.section(u'|', 1);
                const auto found = std::find_if(have.begin(), have.end(), [&](const QString& h) {
                    return h.section(u'|', 0, 0).startsWith(date) &&
                           h.section(u'|', 1).startsWith(place);
                });
                if (found == have.end()) {
                    ++lost;
                    ADD_FAILURE() << file.toStdString() << ": event " << tag.toStdString() << " " << w.toStdString();
                } else {
                    have.erase(found);
                }
            }
        }
        const auto lose = [&](const char* what, qint64 want, qint64 got) {
            if (got >= want) return;
            lost += want - got;
            ADD_FAILURE() << file.toStdString() << ": " << what << " " << got << " of " << want;
        };
        lose("names", names, count_of(t, "Names"));
        lose("citations", citations, count_of(t, "Citations"));
        lose("child links", links.size(), count_of(t, "Children"));
        std::cout << "  " << file.toStdString() << ": " << count_of(t, "Events") << " events, " << count_of(t, "Names")
                  << " names, " << count_of(t, "Children") << " child links, " << count_of(t, "Citations")
                  << " citations, " << lost << " lost\n";
        all_lost += lost;
    }
    EXPECT_EQ(all_lost, 0);
}
