#include "entry_fixture.h"

#include "reports/wiki_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using Paragraphs = EntryFixture::Paragraphs;

TEST(WikiText, LinesThatCouldBeMarkupGoInsideNowiki) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Иванов Иван-Петров", "Иванов Иван-Петров"},
        {"", ""},
        {"x = y; a: b! c*d #1 'слово'", "x = y; a: b! c*d #1 'слово'"},
        {"|}", "<nowiki>|}</nowiki>"},
        {"== Заголовок ==", "<nowiki>== Заголовок ==</nowiki>"},
        {" \t* пункт", "<nowiki> \t* пункт</nowiki>"},
        {" отступ", "<nowiki> отступ</nowiki>"},
        {"\tтабуляция", "<nowiki>\tтабуляция</nowiki>"},
        {"слово с отступом ", "слово с отступом "},
        {"-- тире", "<nowiki>-- тире</nowiki>"},
        {";:!#", "<nowiki>;:!#</nowiki>"},
        {"[[Категория:Род]]", "<nowiki>[[Категория:Род]]</nowiki>"},
        {"{{шаблон}}", "<nowiki>{{шаблон}}</nowiki>"},
        {"<p>Текст & всё</p>", "<nowiki>&lt;p&gt;Текст &amp; всё&lt;/p&gt;</nowiki>"},
        {"''курсив''", "<nowiki>''курсив''</nowiki>"},
        {"подпись ~~~~", "<nowiki>подпись ~~~~</nowiki>"},
        {"__TOC__", "<nowiki>__TOC__</nowiki>"},
        {"Иван || Пётр", "<nowiki>Иван |</nowiki><nowiki>| Пётр</nowiki>"},
        // Each line is judged on its own; the line ends stay as they were.
        {"\r\nпервая\r\n|}\r\n= x\nвторая\r",
         "\r\nпервая\r\n<nowiki>|}</nowiki>\r\n<nowiki>= x</nowiki>\nвторая\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wiki_data(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The bold prefix covers the name as written, markup included; the full-stop
// clean-up sees the text as written, so ".</nowiki>." stays.
TEST(WikiText, EntryEscapesEveryDataText) {
    EntryFixture f;
    f.person(1, {{"FIO", "Иван ||Грозный"}, {"PLACE_R", "{{Москва}}"}, {"OCCU", "царь"},
                 {"NOTES", "\r\nобычная строка.\r\n|} конец <b>."}});
    f.select(1);
    f.u.report_kind = ReportKind::AllPersons;
    f.u.options.nado_wiki = true;
    f.u.options.nado_prim = true;
    f.entry.print_one_1();
    const QString head = QStringLiteral("|'''1. <nowiki>Иван |</nowiki><nowiki>|Грозный</nowiki>.'''");
    EXPECT_EQ(f.paragraphs(),
              (Paragraphs{{"|-", 0},
                          {head + " Дата рождения: ?. Место рождения: <nowiki>{{Москва}}</nowiki>. "
                                  "Занятие: царь. ",
                           int(head.size())},
                          {"обычная строка.", 0},
                          {"<nowiki>|} конец &lt;b&gt;.</nowiki>.", 0}}));
}

// How MediaWiki reads the start of a line of wiki text: the block it opens
// (a preformatted block, a list, a heading, a rule, a line of table markup)
// or plain text. A nowiki run is a strip marker to it, no markup.
QString block_of(QString line) {
    static const QRegularExpression nowiki(QStringLiteral("<nowiki>.*?</nowiki>"));
    line.replace(nowiki, QStringLiteral("\x7f"));
    if (line.startsWith(u' ') && !line.trimmed().isEmpty()) return QStringLiteral("pre");
    if (!line.isEmpty() && QStringLiteral("*#:;").contains(line[0])) return QStringLiteral("list");
    if (line.startsWith(QStringLiteral("----"))) return QStringLiteral("rule");
    if (QRegularExpression(QStringLiteral("^=.*=\\s*$")).match(line).hasMatch()) return QStringLiteral("heading");
    // Table markup may stand after blanks.
    const QString t = line.trimmed();
    for (const char* start : {"{|", "|}", "|-", "|+"})
        if (t.startsWith(QLatin1String(start))) return QString::fromLatin1(start);
    if (t.startsWith(u'|') || t.startsWith(u'!')) return QStringLiteral("cell");
    return QStringLiteral("text");
}

QStringList blocks_of_wiki_report(EntryFixture& f) {
    f.u.options.nado_wiki = true;
    f.u.options.nado_prim = true;
    f.t.unit.all_persons();
    QStringList lines;
    for (const Paragraph& p : f.u.document.paragraphs()) lines << p.text;
    QStringList blocks;
    for (const QString& line : lines.join(u'\n').split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        blocks << block_of(line);
    return blocks;
}

// Note lines that begin with what MediaWiki reads as the start of a block
// leave the report's blocks as a plain note of as many lines leaves them:
// the table's own lines and text, nothing else.
TEST(WikiText, NoDataLineStartsABlock) {
    const char* const starts[] = {" отступ", "   ", "\tтабуляция", "* пункт", "# номер", ": отступ",
                                  "; термин", "----", "{| таблица", "|} конец", "|- строка", "|+ подпись",
                                  "| ячейка", "! шапка", "= Заголовок =", " * пункт", "  {|", " |}", " == x =="};
    auto report = [](const QString& line) {
        EntryFixture f;
        f.person(1, {{"FIO", "Иванов Иван"}, {"PLACE_R", line}, {"NOTES", line + QStringLiteral("\r\n") + line}});
        return blocks_of_wiki_report(f);
    };
    const QStringList plain = report(QStringLiteral("обычная строка"));
    for (const char* kind : {"pre", "list", "rule", "heading"}) ASSERT_FALSE(plain.contains(kind));
    for (const char* start : starts) EXPECT_EQ(report(QString::fromUtf8(start)), plain) << start;
}

QString pandoc() { return QStandardPaths::findExecutable(QStringLiteral("pandoc")); }

// Every text node below `v`, and the types of all nodes.
void collect(const QJsonValue& v, QString& text, QStringList& types) {
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray()) collect(item, text, types);
        return;
    }
    if (!v.isObject()) return;
    const QJsonObject o = v.toObject();
    const QString type = o.value("t").toString();
    types << type;
    if (type == "Str") text += o.value("c").toString();
    if (type == "Space" || type == "SoftBreak" || type == "LineBreak") text += u' ';
    collect(o.value("c"), text, types);
}

// A whole wiki report of hostile names and notes, read back by a MediaWiki
// reader: one table, nothing else, no link, heading, list or template, and
// the data there as text.
TEST(WikiText, MediaWikiReaderFindsOneTableWithTheDataAsText) {
    if (pandoc().isEmpty()) GTEST_SKIP() << "pandoc is not installed";
    EntryFixture f;
    const char* const hostile[] = {"|}", "== Заголовок ==", "Иван || Пётр", "[[Категория:Род]]",
                                   "* пункт", "{| class=x", "<p>абзац</p>", "!Шапка"};
    int n = 0;
    for (const char* text : hostile) {
        ++n;
        f.person(n, {{"FIO", text}, {"PLACE_R", text}, {"NOTES", QStringLiteral("\r\n%1\r\n-").arg(text)}});
    }
    f.u.options.nado_wiki = true;
    f.u.options.nado_prim = true;
    f.t.unit.all_persons();
    QStringList lines;
    for (const Paragraph& p : f.u.document.paragraphs()) lines << p.text;

    QProcess reader;
    reader.start(pandoc(), {"-f", "mediawiki", "-t", "json"});
    reader.write(lines.join(u'\n').toUtf8());
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QJsonArray blocks = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("blocks").toArray();
    ASSERT_EQ(blocks.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(blocks[0].toObject().value("t").toString(), "Table");
    QString text;
    QStringList types;
    collect(blocks[0], text, types);
    for (const char* node : {"Link", "Header", "BulletList", "OrderedList", "RawInline", "RawBlock", "Emph"})
        EXPECT_FALSE(types.contains(node)) << node << "\n" << lines.join(u'\n').toStdString();
    for (const char* data : hostile)
        EXPECT_EQ(text.count(QString::fromUtf8(data)), 3) << data << "\n" << text.toStdString();
}

}  // namespace
