#pragma once

#include <QString>

// The Russian names of GEDCOM events and attributes as the entries print
// them. An EVEN or FACT is named by its TYPE (when it has one); a tag the
// table does not know is named by the tag itself.

// As a clause of a person's entry: "Титул", "Образование", ...
QString person_event_label(const QString& tag, const QString& type);

// As an item of a marriage: "брак", "развод", ... (lower case, as it follows
// the partner's name).
QString family_event_label(const QString& tag, const QString& type);

// True for an EVEN or FACT with a TYPE: its label is the type.
bool event_named_by_type(const QString& tag, const QString& type);
