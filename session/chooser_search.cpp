/*
 * Matches typed text against names, reads it as a person number, and formats a person as one line
 * of text. The functions keep no state, and a text that is not a number comes back as an empty
 * optional, not as an error.
 */
#include "session/chooser_search.h"

#include "base/dates.h"

#include <QStringList>

namespace {

// One letter as the search compares it.
char16_t folded(QChar c) {
    const char16_t lower = c.toLower().unicode();
    return lower == u'ё' ? u'е' : lower;
}

}  // namespace

bool name_begins_with(QStringView name, QStringView text) {
    if (name.size() < text.size()) return false;
    // The size check above keeps name[i] in range; letters are folded only when they differ as
    // they stand.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (name[i] != text[i] && folded(name[i]) != folded(text[i])) return false;
    return true;
}

std::optional<qint32> typed_person_number(QStringView text) {
    text = text.trimmed();
    if (text.startsWith(u'№')) text = text.mid(1).trimmed();
    // Ten digits are enough for the largest qint32 and cannot overflow the qint64 sum; leading
    // zeros count, so "00000000012" is refused.
    if (text.isEmpty() || text.size() > 10) return std::nullopt;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    // Ten digits can still exceed qint32: 2147483648 is refused here, before the cast.
    if (n > 2147483647LL) return std::nullopt;
    return static_cast<qint32>(n);
}

QString chooser_line(const QString& fio, const QVariant& birth, const QVariant& death, qint32 n) {
    const QString born = birth.isNull() ? QString() : dates(birth.toString());
    const QString died = death.isNull() ? QString() : dates(death.toString());
    QStringList parts;   // joined by blanks: name, dates, number
    if (!fio.isEmpty()) parts << fio;
    if (!died.isEmpty())
        parts << QStringLiteral("(%1-%2)").arg(born.isEmpty() ? QStringLiteral("?") : born, died);
    else if (!born.isEmpty())
        parts << QStringLiteral("(%1)").arg(born);
    // A person without a name is still told apart by the dates and the number.
    const QString number = QStringLiteral("№ ") + QString::number(n);
    // The comma only follows a name or dates; without either the number stands alone.
    return parts.isEmpty() ? number : parts.join(u' ') + QStringLiteral(", ") + number;
}
