/*
 * Records the first page told for each index entry and copies an index item with those page
 * numbers put in after each key group's text.
 */
#include "export/pdf/pdf_index.h"

#include <algorithm>

namespace pdf_index {

void EntryPages::note(quint32 entry, int page) {
    // Tested first, as the number below sets the size of the vector.
    if (entry == kNoEntry) return;
    if (entry >= pages_.size()) pages_.resize(size_t(entry) + 1, 0);
    if (pages_[entry] == 0) pages_[entry] = page;
}

QString with_pages(const QString& item, const std::vector<IndexKeyGroup>& groups, const EntryPages& pages) {
    QString out;
    qsizetype copied = 0;
    std::vector<int> found;
    for (const IndexKeyGroup& group : groups) {
        // Keeps the group ends from running backwards or past the text, so no character is copied
        // twice.
        const qsizetype end = std::clamp<qsizetype>(group.text_end, copied, item.size());
        out += QStringView(item).mid(copied, end - copied);
        copied = end;
        found.clear();
        for (const quint32 entry : group.entries)
            if (const int page = pages.page_of(entry); page > 0) found.push_back(page);
        if (found.empty()) continue;
        std::sort(found.begin(), found.end());
        // unique drops only neighbours, hence the sort: pages 3, 1, 3 come out as "1, 3".
        found.erase(std::unique(found.begin(), found.end()), found.end());
        out += QStringLiteral(" (с. ");
        for (size_t i = 0; i < found.size(); ++i) {
            if (i > 0) out += QStringLiteral(", ");
            out += QString::number(found[i]);
        }
        out += u')';
    }
    out += QStringView(item).mid(copied);
    return out;
}

}  // namespace pdf_index
