#include "gedcom/import_support.h"
#include "support/qt_print.h"
#include "store/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Files that a reader bound to the usual order of lines reads completely (the
// name right after the record's header, "@I"/"@F" ids, no NOTE records) give
// the same rows as that reader gave. The digests below were taken, column by
// column, from its rows; a column that a mend changes on purpose is named with
// the reason and left out.
namespace {

const char* const kColumns[] = {"N",     "FIO", "F1",   "F2", "SEX",   "DR",   "DR2", "PLACE_R",
                                "PLACE", "OCCU", "FAMC", "DD", "NOTES", "F.N", "F.HUSB", "F.WIFE"};

struct RowsCase {
    const char* folder;  // "real" or "data"
    const char* file;
    const char* digests;                // one 8-digit digest per column of kColumns, blank-separated
    std::vector<const char*> changed;  // columns a mend changes in this file
};

const RowsCase kCases[] = {
    {"real", "djeffrey-royal92.ged",
     "51457ee8 4a80ba9e a6f2513a 24c84b0c eab0c505 4dc76763 6a3d198e 9e344437 24c84b0c 24c84b0c 93f219ef 16922e88 24c84b0c a7c5382a b068431e e548bf65",
     // Names with more than two words before the surname, or words after it,
     // kept every word only after the mend.
     {"FIO"}},
    {"real", "djeffrey-washington.ged",
     "fee678bf a6ce78b5 4dc3abef a96ff348 d2f5de6a b7def92e 1cf6c5bc ec0c3a35 6cda9a3c 6cda9a3c 0ed2ddb9 1df3d35f 6cda9a3c f6e00adc 600e29a1 debb6bfc",
     {"FIO"}},
    {"real", "djeffrey-bronte.ged",
     "8d0b46b5 f1823f05 a8129d6d f04cf954 207fbc86 41aa5112 39553a98 4f086c38 f04cf954 f04cf954 a548c397 6c0eb379 f04cf954 cc5414d6 6d90b8ce bebf8c64",
     {}},
    {"real", "djeffrey-Lincoln+Family.ged",
     "f1d841b5 cb6b729f 3f435514 c4b329c0 4f199e0d ba343633 fd4799d1 6f970405 c4b329c0 934bcc8b 7224a7e7 00ff6300 b7835004 209cf974 bc500a26 70918fc7",
     {}},
    {"real", "gedcom4j-Harry_Potter.ged",
     "04a2095c ecf36c5d d640ff3a 85bc1e4a 2cfc04d2 c9d4d196 b4748802 b8f81212 85bc1e4a 85bc1e4a db51f01b d0631f14 85bc1e4a 81f5919b 820daee0 db3d6cc4",
     {}},
    {"real", "gedcom4j-5.5.1_sample_2.ged",
     "11f1e004 41cde2e8 329ce5e8 34b6bbe7 e30f13b8 a7acffcc e2019b82 f0f71cd4 34b6bbe7 506861dd 71bf7f51 c700e0eb cf80361e d442b297 5a85fa74 6715735b",
     {}},
    {"data", "sample/semya.ged",
     "c29dce5f 6595a7a0 ca03b556 77405b12 e5ac63f4 615f04f6 d6ca610a 88c3b557 88a38f5e 74504adf 744a9fb6 ca2e96dd af896d81 83960d24 d086cc59 8dc53cde",
     {}},
    {"data", "reader/generated_tree.ged",
     "d2e6a4b8 96829e80 4df33fa2 81e066aa ec8e80c1 e7d693cc cb84d41f 57ca9afe 63d59716 deaf189d d5ef2556 a152cd26 b5fda31e 876b67d3 66de78af 49ff4ac5",
     // Residences written with a DATE line before their PLAC line.
     {"PLACE"}},
};

std::vector<std::string> column_digests(TestUnit& t) {
    std::vector<std::string> out;
    const auto add = [&](const char* table, int columns) {
        for (int c = 0; c < columns; ++c) {
            auto stmt = t.unit.dm().con1.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            QCryptographicHash hash(QCryptographicHash::Sha1);
            while (stmt->step())
                hash.addData((stmt->column_is_null(c) ? QStringLiteral("~") : stmt->column(c).toString()).toUtf8() + '\n');
            out.push_back(hash.result().toHex().left(8).toStdString());
        }
    };
    add("Persons", 13);
    add("Familys", 3);
    return out;
}

void expect_same_rows(const RowsCase& c, const QDir& dir) {
    TestUnit t;
    t.unit.import_gedcom(dir.filePath(QString::fromUtf8(c.file)));
    const std::vector<std::string> got = column_digests(t);
    const QStringList want = QString::fromLatin1(c.digests).split(u' ', Qt::SkipEmptyParts);
    std::string all;
    for (const std::string& d : got) all += (all.empty() ? "" : " ") + d;
    if (want.size() != qsizetype(got.size())) {
        ADD_FAILURE() << c.file << ": " << all;
        return;
    }
    for (size_t i = 0; i < got.size(); ++i) {
        const bool changed = std::find_if(c.changed.begin(), c.changed.end(), [&](const char* name) {
                                 return std::string(name) == kColumns[i];
                             }) != c.changed.end();
        if (!changed) {
            EXPECT_EQ(got[i], want[qsizetype(i)].toStdString()) << c.file << ", column " << kColumns[i];
        }
    }
}

bool is_real(const RowsCase& c) { return QString::fromUtf8(c.folder) == u"real"; }

}  // namespace

TEST(ReaderRows, OwnFilesReadCompletelyGiveTheSameRows) {
    const QDir dir(QStringLiteral(TARVENGA_TEST_DATA_DIR));
    for (const RowsCase& c : kCases)
        if (!is_real(c)) expect_same_rows(c, dir);
}

// The real files live beside the repository, not in it: a clone without
// them skips this test instead of failing it.
TEST(ReaderRows, RealFilesReadCompletelyGiveTheSameRows) {
    const QDir dir(QStringLiteral(TARVENGA_REAL_GEDCOM_DIR));
    if (!dir.exists()) GTEST_SKIP() << "no real files in " << TARVENGA_REAL_GEDCOM_DIR;
    for (const RowsCase& c : kCases)
        if (is_real(c)) expect_same_rows(c, dir);
}
