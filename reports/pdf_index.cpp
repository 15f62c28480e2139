/*
 * Turns the text of report paragraphs into what a book's index needs: the key an entry starts
 * with, and index items extended by page numbers. Keys are runs of digits and hyphens, recognised
 * by the punctuation that follows them. entry_key gives the spelling under which an entry's page
 * belongs in KeyPages, and with_pages looks the item's keys up there, so both must spell a key
 * alike. The functions work on their arguments alone and keep no state.
 */
#include "reports/pdf_index.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace pdf_index {
namespace {

const QString kKeysAfter = QStringLiteral(" — ");
const QString kGroupSeparator = QStringLiteral("; ");
const QString kKeySeparator = QStringLiteral(", ");
const QString kMentioned = QStringLiteral("упом. ");

bool is_key_char(QChar c) { return c.isDigit() || c == u'-'; }

// The length of the key at the start of `text` ending in `end` ("4-1" of
// "4-1. …"), or 0.
qsizetype key_before(const QString& text, qsizetype from, QStringView end) {
    qsizetype i = from;
    if (i >= text.size() || !text[i].isDigit()) return 0;
    while (i < text.size() && is_key_char(text[i])) ++i;
    // The run counts only when `end` follows it at once: in "12) 5. …" the ending ". " gives 0
    // from position 0 and 1 from position 4.
    return QStringView(text).mid(i).startsWith(end) ? i - from : 0;
}

QString pages_text(const QString& group, const KeyPages& pages) {
    const QString keys = group.startsWith(kMentioned) ? group.mid(kMentioned.size()) : group;
    std::vector<int> found;
    for (const QString& key : keys.split(kKeySeparator)) {
        // A key may carry the entry's second code: "30-20 (23-17)".
        auto it = pages.constFind(key.trimmed());
        // The key is tried whole first, then up to its first blank ("30-20"); one found in neither
        // form adds no page.
        if (it == pages.cend()) it = pages.constFind(key.section(u' ', 0, 0));
        if (it != pages.cend()) found.push_back(it.value());
    }
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QStringList numbers;
    for (int page : found) numbers << QString::number(page);
    return QStringLiteral(" (с. ") + numbers.join(kKeySeparator) + u')';
}

}  // namespace

bool is_index_heading(const QString& text) {
    const QString t = text.trimmed();
    return t == u"Указатель имён" || t == u"Указатель мест";
}

bool is_index_item(const QString& text) { return text.contains(kKeysAfter); }

QString entry_key(const QString& bold_prefix) {
    // A running number followed by a code ("12) 5. …", the ascending register
    // with both on): the code is the key.
    const qsizetype number = key_before(bold_prefix, 0, u") ");
    if (number > 0) {
        const qsizetype code = key_before(bold_prefix, number + 2, u". ");
        return code > 0 ? bold_prefix.mid(number + 2, code) : bold_prefix.left(number);
    }
    const qsizetype code = key_before(bold_prefix, 0, u". ");
    if (code > 0) return bold_prefix.left(code);
    // A descendant reached along a second line: "30-20 (23-17). …".
    const qsizetype first = key_before(bold_prefix, 0, u" (");
    // When no bracket follows the key, `first` is 0 and this search starts at the beginning; the
    // test below then discards its result.
    const qsizetype close = bold_prefix.indexOf(QStringLiteral("). "), first);
    return first > 0 && close > 0 ? bold_prefix.left(first) : QString();
}

QString with_pages(const QString& item, const KeyPages& pages) {
    // The last dash splits the item, as the name before it may hold one too. With pages 1→3, 4-1→7
    // and 2-1→3, "… — 1, 4-1; упом. 2-1" becomes "… — 1, 4-1 (с. 3, 7); упом. 2-1 (с. 3)".
    const qsizetype at = item.lastIndexOf(kKeysAfter);
    if (at < 0) return item;
    QStringList groups = item.mid(at + kKeysAfter.size()).split(kGroupSeparator);
    for (QString& group : groups) group += pages_text(group, pages);
    return item.left(at + kKeysAfter.size()) + groups.join(kGroupSeparator);
}

}  // namespace pdf_index
