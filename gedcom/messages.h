#pragma once

#include <QString>

// Texts of the GEDCOM import shown to the user, in one place.
namespace gedcom_text {

inline QString status_loading() { return QStringLiteral(" Ждите! Выполняется загрузка данных!"); }
// Followed by the number of the individual read before the current one.
inline QString status_individual() { return QStringLiteral(" Ждите! Выполняется загрузка данных!  "); }
// Followed by the number of spouse references read so far.
inline QString status_families() { return QStringLiteral(" Ждите! Формируется список семей! "); }
inline QString status_encoding(const QString& name) { return QStringLiteral(" Кодировка файла: ") + name; }
inline QString import_done() { return QStringLiteral("Импорт завершён!"); }

inline QString cannot_read(const QString& file, const QString& reason) {
    return QStringLiteral("Не удалось прочитать файл %1: %2").arg(file, reason);
}
inline QString empty_file(const QString& file) {
    return QStringLiteral("Файл %1 пуст: он не является файлом GEDCOM.").arg(file);
}
inline QString binary_file(const QString& file, qint64 line) {
    return QStringLiteral("Файл %1 не является файлом GEDCOM: в строке %2 двоичные данные (нулевой символ).")
        .arg(file)
        .arg(line);
}
inline QString no_gedcom_line(const QString& file) {
    return QStringLiteral("Файл %1 не является файлом GEDCOM: в нём нет ни одной строки уровня 0.").arg(file);
}
inline QString failed_at(const QString& file, qint64 line, const QString& what) {
    return QStringLiteral("Ошибка импорта файла %1, строка %2: %3").arg(file).arg(line).arg(what);
}
inline QString duplicate_ids_heading(const QString& file) {
    return QStringLiteral("В файле %1 есть записи с одинаковыми идентификаторами. "
                          "Повторные записи загружены под новыми номерами, "
                          "ссылки указывают на первую запись с этим идентификатором:")
        .arg(file);
}
// One id and the lines of the records that carry it.
inline QString duplicate_id_line(const QString& id, const QString& lines) {
    return QStringLiteral("%1 — строки %2").arg(id, lines);
}
inline QString and_more(qsizetype count) { return QStringLiteral("и ещё %1").arg(count); }

}  // namespace gedcom_text
