#include "cli/terminal.h"

#include "base/file_names.h"
#include "base/system_console.h"

#include <string>
#include <string_view>

namespace {
void write_to(system_console::Stream stream, const QString& text) {
    // A file name that is not valid UTF-8 shows its odd bytes as «\xC4».
    const QByteArray bytes = (file_names::has_raw_bytes(text) ? file_names::shown(text) : text).toUtf8();
    system_console::write(stream, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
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

bool read_line(QString* line) {
    std::string s;
    if (!system_console::read_line(s)) return false;
    *line = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).trimmed();
    return true;
}
