#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

// Texts of the GEDCOM import shown to the user, in one place.
namespace gedcom_text {

inline QString status_loading() { return QStringLiteral(" Ждите! Выполняется загрузка данных!"); }
// Followed by the number of the individual read before the current one.
inline QString status_individual() { return QStringLiteral(" Ждите! Выполняется загрузка данных!  "); }
// Followed by the number of spouse references read so far.
inline QString status_families() { return QStringLiteral(" Ждите! Формируется список семей! "); }
inline QString status_encoding(const QString& name) { return QStringLiteral(" Кодировка файла: ") + name; }
// What an import wrote: "Персон: 3010, семей: 1422."
inline QString written_counts(qint64 persons, qint64 families) {
    return QStringLiteral("Персон: %1, семей: %2.").arg(persons).arg(families);
}
// The status line while "Импорт завершён!" is shown.
inline QString status_done(qint64 persons, qint64 families, const QString& encoding) {
    return u' ' + written_counts(persons, families) + status_encoding(encoding);
}
// Pointers to records the file does not hold, said after the counts.
inline QString dangling_links(qint64 count, qint64 first_line) {
    return QStringLiteral("Ссылок на отсутствующие записи: %1 (первая — строка %2).").arg(count).arg(first_line);
}
inline QString import_done() { return QStringLiteral("Импорт завершён!"); }
inline QString import_cancelled() { return QStringLiteral("Импорт отменён: база данных осталась прежней."); }

inline QString file_not_found(const QString& file) { return QStringLiteral("Файл GEDCOM «%1» не найден.").arg(file); }
inline QString not_regular_file(const QString& file) { return QStringLiteral("«%1» — не обычный файл").arg(file); }
inline QString no_persons(const QString& file) {
    return QStringLiteral("В файле «%1» нет ни одной персоны: база не изменена.").arg(file);
}

// Line numbers of a warning: the first ten different ones, then how many
// more lines there are ("3, 8, 15 и ещё 4").
inline QString line_list(const std::vector<qint64>& lines) {
    std::vector<qint64> distinct(lines);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QStringList shown;
    for (size_t i = 0; i < distinct.size() && i < 10; ++i) shown << QString::number(distinct[i]);
    QString text = shown.join(QStringLiteral(", "));
    if (distinct.size() > 10) text += QStringLiteral(" и ещё %1").arg(distinct.size() - 10);
    return text;
}
inline QString ctrl_z_removed(const QString& file, const std::vector<qint64>& lines) {
    return QStringLiteral("В файле «%1» символ Ctrl-Z (конец файла) стоит перед текстом: он удалён, "
                          "файл прочитан дальше. Строки: %2.")
        .arg(file, line_list(lines));
}
inline QString invalid_utf8(const QString& file, qint64 count, const std::vector<qint64>& lines) {
    return QStringLiteral("Файл «%1» прочитан как UTF-8, хотя в нём есть недопустимые байты (%2): "
                          "каждый заменён знаком «%3». Строки: %4.")
        .arg(file)
        .arg(count)
        .arg(QString(QChar(QChar::ReplacementCharacter)), line_list(lines));
}

inline QString changed_while_read(const QString& file) {
    return QStringLiteral("Файл «%1» изменился во время чтения: база не изменена.").arg(file);
}
inline QString missing_trailer(qint64 line) {
    return QStringLiteral("Файл обрывается на строке %1: нет завершающей записи TRLR. "
                          "Возможно, файл загружен не полностью.").arg(line);
}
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
// One id and the lines of the records that carry it: "@I5@ — строки 10, 250".
inline QString duplicate_id_line(const QString& id, const QString& lines) {
    return QStringLiteral("%1 — строки %2").arg(id, lines);
}
// The warning at the end of an import that met repeated record ids; long
// lists are cut after 20 ids.
inline QString duplicates_warning(const QString& file, const QStringList& ids) {
    QString text = QStringLiteral("В файле %1 есть записи с одинаковыми идентификаторами. "
                                  "Повторные записи загружены под новыми номерами, "
                                  "ссылки указывают на первую запись с таким идентификатором:")
                       .arg(file);
    const qsizetype shown = std::min<qsizetype>(ids.size(), 20);
    for (qsizetype i = 0; i < shown; ++i) text += u'\n' + ids[i];
    if (ids.size() > shown) text += u'\n' + QStringLiteral("и ещё %1").arg(ids.size() - shown);
    return text;
}

}  // namespace gedcom_text
