#include "reports/registers/register_rest.h"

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
