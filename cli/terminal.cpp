#include "cli/terminal.h"

#include "base/file_names.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#define TARVENGA_ISATTY _isatty
#define TARVENGA_FILENO _fileno
#else
#include <unistd.h>
#define TARVENGA_ISATTY isatty
#define TARVENGA_FILENO fileno
#endif

namespace {
FILE* file_of(Stream stream) {
    switch (stream) {
    case Stream::in: return stdin;
    case Stream::out: return stdout;
    case Stream::err: return stderr;
    }
    return stderr;
}

// The first error of each output stream (0 while none).
int g_out_error = 0;
int g_err_error = 0;

int& error_of(FILE* f) { return f == stdout ? g_out_error : g_err_error; }

// Writes and flushes `bytes`, remembering the stream's first failure; a
// failed stream is not written again (its reader has seen a gap already).
void put(FILE* f, QByteArrayView bytes) {
    int& error = error_of(f);
    if (error != 0) return;
    errno = 0;
    const size_t size = static_cast<size_t>(bytes.size());
    const bool ok = std::fwrite(bytes.data(), 1, size, f) == size && std::fflush(f) == 0;
    if (!ok) error = errno != 0 ? errno : EIO;
}

void write_to(FILE* f, const QString& text) {
    // A file name that is not valid UTF-8 shows its odd bytes as «\xC4».
    put(f, (file_names::has_raw_bytes(text) ? file_names::shown(text) : text).toUtf8());
}
}  // namespace

bool is_terminal(Stream stream) { return TARVENGA_ISATTY(TARVENGA_FILENO(file_of(stream))) != 0; }

void write_out(const QString& text) { write_to(stdout, text); }
void write_err(const QString& text) { write_to(stderr, text); }

int finish_stream(Stream stream) {
    FILE* f = file_of(stream);
    if (f == stdin) return 0;
    put(f, {});
    if (error_of(f) == 0 && std::ferror(f)) error_of(f) = EIO;
    return error_of(f);
}

bool read_line(QString* line) {
    std::string s;
    if (!std::getline(std::cin, s)) return false;
    *line = QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())).trimmed();
    return true;
}
