/*
 * Supplies the Russian and English wording of the command-line tool as inline functions that each
 * return a fresh QString. Texts holding %1 or %2 are templates: cli/session.cpp fills them with
 * arg(), puts prefix() before those it reports as errors, and adds the line end itself.
 */
#pragma once

#include <QString>

// Texts tarvenga-cli prints of its own (the core's texts come from the core).
namespace cli_text {

inline QString prefix() { return QStringLiteral("tarvenga-cli: "); }
inline QString yes_no_hint() { return QStringLiteral(" [y/N] "); }
inline QString no_terminal() {
    return QStringLiteral("нет терминала, чтобы задать вопрос «%1»; добавьте --yes, чтобы ответить «Да»");
}
inline QString declined() { return QStringLiteral("отменено: на вопрос дан ответ «Нет»"); }
inline QString saving() { return QStringLiteral(" Ждите! Выполняется сохранение отчёта!"); }
inline QString report_saved() { return QStringLiteral("Отчёт сохранён в файле %1"); }
inline QString nothing_to_save() { return QStringLiteral("отчёт пуст: файл %1 не записан"); }
inline QString not_a_file() { return QStringLiteral("%1: это папка, а не файл."); }
inline QString folder_missing() { return QStringLiteral("папка программы не найдена: %1"); }
// create_database throws this when the path exists, unless it is a regular file of 0 bytes, which
// init takes over.
inline QString database_exists() {
    return QStringLiteral("база данных %1 уже есть; удалите её или выберите другую папку (--dir)");
}
inline QString database_created() { return QStringLiteral("Создана пустая база данных %1"); }
inline QString no_persons() { return QStringLiteral("в базе %1 нет ни одной персоны; сначала выполните import"); }
// arg() fills the lowest marker first, so the number must be passed before the database path.
inline QString person_missing() { return QStringLiteral("персона с номером %1 не найдена в базе %2"); }
inline QString file_missing() { return QStringLiteral("файл GEDCOM не найден: %1"); }
inline QString failed_unknown() { return QStringLiteral("непредвиденная ошибка: %1"); }
inline QString output_failed() { return QStringLiteral("не удалось записать в стандартный вывод: %1"); }
inline QString settings_not_saved() { return QStringLiteral("настройки не сохранены: %1"); }
inline QString log_line() { return QStringLiteral("журнал: %1"); }
// Carries its own line end, so the caller adds none.
inline QString version() { return QStringLiteral("tarvenga-cli %1 (%2)\n"); }

}  // namespace cli_text
