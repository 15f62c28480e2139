#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>

// File names are bytes to the system, text to the program. A name whose bytes
// are valid UTF-8 is held as that text; each byte of a name that is not (a
// Windows-1251 name copied from an old disk) is held as the lone surrogate
// U+DC80..U+DCFF, which no valid text holds, so that the name goes back to
// the system with the very bytes it came with. Qt's own file classes cannot
// reach such a name; base/file_calls.h and the readers that use it can.
namespace file_names {

// The program's path for the system's bytes `name`.
QString from_bytes(QByteArrayView name);
// The system's bytes of the program's path `path`.
QByteArray to_bytes(const QString& path);
// True when `path` holds a byte that is not valid UTF-8.
bool has_raw_bytes(const QString& path);
// The same path as the standard library holds it, and back.
std::filesystem::path to_fs(const QString& path);
QString from_fs(const std::filesystem::path& path);
// `path` for a message: native separators, each raw byte written as «\xC4».
QString shown(const QString& path);

}  // namespace file_names
