#include "cli/terminal.h"

#include "base/file_names.h"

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

void write_to(FILE* f, const QString& text) {
    // A file name that is not valid UTF-8 shows its odd bytes as «\xC4».
    const QByteArray bytes = (file_names::has_raw_bytes(text) ? file_names::shown(text) : text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
    std::fflush(f);
}
}  // namespace

bool is_terminal(Stream stream) { return TARVENGA_ISATTY(TARVENGA_FILENO(file_of(stream))) != 0; }

void write_out(const QString& text) { write_to(stdout, text); }
void write_err(const QString& text) { write_to(stderr, text); }

bool read_line(QString* line) {
    std::string s;
    if (!std::getline(std::cin, s)) return false;
    *line = QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())).trimmed();
    return true;
}
