/*
 * Both functions share one collator, built on first use, so sort keys and direct comparisons
 * follow the same rules.
 */
#include "app/russian_order.h"

#include <QCollator>
#include <QLocale>

namespace {
QCollator& collator() {
    static QCollator instance = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare as characters: "10" sorts before "2".
        c.setNumericMode(false);
        return c;
    }();
    return instance;
}
}  // namespace

QCollatorSortKey russian_sort_key(const QString& text) {
    return collator().sortKey(text);
}

int russian_compare(const QString& a, const QString& b) {
    return collator().compare(a, b);
}
