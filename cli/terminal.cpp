#include "cli/terminal.h"

#include "base/file_names.h"
#include "base/system_console.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace {
// The first error of each output stream (0 while none).
int g_out_error = 0;
int g_err_error = 0;

int& error_of(system_console::Stream stream) {
    return stream == system_console::Stream::out ? g_out_error : g_err_error;
}

// Writes `text`, remembering the stream's first failure; a failed stream is
// not written again (its reader has seen a gap already). A file name that is
// not valid UTF-8 shows its odd bytes as «\xC4».
void write_to(system_console::Stream stream, const QString& text) {
    int& error = error_of(stream);
    if (error != 0) return;
    const QByteArray bytes = (file_names::has_raw_bytes(text) ? file_names::shown(text) : text).toUtf8();
    error = system_console::write(stream, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
}  // namespace

bool is_terminal(Stream stream) {
    switch (stream) {
    case Stream::in: return system_console::is_terminal(system_console::Stream::in);
    case Stream::out: return system_console::is_terminal(system_console::Stream::out);
    case Stream::err: return system_console::is_terminal(system_console::Stream::err);
    }
    return false;
}

void write_out(const QString& text) { write_to(system_console::Stream::out, text); }
void write_err(const QString& text) { write_to(system_console::Stream::err, text); }

int finish_stream(Stream stream) {
    if (stream == Stream::in) return 0;
    FILE* f = stream == Stream::out ? stdout : stderr;
    int& error = error_of(stream == Stream::out ? system_console::Stream::out : system_console::Stream::err);
    if (error == 0 && (std::fflush(f) != 0 || std::ferror(f))) error = errno != 0 ? errno : EIO;
    return error;
}

bool read_line(QString* line) {
    std::string s;
    if (!system_console::read_line(s)) return false;
    *line = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).trimmed();
    return true;
}
