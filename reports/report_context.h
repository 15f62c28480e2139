#pragma once

#include "base/options.h"
#include "base/window_services.h"
#include "reports/report_document.h"
#include "base/report_kind.h"
#include "store/tdm.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// One person of a generation list of the register walks.
struct gen_entry {
    qint32 person_no = 0;
    quint8 sex = 0;
    qint64 link_no = 0;  // wide: register numbers never overflow here
};

// Everything a report reads and writes of the session: the services, the
// options, the database, the document and the walk state. The session
// (Form1Unit) owns every object referred to here and hands the context to the
// reports; the context must not outlive it.
struct ReportContext {
    WindowServices& ui;
    Options& options;
    Tdm& dm;
    ReportDocument& document;
    const QString& about_line;
    QString report_file;  // out.rtf in the program folder

    ReportKind& report_kind;
    qint32& person_count;
    QString& cur_code;

    // Generation walk.
    std::vector<gen_entry>& cur_gen;
    std::vector<gen_entry>& next_gen;
    qint64& cur_index;
    qint32& generation_no;
    qint64& walk_count;

    QString report_path() const { return report_file; }
};
