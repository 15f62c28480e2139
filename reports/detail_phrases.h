#pragma once

#include <QString>

// The texts of an entry's details: every event, marriages, sources as notes,
// living persons hidden. Each clause carries its own leading blank; the full
// stop is added where the clause ends.
namespace detail_phrases {

inline const QString kHidden = QStringLiteral(" Сведения скрыты.");

// Said once after a report that asked for details a database made before the
// tables of facts cannot give.
inline const QString kOldDatabase = QStringLiteral(
    "База создана прежней версией программы: события, источники и другие имена появятся после повторного "
    "импорта файла.");

// Clauses after the birth place.
inline const QString kBaptism = QStringLiteral(" Крещение: ");
inline const QString kDeathPlace = QStringLiteral(" Место смерти: ");
inline const QString kDeathCause = QStringLiteral(" Причина смерти: ");
inline const QString kBurial = QStringLiteral(" Погребение: ");
inline const QString kCremation = QStringLiteral(" Кремация: ");
// After the other events.
inline const QString kOtherNames = QStringLiteral(" Другие имена: ");

// Marriages: the entry's clause and the descending register's spouse lines.
inline const QString kMarriages = QStringLiteral(" Браки: ");
inline const QString kUnknownSpouse = QStringLiteral("супруг(а) неизвестен");
inline const QString kHusband = QStringLiteral("Муж: ");
inline const QString kWife = QStringLiteral("Жена: ");

// Sources.
inline const QString kSources = QStringLiteral(" Источники: ");
inline const QString kSourcesHeading = QStringLiteral("Источники");
inline const QString kWikiReferences = QStringLiteral("<references />");

}  // namespace detail_phrases
