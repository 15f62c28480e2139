#pragma once

#include "base/options.h"
#include "base/import_summary.h"
#include "base/user_services.h"
#include "gedcom/encoding.h"
#include "store/tdm.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// Everything an import reads and writes of the session: the services, the
// options, the database and the import state. The session (Form1Unit) owns
// every object referred to here and hands the context to the import; the
// context must not outlive it.
struct ImportContext {
    UserServices& ui;
    Options& options;
    Tdm& dm;
    std::function<void()> clear_report;  // empties the report document
    const QString& about_line;
    bool& busy;  // true while a command runs

    qint32& person_count;
    // What the last import's reader saw, given back when it ends: the program
    // that wrote the file (1 "Agelong Tree", 2 "gwb2ged", else 0) and the
    // number of the individual read last.
    int& ged_source;
    QString& last_individual_number;
    QString& import_encoding;         // the character set the last import read
    QString& import_notice;           // what the last import said beside its counts (links that lead nowhere)
};

// What a successful import tells the user: the summary (its details: the
// warnings and the links that lead nowhere), and the warnings alone, for
// whoever says them one message each.
struct ImportOutcome {
    ImportSummary summary;
    QStringList warnings;
};

// The "Импорт из GEDCOM" command after the file dialog: replaces the content
// of the database by the records of `file_path`, read in `encoding`, in one
// transaction. `file_path` names a regular file: the session refuses a
// folder, a device or a pipe before the window changes. What the window does
// around the import (the view put aside, the window disabled, the result box,
// the idle status line at its end) is the session's.
ImportOutcome run_import(ImportContext& u, const QString& file_path, EncodingChoice encoding = EncodingChoice::Auto);
