#include "base/errors.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/html_note.h"
#include "gedcom/import_support.h"
#include "store/database.h"

#include <QDir>
#include <QHash>
#include <QVariant>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <vector>

// Walks GEDCOM files written by other programs and checks, record by record,
// that every fact the reader is meant to keep has landed in the record's row:
// a name, sex M/F, birth date and place, death date, occupation, residence
// place, the family of the child, the note texts (inline or kept as NOTE
// records), and the spouses of a family. The file is read here on its own,
// independently of the reader, and the rows are matched to the records in
// file order.
namespace {

int level_of(const QString& line) {
    return line.size() >= 2 && line[0] >= u'0' && line[0] <= u'9' && line[1] == u' ' ? line[0].unicode() - u'0' : -1;
}

QString tag_of(const QString& line) {
    const qsizetype end = line.indexOf(u' ', 2);
    return line.mid(2, end < 0 ? -1 : end - 2);
}

QString value_of(const QString& line) {
    const qsizetype end = line.indexOf(u' ', 2);
    return end < 0 ? QString() : line.mid(end + 1);
}

// "@X@" with no "@" inside: the id X, else an empty text.
QString pointer_id(const QString& value) {
    const QString v = value.trimmed();
    if (v.size() < 3 || v.front() != u'@' || v.back() != u'@' || v.mid(1, v.size() - 2).contains(u'@')) return {};
    return v.mid(1, v.size() - 2);
}

struct Record {
    QString id;
    QString type;
    QString header_value;  // the text after the type on the level-0 line
    std::vector<QString> lines;
};

struct GedcomFile {
    std::vector<Record> records;
    QHash<QString, int> person_index, family_index;  // id -> place of its first INDI / FAM record
    int persons = 0, families = 0;                   // counts of INDI and FAM records
    QHash<QString, QString> note_first_text;         // NOTE record id -> its first non-empty text
};

GedcomFile parse(GedcomInput& input) {
    GedcomFile file;
    QString line;
    while (input.read_line(line)) {
        if (level_of(line) != 0) {
            if (!file.records.empty()) file.records.back().lines.push_back(line);
            continue;
        }
        // A record header that is the file's very last line starts no record.
        if (input.at_end()) break;
        Record r;
        QString rest = line.mid(2);
        if (rest.startsWith(u'@')) {
            const qsizetype close = rest.indexOf(u'@', 1);
            r.id = rest.mid(1, close < 0 ? -1 : close - 1);
            rest = close < 0 ? QString() : rest.mid(close + 2);
        }
        const qsizetype blank = rest.indexOf(u' ');
        r.type = rest.left(blank < 0 ? rest.size() : blank);
        r.header_value = blank < 0 ? QString() : rest.mid(blank + 1);
        file.records.push_back(std::move(r));
    }
    for (const Record& r : file.records) {
        if (r.type == u"INDI" && !file.person_index.contains(r.id)) file.person_index.insert(r.id, file.persons);
        if (r.type == u"FAM" && !file.family_index.contains(r.id)) file.family_index.insert(r.id, file.families);
        file.persons += r.type == u"INDI";
        file.families += r.type == u"FAM";
        if (r.type != u"NOTE" || file.note_first_text.contains(r.id)) continue;
        QString first = r.header_value;
        for (const QString& l : r.lines)
            if (first.isEmpty() && level_of(l) == 1 && (tag_of(l) == u"CONC" || tag_of(l) == u"CONT")) first = value_of(l);
        file.note_first_text.insert(r.id, first);
    }
    return file;
}

using Row = std::vector<QVariant>;

std::vector<Row> table(TestUnit& t, const char* sql) {
    auto stmt = t.unit.dm().con1.prepare(QString::fromLatin1(sql));
    std::vector<Row> out;
    while (stmt->step()) {
        Row row;
        for (int i = 0; i < stmt->column_count(); ++i) row.push_back(stmt->column_is_null(i) ? QVariant() : stmt->column(i));
        out.push_back(row);
    }
    return out;
}

enum PersonColumn { P_N, P_FIO, P_SEX, P_DR, P_PLACE_R, P_DD, P_OCCU, P_PLACE, P_FAMC, P_NOTES };
const char* kPersonsSql = "SELECT N, FIO, SEX, DR, PLACE_R, DD, OCCU, PLACE, FAMC, NOTES FROM Persons ORDER BY rowid";
const char* kFamilysSql = "SELECT N, HUSB, WIFE FROM Familys ORDER BY rowid";

// Counts of facts that did not land, by kind.
using Lost = std::map<std::string, int>;

bool has_name(const QString& value) {
    for (QChar c : value)
        if (c != u' ' && c != u'\t' && c != u'/' && c != u'?') return true;
    return false;
}

// Every word of the name (slashes, quotes and parentheses aside) is in FIO.
bool name_landed(const QString& value, const QVariant& fio) {
    if (fio.isNull()) return false;
    QString words = value;
    for (QChar c : {u'/', u'"', u'(', u')', u'\t'}) words.replace(c, u' ');
    for (const QString& w : words.split(u' ', Qt::SkipEmptyParts))
        if (!fio.toString().contains(w)) return false;
    return true;
}

// Number of the row of the record `id` among `rows`, or 0 when the file has
// no such record or the rows do not match the records (then any number other
// than 0 counts as landed).
qint64 row_number(const QHash<QString, int>& index, const std::vector<Row>& rows, const QString& id) {
    const auto it = index.constFind(id);
    if (it == index.cend() || size_t(*it) >= rows.size()) return 0;
    return rows[size_t(*it)][0].toLongLong();
}

bool link_landed(const QVariant& field, const QStringList& ids, const QHash<QString, int>& index,
                 const std::vector<Row>& rows) {
    const qint64 got = field.toLongLong();
    if (got == 0) return false;
    for (const QString& id : ids) {
        const qint64 want = row_number(index, rows, id);
        if (want == 0 || want == got) return true;
    }
    return false;
}

void check_person(const Record& r, const Row& row, const GedcomFile& file, const std::vector<Row>& family_rows,
                  Lost& lost) {
    QString name;
    bool has_sex = false;
    int sex = 0;
    QStringList birth_dates, birth_places, death_dates, occupations, residences, famc;
    QStringList notes;
    QString group;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const QString& l = r.lines[i];
        const int level = level_of(l);
        if (level < 0) continue;
        const QString tag = tag_of(l);
        const QString value = value_of(l);
        if (level == 1) {
            group = tag;
            if (tag == u"NAME" && name.isEmpty() && has_name(value)) name = value;
            if (tag == u"SEX" && (value.trimmed() == u"M" || value.trimmed() == u"F")) {
                has_sex = true;
                sex = value.trimmed() == u"M" ? 0 : 1;
            }
            if (tag == u"OCCU" && !value.isEmpty()) occupations << value;
        }
        if (level == 2 && !value.isEmpty()) {
            if (group == u"BIRT" && tag == u"DATE") birth_dates << value;
            if (group == u"BIRT" && tag == u"PLAC") birth_places << value;
            if (group == u"DEAT" && tag == u"DATE") death_dates << value;
            if (group == u"RESI" && tag == u"PLAC") residences << value;
        }
        if (tag == u"FAMC" && value.startsWith(u'@')) famc << pointer_id(value);
        // Notes under a birth are not the person's notes.
        if (tag == u"NOTE" && !(group == u"BIRT" && level > 1)) {
            const QString id = pointer_id(value);
            const QString text = id.isEmpty() ? value : file.note_first_text.value(id);
            // A note written as HTML lands as its plain text.
            if (!text.trimmed().isEmpty()) notes << (looks_like_html(text) ? html_to_text(text) : text);
        }
    }
    const auto count_if_lost = [&](const char* what, bool has, bool landed) {
        if (has && !landed) ++lost[what];
    };
    const auto among = [](const QVariant& field, const QStringList& values) {
        return !field.isNull() && values.contains(field.toString());
    };
    count_if_lost("name", !name.isEmpty(), name_landed(name, row[P_FIO]));
    count_if_lost("sex", has_sex, row[P_SEX].toInt() == sex);
    count_if_lost("birth date", !birth_dates.isEmpty(), among(row[P_DR], birth_dates));
    count_if_lost("birth place", !birth_places.isEmpty(), among(row[P_PLACE_R], birth_places));
    count_if_lost("death date", !death_dates.isEmpty(), among(row[P_DD], death_dates));
    count_if_lost("occupation", !occupations.isEmpty(), among(row[P_OCCU], occupations));
    count_if_lost("residence", !residences.isEmpty(), among(row[P_PLACE], residences));
    count_if_lost("famc", !famc.isEmpty(), link_landed(row[P_FAMC], famc, file.family_index, family_rows));
    for (const QString& note : notes) count_if_lost("note", true, row[P_NOTES].toString().contains(note));
}

void check_family(const Record& r, const Row& row, const GedcomFile& file, const std::vector<Row>& person_rows,
                  Lost& lost) {
    QStringList husb, wife;
    for (const QString& l : r.lines) {
        if (level_of(l) < 0 || !value_of(l).startsWith(u'@')) continue;
        if (tag_of(l) == u"HUSB") husb << pointer_id(value_of(l));
        if (tag_of(l) == u"WIFE") wife << pointer_id(value_of(l));
    }
    if (!husb.isEmpty() && !link_landed(row[1], husb, file.person_index, person_rows)) ++lost["husb"];
    if (!wife.isEmpty() && !link_landed(row[2], wife, file.person_index, person_rows)) ++lost["wife"];
}

// Facts of `path` that did not land in the rows of its import; every fact of
// a record without a row counts as lost.
Lost lost_facts(TestUnit& t, const QString& path) {
    GedcomInput input = GedcomInput::open_file(path);
    const GedcomFile file = parse(input);
    const std::vector<Row> persons = table(t, kPersonsSql);
    const std::vector<Row> familys = table(t, kFamilysSql);
    Lost lost;
    const bool persons_match = persons.size() == size_t(file.persons);
    const bool familys_match = familys.size() == size_t(file.families);
    if (!persons_match) lost["person rows"] += std::abs(int(persons.size()) - file.persons);
    if (!familys_match) lost["family rows"] += std::abs(int(familys.size()) - file.families);
    const Row no_person(10), no_family(3);
    size_t p = 0, f = 0;
    for (const Record& r : file.records) {
        if (r.type == u"INDI") {
            const Row& row = persons_match ? persons[p++] : no_person;
            check_person(r, row, file, familys_match ? familys : std::vector<Row>{}, lost);
        } else if (r.type == u"FAM") {
            const Row& row = familys_match ? familys[f++] : no_family;
            check_family(r, row, file, persons_match ? persons : std::vector<Row>{}, lost);
        }
    }
    return lost;
}

int total(const Lost& lost) {
    int n = 0;
    for (const auto& [what, count] : lost) n += count;
    return n;
}

void check_files(const QDir& dir, const QStringList& files) {
    int all = 0;
    for (const QString& name : files) {
        TestUnit t;
        const QString path = dir.filePath(name);
        try {
            t.unit.import_gedcom(path);
        } catch (const TarvengaError&) {
            continue;  // refused files are another test's subject
        }
        const Lost lost = lost_facts(t, path);
        all += total(lost);
        std::cout << "  " << name.toStdString() << ": " << total(lost) << " lost";
        for (const auto& [what, count] : lost) std::cout << ", " << what << " " << count;
        std::cout << "\n";
        EXPECT_EQ(total(lost), 0) << name.toStdString();
    }
    std::cout << "  all files: " << all << " lost\n";
}

}  // namespace

TEST(RealFiles, EveryFactLandsInItsRow) {
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    check_files(dir, files);
}

TEST(RealFiles, EveryFactOfTheProjectTreesLands) {
    const QDir dir(QStringLiteral(TARVENGA_TEST_DATA_DIR));
    check_files(dir, {QStringLiteral("sample/semya.ged"), QStringLiteral("reader/generated_tree.ged")});
}
