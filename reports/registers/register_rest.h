#pragma once

#include "base/command_guard.h"

struct ReportContext;

// Puts the window back at rest after a report: every dataset closed (a failure
// to close one does not stop the rest), menus on, the idle status line. Never
// throws.
void back_to_rest(ReportContext& u);

// Runs back_to_rest when a register or a register's surname list ends by an
// exception. The exception itself goes on to the caller, which shows it.
CommandGuard rest_on_failure(ReportContext& u);
