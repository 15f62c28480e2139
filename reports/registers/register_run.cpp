#include "reports/registers/register_run.h"

#include "reports/report_context.h"

RestOnFailure::~RestOnFailure() {
    if (std::uncaught_exceptions() <= exceptions_) return;
    // Nothing here may throw while another exception is on its way out.
    try {
        u_.dm.close_all();
    } catch (...) {
    }
    try {
        u_.ui.enable_menus(true);
        u_.ui.set_status(u_.about_line);
    } catch (...) {
    }
}

qint32 int_field(TableDataset& table, const QString& name) {
    const QVariant v = table.field(name);
    return v.isNull() ? 0 : v.toInt();
}

QString text_field(TableDataset& table, const QString& name) {
    return table.field(name).toString();
}
