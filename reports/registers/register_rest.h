#pragma once

#include "base/command_guard.h"

struct ReportContext;

// Puts the report's state back at rest after a failure: every dataset closed
// (a failure to close one does not stop the rest), the idle status line.
// Never throws. (The menus are the session's: it locks them around a report.)
void back_to_rest(ReportContext& u);

// Runs back_to_rest when a register or a register's surname list ends by an
// exception. The exception itself goes on to the caller, which shows it.
CommandGuard rest_on_failure(ReportContext& u);
