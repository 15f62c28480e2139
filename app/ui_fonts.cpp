/*
 * Makes the dialog font and registers the fonts that may stand in for it.
 */
#include "app/ui_fonts.h"

#include <QStringList>

QFont ui_font(int pixels) {
    // The static's initializer runs on the first call only, so the substitutes are known before
    // any font is built here.
    static const bool substitutes_known = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                    QStringLiteral("Liberation Sans Narrow"),
                                    QStringLiteral("DejaVu Sans Condensed"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    (void)substitutes_known;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}
