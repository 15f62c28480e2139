#pragma once

#include "store/fact_queries.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class ReportDocument;

// The numbered notes of one report: each citation gets the number of its
// note, in order of first use; a citation of the same source with the same
// page and text gets the number given before. Lives for one report.
class SourceNotes {
public:
    explicit SourceNotes(bool wiki) : wiki_(wiki) {}

    // The marks of `citations` to put before a clause's full stop: " [3]",
    // " [2, 5]" (each number once, in order of first use), empty for none.
    // In the wiki form each note is a footnote: <ref name="n3">text</ref>
    // where it is first used, <ref name="n3" /> after that.
    QString marks(const std::vector<const fact_queries::Citation*>& citations);

    bool empty() const { return texts_.isEmpty(); }
    // The note texts in their numbers' order: the source's title, author and
    // publication, the page and the citation's text, each present part
    // followed by ". " (and the last blank dropped).
    const QStringList& texts() const { return texts_; }

    // After the body: the heading «Источники» and one paragraph per note,
    // "[1] " and its text; in the wiki form the one line <references />.
    // Writes nothing when no note was used.
    void write(ReportDocument& document) const;

    static QString note_text(const fact_queries::Citation& c);

private:
    int number_of(const fact_queries::Citation& c, bool* first_use);
    bool wiki_;
    QHash<QString, int> numbers_;   // the note's text and source -> its number
    QStringList texts_;
};
