/*
 * Turns an event's tag and type into the Russian words a report prints for it. Both label
 * functions first ask whether the type should serve as the name, then look the tag up in one
 * shared table, and fall back to the tag itself when the table lacks it. EntryDetails uses the
 * person form to open a clause and the family form inside a marriage's list of events. The results
 * are plain text, which EntryDetails passes through data() for the wiki form.
 */
#include "reports/event_labels.h"

#include <QHash>

namespace {

struct Label {
    const char* tag;
    const char* person;   // a clause of its own
    // Kept in lower case because it follows a partner's name and a comma; spouse_marriage raises
    // the first letter when the list opens a sentence.
    const char* family;   // an item of a marriage
};

// Family events may stand in a person's record too, and a few personal
// events (census, residence) in a family's: each tag has both forms.
constexpr Label kLabels[] = {
    {"BIRT", "Рождение", "рождение"},
    {"CHR", "Крещение", "крещение"},
    {"BAPM", "Крещение", "крещение"},
    {"CHRA", "Крещение взрослого", "крещение взрослого"},
    {"DEAT", "Смерть", "смерть"},
    {"BURI", "Погребение", "погребение"},
    {"CREM", "Кремация", "кремация"},
    {"TITL", "Титул", "титул"},
    {"CAST", "Сословие", "сословие"},
    {"EDUC", "Образование", "образование"},
    {"RELI", "Вероисповедание", "вероисповедание"},
    {"NATI", "Национальность", "национальность"},
    {"GRAD", "Окончание учёбы", "окончание учёбы"},
    {"RETI", "Отставка", "отставка"},
    {"EMIG", "Эмиграция", "эмиграция"},
    {"IMMI", "Иммиграция", "иммиграция"},
    {"NATU", "Подданство", "подданство"},
    {"CENS", "Перепись", "перепись"},
    {"MILI", "Военная служба", "военная служба"},
    {"_MILT", "Военная служба", "военная служба"},
    {"PROP", "Имущество", "имущество"},
    {"WILL", "Завещание", "завещание"},
    {"PROB", "Утверждение завещания", "утверждение завещания"},
    {"ADOP", "Усыновление", "усыновление"},
    {"CONF", "Конфирмация", "конфирмация"},
    {"FCOM", "Первое причастие", "первое причастие"},
    {"ORDN", "Рукоположение", "рукоположение"},
    {"BARM", "Бар-мицва", "бар-мицва"},
    {"BASM", "Бат-мицва", "бат-мицва"},
    {"BLES", "Благословение", "благословение"},
    {"DSCR", "Внешность", "внешность"},
    {"IDNO", "Идентификационный номер", "идентификационный номер"},
    {"NCHI", "Число детей", "число детей"},
    {"NMR", "Число браков", "число браков"},
    {"SSN", "Номер социального страхования", "номер социального страхования"},
    {"OCCU", "Занятие", "занятие"},
    {"RESI", "Место жительства", "место жительства"},
    {"MARR", "Брак", "брак"},
    {"DIV", "Развод", "развод"},
    {"DIVF", "Подача на развод", "подача на развод"},
    {"ENGA", "Помолвка", "помолвка"},
    {"MARB", "Оглашение", "оглашение"},
    {"MARC", "Брачный договор", "брачный договор"},
    {"MARL", "Разрешение на брак", "разрешение на брак"},
    {"MARS", "Брачное соглашение", "брачное соглашение"},
    {"ANUL", "Аннулирование брака", "аннулирование брака"},
    {"EVEN", "Событие", "событие"},
    {"FACT", "Факт", "факт"},
};

const Label* find_label(const QString& tag) {
    // Built on the first call and kept for the whole run. The stored pointers stay valid because
    // kLabels has static storage. Were a tag listed twice, the later row would win.
    static const QHash<QString, const Label*> by_tag = [] {
        QHash<QString, const Label*> h;
        for (const Label& l : kLabels) h.insert(QString::fromLatin1(l.tag), &l);
        return h;
    }();
    return by_tag.value(tag, nullptr);
}

}  // namespace

bool event_named_by_type(const QString& tag, const QString& type) {
    // The tag must match exactly, case included. A type of blanks counts as none, so "EVEN" with "
    // " gets the table's «Событие».
    return (tag == u"EVEN" || tag == u"FACT") && !type.trimmed().isEmpty();
}

QString person_event_label(const QString& tag, const QString& type) {
    if (event_named_by_type(tag, type)) return type.trimmed();
    const Label* l = find_label(tag);
    // An unlisted tag, say "_ABC", is printed as it stands, so its event still has a label.
    return l ? QString::fromUtf8(l->person) : tag;
}

QString family_event_label(const QString& tag, const QString& type) {
    // The type keeps its own capitals here, unlike the table's family forms.
    if (event_named_by_type(tag, type)) return type.trimmed();
    const Label* l = find_label(tag);
    return l ? QString::fromUtf8(l->family) : tag;
}
