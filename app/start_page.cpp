/*
 * Builds the whole page as one HTML string and hands it to the label, so each show_state() call
 * replaces everything shown before. The text runs from the state of the database through an
 * optional notice and the first step to the list of reports. Strings from the caller are escaped
 * on the way in; the fixed wording is not.
 */
#include "app/start_page.h"

#include "base/russian_plural.h"

#include <QApplication>
#include <QStringList>

namespace {

QString item(const QString& caption, const QString& text) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the caption would
    // stay as it is. Neither text is escaped here: pass only wording that is valid HTML.
    return QStringLiteral("<li><b>«%1»</b> — %2</li>").arg(caption, text);
}

}  // namespace

StartPage::StartPage(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("start_page"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(24);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::NoFocus);
    // Reading text, not a dialog's controls: the desktop's own font.
    setFont(QApplication::font());
}

QString StartPage::persons_text(qint64 n) { return count_text(n, kPersonNoun); }

void StartPage::show_state(qint64 persons, const QString& sample_file, const QString& notice) {
    QString html = QStringLiteral("<h2>Тарвенга</h2>");
    // Negative means no open database, which is kept apart from zero, an open but empty one.
    if (persons < 0)
        html += QStringLiteral("<p>База данных Gedcom.mdb не открыта.</p>");
    else if (persons == 0)
        html += QStringLiteral("<p>База данных пуста.</p>");
    else
        html += QStringLiteral("<p>В базе %1.</p>").arg(persons_text(persons));
    // Escaped because the label renders rich text: a "<" in the notice would otherwise start a
    // tag.
    if (!notice.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(notice.toHtmlEscaped());

    html += QStringLiteral("<p><b>С чего начать:</b> «Файл» → «Импорт из GEDCOM» — загрузите "
                           "родословное древо из файла GEDCOM, сохранённого другой программой.");
    // Continues the paragraph opened above, which is closed after this branch whether or not there
    // is a sample.
    if (!sample_file.isEmpty())
        html += QStringLiteral(" В папке программы есть пример древа <b>%1</b> — с него можно начать.")
                    .arg(sample_file.toHtmlEscaped());
    html += QStringLiteral("</p>");

    html += QStringLiteral("<p><b>Росписи</b> (меню «Выгрузить»):</p><ul>");
    html += item(QStringLiteral("Описание всех персон"), QStringLiteral("по статье на каждую персону базы."));
    html += item(QStringLiteral("Восходящая роспись"),
                 QStringLiteral("предки выбранной персоны, поколение за поколением."));
    html += item(QStringLiteral("Нисходящая роспись"),
                 QStringLiteral("потомки выбранной персоны, по желанию с супругами."));
    html += QStringLiteral("</ul><p>Роспись сохраняется в файле out.rtf; «Файл» → «Сохранить как…» "
                           "сохраняет её под другим именем. «Настройки» — что выводить, «?» — справка.</p>");
    setText(html);
}
