// The whole import on arbitrary bytes: encoding choice, line reading, ids,
// the record reader and the rows, into a database of a temporary folder.
// Every input either imports or is refused with a TarvengaError; after a
// refusal the database holds what it held before.
#include "base/errors.h"
#include "session/form1_unit.h"
#include "store/database.h"
#include "support/fake_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir;
    FakeServices ui;
    std::unique_ptr<Form1Unit> unit;
    World() {
        unit = std::make_unique<Form1Unit>(ui, dir.path());
        Database creator;
        creator.create_new(unit->database_path());
        creator.close();
        unit->connect_database();
        // Speed only: no disk syncs between the many short imports.
        unit->dm().con1.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        unit->dm().con1.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    }
};

qint64 rows(Form1Unit& unit) {
    auto stmt = unit.dm().con1.prepare(QStringLiteral("SELECT (SELECT count(*) FROM Persons) + (SELECT count(*) FROM Familys)"));
    return stmt->step() ? stmt->column_int64(0) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const QString path = QDir(world.dir.path()).filePath(QStringLiteral("f.ged"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const qint64 before = rows(*world.unit);
    world.ui = FakeServices();
    try {
        world.unit->import_gedcom(path);
    } catch (const TarvengaError&) {
        if (rows(*world.unit) != before) abort();
    }
    if (world.unit->busy() || world.unit->dm().con1.in_transaction()) abort();
    return 0;
}
