// Registers of a database that cannot be written: a file marked read-only and
// a file in a folder marked read-only give the same out.rtf as a writable copy
// of the same database, the codes stay in memory, and the commands that would
// rewrite the tables are refused at once. The permission bits are what marks
// them, so the cases hold for an administrator too, who could write anyway.

#include "base/errors.h"
#include "document/rtf_writer.h"
#include "session/form1_unit.h"
#include "session/version.h"
#include "store/database.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"
#include "support/test_unit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

const QDateTime kWhen(QDate(2026, 12, 17), QTime(9, 5, 7));
constexpr QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadOnlyFolder =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

enum class Marked { Nothing, File, Folder };

// The permissions of a file or folder put back when the test ends, so the
// temporary folder can be removed.
class KeepPermissions {
public:
    explicit KeepPermissions(QString path) : path_(std::move(path)), kept_(QFile::permissions(path_)) {}
    ~KeepPermissions() { QFile::setPermissions(path_, kept_); }

private:
    QString path_;
    QFileDevice::Permissions kept_;
};

struct Outcome {
    QByteArray ascending;    // out.rtf of the ascending register of person 1
    QByteArray descending;   // and of the descending register of person 40
    QString codes;           // N2 of every person after both
    QString status;
};

Outcome registers_of(const QString& database, Marked marked) {
    TempFolder folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("Gedcom.mdb"));
    EXPECT_TRUE(QFile::copy(database, copy));
    KeepPermissions file_rights(copy);
    KeepPermissions folder_rights(folder.path());
    if (marked == Marked::File) QFile::setPermissions(copy, kReadOnly);
    if (marked == Marked::Folder) QFile::setPermissions(folder.path(), kReadOnlyFolder);

    FakeServices ui;
    Form1Unit unit(ui, folder.path());
    unit.connect_database();
    EXPECT_EQ(unit.dm().con1.read_only(), marked != Marked::Nothing);
    unit.options().nado_kod = true;
    FixedClock clock(kWhen);
    Outcome out;
    const struct {
        ReportKind kind;
        qint32 person;
        QByteArray* rtf;
    } runs[] = {{ReportKind::Ascending, 1, &out.ascending}, {ReportKind::Descending, 40, &out.descending}};
    for (const auto& r : runs) {
        unit.options().persona1 = r.person;
        EXPECT_TRUE(unit.open_chooser(r.kind));
        unit.build_chosen_report();
        // Where the process may not write the folder either, out.rtf cannot
        // be saved there: the document it would hold is compared instead.
        *r.rtf = QFile::exists(unit.report_path()) ? folder.read(QStringLiteral("out.rtf"))
                                                   : rtf_bytes(unit.document().paragraphs(), unit.document().title());
    }
    out.status = ui.status;
    auto codes = unit.dm().con1.prepare(QStringLiteral("SELECT group_concat(ifnull(N2, '-'), '|') FROM Persons"));
    if (codes->step()) out.codes = codes->column(0).toString();
    return out;
}

TEST(ReadOnlyDatabase, RegistersAsFromAWritableCopy) {
    TestUnit source;
    source.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged")));
    source.unit.dm().close_all();
    source.unit.dm().con1.close();
    const QString database = source.unit.database_path();

    const Outcome writable = registers_of(database, Marked::Nothing);
    ASSERT_TRUE(writable.ascending.startsWith("{\\rtf1"));
    EXPECT_NE(writable.codes.count(u'-'), 48);   // the writable copy got its codes
    EXPECT_EQ(writable.status, QString::fromUtf8(kAboutLine));
    for (const Marked marked : {Marked::File, Marked::Folder}) {
        SCOPED_TRACE(marked == Marked::File ? "read-only file" : "read-only folder");
        const Outcome read_only = registers_of(database, marked);
        EXPECT_EQ(read_only.ascending, writable.ascending);
        EXPECT_EQ(read_only.descending, writable.descending);
        EXPECT_EQ(read_only.codes, QStringList(48, QStringLiteral("-")).join(u'|'));
        EXPECT_EQ(read_only.status, " База только для чтения: коды росписи не сохранены в базе.");
    }
}

// Import and "Очистить базу" would rewrite every table: refused before they
// ask or change anything.
TEST(ReadOnlyDatabase, ImportAndClearingAreRefused) {
    TestUnit t;
    t.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged")));
    t.unit.dm().close_all();
    t.unit.dm().con1.close();
    KeepPermissions rights(t.unit.database_path());
    QFile::setPermissions(t.unit.database_path(), kReadOnly);
    t.unit.connect_database();
    const QString path = QDir::toNativeSeparators(t.unit.database_path());
    try {
        t.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged")));
        ADD_FAILURE() << "the import was not refused";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "База «" + path + "» доступна только для чтения: импорт невозможен.");
    }
    try {
        t.unit.clear_database();
        ADD_FAILURE() << "clearing was not refused";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "База «" + path + "» доступна только для чтения: очистка невозможна.");
    }
    EXPECT_TRUE(t.ui.questions.isEmpty());
    EXPECT_EQ(t.value(QStringLiteral("SELECT count(*) FROM Persons")).toInt(), 48);
}

}  // namespace
