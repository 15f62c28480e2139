#include "reports/registers/register_rest.h"

#include "reports/report_context.h"

void back_to_rest(ReportContext& u) {
    // The window is put at rest even when closing a dataset fails.
    try {
        u.dm.close_all();
    } catch (...) {
    }
    try {
        u.ui.set_status(u.about_line);
    } catch (...) {
    }
}

CommandGuard rest_on_failure(ReportContext& u) {
    return CommandGuard(CommandGuard::OnFailure, [&u](bool) { back_to_rest(u); });
}
