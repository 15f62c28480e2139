#pragma once

#include <QString>

// The console of tarvenga-cli: whether a standard stream is a terminal, and
// UTF-8 output and input (the system's part is base/system_console.h).
enum class Stream { in, out, err };

bool is_terminal(Stream stream);

// Writes `text` as UTF-8 and flushes, so progress and results interleave in order.
// Every write is checked: a stream that failed once takes nothing more.
void write_out(const QString& text);
void write_err(const QString& text);

// Flushes standard output and standard error and tells the first write to
// `stream` that failed: the system's error code, or 0 when all went out.
int finish_stream(Stream stream);

// Reads one line from standard input (without its line end); false at its end.
bool read_line(QString* line);
