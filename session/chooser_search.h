#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// How the person chooser finds and shows persons.

// True when `name` begins with `text`, letter case and the difference between
// ё and е ignored (a name typed with е finds one written with ё, and back).
bool name_begins_with(QStringView name, QStringView text);

// The person number a search text asks for: digits alone ("12") or after the
// number sign ("№12", "№ 12"), blanks around them allowed; nothing for any
// other text.
std::optional<qint32> typed_person_number(QStringView text);

// One line of the chooser's list: the name, the life dates as an entry shows
// them (converted for display; in brackets, birth and death joined by "-",
// "?" for an unknown birth when the death is known; left out when neither is
// recorded) and the person's number:
//   "Иванов Иван Петрович (05.01.1900-1975), № 12"
// A person without a name shows the rest: "(1900), № 7", "№ 7".
// `birth` and `death` are the stored DR and DD (null when absent).
QString chooser_line(const QString& fio, const QVariant& birth, const QVariant& death, qint32 n);
