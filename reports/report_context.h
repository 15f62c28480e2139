#pragma once

#include "base/options.h"
#include "base/user_services.h"
#include "document/report_document.h"
#include "base/report_kind.h"
#include "store/tdm.h"

#include <QString>
#include <QtGlobal>

// Everything a report reads and writes of the session: the services, the
// options, the database, the document and the report's kind and count. The
// state of one register's walk lives in the register (Registers). The session
// (Form1Unit) owns every object referred to here and hands the context to the
// reports; the context must not outlive it.
class ReportIndex;

struct ReportContext {
    UserServices& ui;
    Options& options;
    Tdm& dm;
    ReportDocument& document;
    const QString& about_line;
    QString report_file;  // out.rtf in the program folder

    ReportKind& report_kind;
    qint32& person_count;
    // The indexes of the report being written, while a report run collects
    // them (reports/report_index.h); none otherwise.
    ReportIndex* index = nullptr;

    QString report_path() const { return report_file; }
};
