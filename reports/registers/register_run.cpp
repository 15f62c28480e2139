#include "reports/registers/register_run.h"

#include "reports/report_context.h"

CommandGuard rest_on_failure(ReportContext& u) {
    return CommandGuard(CommandGuard::OnFailure, [&u](bool) {
        // The window is put at rest even when closing a dataset fails.
        try {
            u.dm.close_all();
        } catch (...) {
        }
        u.ui.enable_menus(true);
        u.ui.set_status(u.about_line);
    });
}

qint32 int_field(TableDataset& table, const QString& name) {
    const QVariant v = table.field(name);
    return v.isNull() ? 0 : v.toInt();
}

QString text_field(TableDataset& table, const QString& name) {
    return table.field(name).toString();
}
