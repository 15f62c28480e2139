#include "gedcom/row_writer.h"

#include "store/database.h"

#include <QStringList>
#include <QVariant>

namespace {

constexpr const char* kPersonFields[PersonRow::kFieldCount] = {
    "N", "FIO", "F1", "F2", "SEX", "DR", "DR2", "PLACE_R", "PLACE", "OCCU", "FAMC", "DD", "NOTES"};

QString iso_date(const QDate& d) { return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()); }

}  // namespace

RowWriter::RowWriter(Database& db) : db_(db) {}
RowWriter::~RowWriter() = default;

Statement& RowWriter::statement(const char* table, unsigned mask, const std::vector<const char*>& names) {
    auto& cache = QLatin1String(table) == QLatin1String("Persons") ? persons_ : familys_;
    auto& slot = cache[mask];
    if (!slot) {
        QStringList fields, marks;
        for (const char* name : names) {
            fields << QString::fromLatin1(name);
            marks << QStringLiteral("?");
        }
        const QString sql = fields.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1String(table), fields.join(u','), marks.join(u','));
        slot = db_.prepare(sql);
    }
    return *slot;
}

void RowWriter::insert(const PersonRow& row) {
    unsigned mask = 0;
    std::vector<const char*> names;
    std::vector<QVariant> values;
    for (int f = 0; f < PersonRow::kFieldCount; ++f) {
        QVariant v;
        if (f == PersonRow::N && row.n) v = *row.n;
        else if (f == PersonRow::SEX && row.sex) v = *row.sex;
        else if (f == PersonRow::FAMC && row.famc) v = *row.famc;
        else if (f == PersonRow::DR2 && row.dr2) v = iso_date(*row.dr2);
        else if (row.text[f]) v = *row.text[f];
        else continue;
        mask |= 1u << f;
        names.push_back(kPersonFields[f]);
        values.push_back(std::move(v));
    }
    Statement& stmt = statement("Persons", mask, names);
    for (size_t i = 0; i < values.size(); ++i) stmt.bind(int(i) + 1, values[i]);
    stmt.run();
    stmt.reset();
}

void RowWriter::insert(const FamilyRow& row) {
    unsigned mask = 0;
    std::vector<const char*> names;
    std::vector<QVariant> values;
    const std::pair<const char*, const std::optional<qint32>*> fields[] = {
        {"N", &row.n}, {"HUSB", &row.husb}, {"WIFE", &row.wife}};
    for (unsigned f = 0; f < 3; ++f) {
        if (!*fields[f].second) continue;
        mask |= 1u << f;
        names.push_back(fields[f].first);
        values.emplace_back(**fields[f].second);
    }
    Statement& stmt = statement("Familys", mask, names);
    for (size_t i = 0; i < values.size(); ++i) stmt.bind(int(i) + 1, values[i]);
    stmt.run();
    stmt.reset();
}
