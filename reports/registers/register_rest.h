#pragma once

#include "base/command_guard.h"

struct ReportContext;

// Puts the window back at rest when a register or a register's surname list
// ends by an exception: menus on, every dataset closed, idle status line. The
// exception itself goes on to the caller, which shows it.
CommandGuard rest_on_failure(ReportContext& u);
