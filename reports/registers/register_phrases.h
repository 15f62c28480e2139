#pragma once

#include <QString>
#include <QtGlobal>

// The messages of the register walks; the texts all reports share are in
// reports/phrases.h.
namespace register_phrases {

inline QString ascending_too_large() {
    return QStringLiteral(
        "В одном поколении около 10000 персон, это слишком много, дальнейшее "
        "формирование восходящей росписи невозможно!");
}
inline QString descending_too_large() {
    return QStringLiteral(
        "В одном поколении около 10000 персон, это слишком много, дальнейшее "
        "формирование нисходящей росписи невозможно!");
}

// `who` names the person: the full name and the number, or the number alone.
inline QString ascending_cycle(const QString& who) {
    return QStringLiteral(
               "Персона %1 записана в базе своим собственным предком: родственные связи "
               "замыкаются в круг. Эта линия росписи на ней остановлена.")
        .arg(who);
}
inline QString descending_cycle(const QString& who) {
    return QStringLiteral(
               "Персона %1 записана в базе своим собственным потомком: родственные связи "
               "замыкаются в круг. Эта линия росписи на ней остановлена.")
        .arg(who);
}
inline QString person_named(const QString& fio, qint32 n) {
    return QStringLiteral("«%1» (номер %2)").arg(fio).arg(n);
}
inline QString too_many_generations(qint32 limit, const QString& who) {
    return QStringLiteral("Роспись остановлена: более %1 поколений от «%2».").arg(limit).arg(who);
}
inline QString person_unnamed(qint32 n) { return QStringLiteral("номер %1").arg(n); }

inline QString no_main_person(qint32 n) {
    return QStringLiteral(
               "В базе нет персоны с номером %1: выберите основную персону в списке.")
        .arg(n);
}

// The paragraph that ends an incomplete register before its closing lines:
// the message that stopped it, as it was shown, as one sentence.
inline QString incomplete(QString reason) {
    if (reason.endsWith(u'.') || reason.endsWith(u'!')) reason.chop(1);
    return QStringLiteral("Роспись неполна: ") + reason + u'.';
}
// The final message of a register that stopped early.
inline const QString kIncompleteMessage = QStringLiteral("Роспись сформирована не полностью");

// The status line after a register of a database opened read-only.
inline const QString kCodesNotStoredStatus =
    QStringLiteral(" База только для чтения: коды росписи не сохранены в базе.");

}  // namespace register_phrases
