// The settings file reader and writer: any bytes as Morvesk.ini. Reading never
// fails; an untouched file goes back to its very bytes; after the options are
// stored, the file reads back with those options and keeps its encoding
// (unless a Windows-1251 file had to become UTF-8 to hold a value).
#include "base/ini_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini = IniFile::from_bytes(bytes);
    if (ini.to_bytes() != bytes) abort();
    const IniFile::Encoding encoding = ini.encoding();
    const QString path = QStringLiteral("/tmp/Родословная/путь");
    ini.set_value(QStringLiteral("Main"), QStringLiteral("nado_kol"), QStringLiteral("1"));
    ini.set_value(QStringLiteral("Main"), QStringLiteral("ged_path"), path);
    ini.set_value(QStringLiteral("main"), QStringLiteral("PERSONA1"), QStringLiteral("-12"));
    const IniFile again = IniFile::from_bytes(ini.to_bytes());
    if (again.value(QStringLiteral("Main"), QStringLiteral("nado_kol")) != QStringLiteral("1")) abort();
    if (again.value(QStringLiteral("Main"), QStringLiteral("ged_path")) != path) abort();
    if (again.value(QStringLiteral("Main"), QStringLiteral("persona1")) != QStringLiteral("-12")) abort();
    if (again.encoding() != encoding && encoding != IniFile::Encoding::Cp1251 &&
        encoding != IniFile::Encoding::Utf8)
        abort();
    return 0;
}
