#pragma once

#include <QString>
#include <QtGlobal>

// The texts the reports write or show: status lines, messages, the frame,
// the entry's phrases and the indexes' words. The details' phrases are in
// detail_phrases.h, the registers' own in registers/register_phrases.h, a
// failed save's in document/save_phrases.h. Status texts begin with a blank;
// message texts do not; report phrases carry their own blanks and full stops
// and are joined in a fixed order.
namespace phrases {

// Status line and message boxes.
inline const QString kWait = QStringLiteral(" Ждите! Выполняется построение отчёта!");
inline QString progress(qint64 count) { return kWait + u' ' + QString::number(count); }
inline const QString kAllPersonsDoneStatus = QStringLiteral(" Описание всех персон сформировано!");
inline const QString kAllPersonsDoneMessage = QStringLiteral("Описание всех персон сформировано!");
inline const QString kRegisterDoneStatus = QStringLiteral(" Роспись сформирована!");
inline const QString kRegisterDoneMessage = QStringLiteral("Роспись сформирована!");
inline const QString kListDoneStatus = QStringLiteral(" Отчёт сформирован!");
// Said instead of the completion message when a saved report holds nobody.
inline const QString kNobodyInReport = QStringLiteral("В росписи нет ни одной персоны.");
// The description of all persons on an empty Persons table.
inline const QString kNoPersonsInDatabase = QStringLiteral("В базе нет персон.");
// Said when the user cancels a running report.
inline const QString kReportCancelled = QStringLiteral("Построение отчёта отменено: ничего не сохранено.");

// Wiki framing.
inline const QString kWikiOpening = QStringLiteral("{| class=\"wikitable\" border=1");
inline const QString kWikiTitleMark = QStringLiteral("!");
inline const QString kWikiRow = QStringLiteral("|-");
inline const QString kWikiEnd = QStringLiteral("|}");
inline const QString kWikiCell = QStringLiteral("|");
inline const QString kWikiBoldOpen = QStringLiteral("|'''");
inline const QString kWikiBoldClose = QStringLiteral("'''");

// Report titles (wiki title row).
inline const QString kTitleAllPersons = QStringLiteral("Родословная роспись всех персон.");
inline const QString kTitleAscending = QStringLiteral("Восходящая родословная роспись.");
inline const QString kTitleDescending = QStringLiteral("Нисходящая родословная роспись.");
// Titles of the surname lists, for the saved file's information block only.
inline const QString kTitleSurnamesAll = QStringLiteral("Список фамилий всех персон.");
inline const QString kTitleSurnamesAscending = QStringLiteral("Список фамилий восходящей росписи.");
inline const QString kTitleSurnamesDescending = QStringLiteral("Список фамилий нисходящей росписи.");
// A document title: the report's name, then its main person when it has one.
inline QString document_title(const QString& report, const QString& person) {
    return person.trimmed().isEmpty() ? report : report + u' ' + person.trimmed();
}

// Generation headers.
inline const QString kGenerationPlain = QStringLiteral("    Поколение ");
inline const QString kGenerationWiki = QStringLiteral("|Поколение ");

// Closing lines; the wiki form puts "|" in place of the leading blank.
inline const QString kCountLine = QStringLiteral("Персон в родословной росписи: ");
inline const QString kDateLine = QStringLiteral("Роспись сформирована ");

// The person entry.
inline const QString kBorn = QStringLiteral("Дата рождения: ");
inline const QString kBirthPlace = QStringLiteral(" Место рождения: ");
inline const QString kResidence = QStringLiteral(" Место жительства: ");
inline const QString kOccupation = QStringLiteral(" Занятие: ");
inline const QString kChildren = QStringLiteral(" Дети: ");
inline const QString kParents = QStringLiteral(" Родители: ");

// The book's look: the title paragraph, the generation headings, the dash
// of a span of years, the Julian calendar's mark.
// `whom` is the main person's name in the genitive; without it the title is
// the kind of register alone.
inline QString book_title_descending(const QString& whom) {
    return whom.isEmpty() ? QStringLiteral("Нисходящая роспись") : QStringLiteral("Нисходящая роспись: потомки ") + whom;
}
inline QString book_title_ascending(const QString& whom) {
    return whom.isEmpty() ? QStringLiteral("Восходящая роспись") : QStringLiteral("Восходящая роспись: предки ") + whom;
}
inline const QString kBookTitleAllPersons = QStringLiteral("Описание всех персон");
inline const QString kGenerationHeading = QStringLiteral("Поколение ");
inline const QString kEnDash = QStringLiteral("–");

// The indexes of names and places.
inline const QString kNameIndex = QStringLiteral("Указатель имён");
inline const QString kPlaceIndex = QStringLiteral("Указатель мест");
inline const QString kIndexDash = QStringLiteral(" — ");
inline const QString kIndexMentioned = QStringLiteral("упом. ");
inline const QString kIndexGeneration = QStringLiteral("пок. ");

}  // namespace phrases
