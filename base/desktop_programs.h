#pragma once

#include <QString>

// Whether any program is registered to open the existing file `path`. The
// desktop's own request to open a file does not say whether a program took
// it on every system (on Linux it starts xdg-open and returns), so this is
// asked first: Windows' own table of programs, or on freedesktop systems the
// desktop's (xdg-mime). True when it cannot be found out, so that the
// desktop's request still runs.
bool has_associated_program(const QString& path);
