#pragma once

#include <QLabel>

// The start page in the window's empty area before a report is shown: what
// the database holds, where to begin and what the three reports are.
class StartPage : public QLabel {
public:
    explicit StartPage(QWidget* parent = nullptr);

    // `persons`: the number of persons in the database, or -1 when no
    // database is open; `sample_file`: the sample tree's name when it lies in
    // the program folder, else empty; `notice`: what the user should know of
    // the database (empty for nothing), after the number of persons.
    void show_state(qint64 persons, const QString& sample_file, const QString& notice = {});

    // "1 персона", "3 персоны", "5 персон".
    static QString persons_text(qint64 n);
};
