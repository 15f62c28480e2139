#include "reports/report_document.h"

// TODO(#4): the document model and its RTF form.
void ReportDocument::clear_document() {}
void ReportDocument::add_paragraph(const QString&) {}
void ReportDocument::add_bold_paragraph(const QString&, int) {}
void ReportDocument::delete_last_paragraph() {}
void ReportDocument::save_document(const QString&) const {}
