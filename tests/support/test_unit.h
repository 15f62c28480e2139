#pragma once

#include "session/form1_unit.h"
#include "support/fake_services.h"
#include "support/temp_folder.h"

// The idle status line the program shows between commands, as the user reads it.
inline const QString kAboutText = QStringLiteral(" Тарвенга, версия от 17.12.2026");

// A ready core for a test: a fresh program folder with an empty Gedcom.mdb,
// FakeServices for the window, and a unit connected to the database.
struct TestUnit {
    TestUnit();
    // Runs SQL directly on the unit's connection (fixtures).
    void exec(const QString& sql);
    // One integer or text from a query (fixtures' checks).
    QVariant value(const QString& sql);

    TempFolder folder;
    FakeServices ui;
    Form1Unit unit;
};
