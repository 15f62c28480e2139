/*
 * Loads and saves the main window's place through one table of key names and member pointers, so
 * both directions cover the same four numbers. Saving reads the file first and sets only the
 * values of its own section.
 */
#include "app/window_place.h"

#include "base/ini_file.h"
#include "base/options.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("Window");

struct Key {
    const char* name;
    int WindowPlace::*field;
};
constexpr Key kKeys[] = {
    {"Left", &WindowPlace::left},
    {"Top", &WindowPlace::top},
    {"Width", &WindowPlace::width},
    {"Height", &WindowPlace::height},
};

}  // namespace

WindowPlace load_window_place(const QString& ini_path) {
    const IniFile ini = IniFile::read(ini_path);
    WindowPlace place;
    for (const Key& k : kKeys) {
        const auto text = ini.value(kSection, QLatin1String(k.name));
        const auto number = text ? parse_option_integer(*text) : std::nullopt;
        // One missing or malformed number discards those already read: Left and Top without Width
        // give an all-zero place, which known() rejects.
        if (!number) return WindowPlace{};
        place.*k.field = *number;
    }
    // Optional, unlike the four numbers: absent or malformed means not maximized, and any non-zero
    // number means maximized.
    if (const auto text = ini.value(kSection, QStringLiteral("Maximized")))
        place.maximized = parse_option_integer(*text).value_or(0) != 0;
    return place;
}

bool save_window_place(const WindowPlace& place, const QString& ini_path, QString* error) {
    IniFile ini = IniFile::read(ini_path);
    for (const Key& k : kKeys) ini.set_value(kSection, QLatin1String(k.name), QString::number(place.*k.field));
    ini.set_value(kSection, QStringLiteral("Maximized"), place.maximized ? QStringLiteral("1") : QStringLiteral("0"));
    QString reason;
    if (ini.write(ini_path, &reason)) return true;
    if (error)
        *error = QStringLiteral("Не удалось сохранить размер окна в файл %1: %2")
                     .arg(QDir::toNativeSeparators(ini_path), reason);
    return false;
}
