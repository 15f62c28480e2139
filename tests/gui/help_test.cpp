// "?": the guide in the program's own help window, made from the same source
// as Tavrelin.rtf, with its contents, the search (Ctrl+F) and the button that
// opens Tavrelin.rtf; none of it needs a program for RTF files.

#include "gui/gui_fixture.h"

#include "app/desktop_open.h"
#include "app/help_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// The headings of the guide's source, in order.
QStringList source_headings() {
    QFile source(QStringLiteral(TARVENGA_TEST_DATA_DIR "/../../doc/Tavrelin.md"));
    if (!source.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
        static const QRegularExpression heading(QStringLiteral("^#+ (.+)$"));
        const auto m = heading.match(line);
        if (m.hasMatch()) out << m.captured(1).trimmed();
    }
    return out;
}

void flatten(QTreeWidgetItem* item, QStringList& out) {
    out << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) flatten(item->child(i), out);
}

const QString kTitle = QStringLiteral("Тарвенга — краткое руководство");

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        desktop_open::set_test_handler([](const QString&) { return desktop_open::Result::no_program; });
    }
    void cleanup() { desktop_open::set_test_handler({}); }
    void guide_shows_without_any_rtf_program();
    void contents_lead_to_their_headings();
    void ctrl_f_finds_text_round_the_end();
    void rtf_button_opens_the_document_when_there_is_one();
};

// No Tavrelin.rtf and no program for RTF files: the guide shows all the
// same, with no message; its contents are the source's headings.
void HelpTest::guide_shows_without_any_rtf_program() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N10Click();
    HelpWindow* help = p.form1->help_window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(dialogs::recorded().messages.isEmpty());
    QVERIFY(dialogs::recorded().errors.isEmpty());
    const QString text = help->browser()->toPlainText();
    QVERIFY(text.contains(kTitle));
    QVERIFY(text.contains(QStringLiteral("Отец персоны с номером n получает номер 2n")));
    QStringList entries;
    for (int i = 0; i < help->contents()->topLevelItemCount(); ++i) flatten(help->contents()->topLevelItem(i), entries);
    entries.removeAll(kTitle);
    const QStringList expected = source_headings();
    QVERIFY(expected.size() > 5);
    QCOMPARE(entries, expected);
    // The entries nest as the headings do: "Файл" under "Команды меню".
    const auto found = help->contents()->findItems(QStringLiteral("Файл"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->parent()->text(0), QStringLiteral("Команды меню"));
}

void HelpTest::contents_lead_to_their_headings() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N10Click();
    HelpWindow* help = p.form1->help_window();
    QTreeWidget* contents = help->contents();
    for (const char* heading : {"Как читать коды росписи", "Выход", "Что делает программа"}) {
        const auto items = contents->findItems(QString::fromUtf8(heading), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(items.size(), 1);
        contents->setCurrentItem(items[0]);
        emit contents->itemActivated(items[0], 0);
        const QTextBlock block = help->browser()->textCursor().block();
        QCOMPARE(block.text(), QString::fromUtf8(heading));
        QVERIFY(block.blockFormat().headingLevel() > 0);
        const QRect shown = help->browser()->cursorRect();
        QVERIFY(help->browser()->viewport()->rect().contains(shown.center()));
    }
}

// Ctrl+F opens the search line; Enter finds the next place, round the end of
// the guide; a text the guide does not hold is said and keeps the place.
void HelpTest::ctrl_f_finds_text_round_the_end() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N10Click();
    HelpWindow* help = p.form1->help_window();
    help->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), help);
    auto* search = help->findChild<QLineEdit*>("help_search");
    QVERIFY(!search->isVisible());
    QTest::keyClick(help->browser(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->isVisible());
    QCOMPARE(QApplication::focusWidget(), search);
    search->insert(QStringLiteral("повторные записи"));
    QTest::keyClick(search, Qt::Key_Return);
    QTextBrowser* browser = help->browser();
    QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Повторные записи"));
    const int first = browser->textCursor().position();
    QTest::keyClick(search, Qt::Key_Return);
    const int second = browser->textCursor().position();
    QVERIFY(second != first);
    // Round the end: the occurrences come back to the first.
    int guard = 0;
    while (browser->textCursor().position() != first && ++guard < 20) QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(guard < 20);
    auto* state = help->findChild<QLabel*>("help_search_state");
    QCOMPARE(state->text(), QString());
    search->setText(QStringLiteral("нет такого текста"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(state->text(), QStringLiteral("Не найдено"));
    QCOMPARE(browser->textCursor().position(), first);
}

// The button opens Tavrelin.rtf where there is one; with no program for it,
// a message says so and the guide stays open.
void HelpTest::rtf_button_opens_the_document_when_there_is_one() {
    ProgramFolder folder;
    auto p = folder.start();
    p.form1->N10Click();
    HelpWindow* help = p.form1->help_window();
    auto* button = help->findChild<QPushButton*>("help_open_rtf");
    QVERIFY(!button->isEnabled());
    folder.folder().write("Tavrelin.rtf", "{\\rtf1 }");
    p.form1->N10Click();
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(dialogs::recorded().messages,
             QStringList{QStringLiteral("Не удалось открыть файл %1: нет программы для файлов RTF.")
                             .arg(QDir::toNativeSeparators(folder.file("Tavrelin.rtf")))});
    QVERIFY(help->isVisible());
    QStringList opened;
    p.form1->set_opener([&](const QString& path) { opened << path; });
    button->click();
    QCOMPARE(opened, QStringList{folder.file("Tavrelin.rtf")});
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
