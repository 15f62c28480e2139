// The book's look (title, generation headings, en dashes) and the indexes of
// names and places of the registers and the description of all persons.

#include "base/russian_order.h"
#include "reports/registers/register_fixture.h"
#include "reports/report_index.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"
#include "support/test_unit.h"

#include <QRegularExpression>

#include <map>

namespace {

class BookAndIndex : public RegisterTest {
protected:
    void sample() { t.unit.import_gedcom(test_data(QStringLiteral("sample/semya.ged"))); }
    // The paragraphs from the heading `title` up to the next heading or the end.
    QStringList section(const QString& title) const {
        QStringList out;
        bool in = false;
        for (const Paragraph& p : t.unit.document().paragraphs()) {
            if (p.style == ParagraphStyle::heading1) {
                if (in) break;
                in = p.text == title;
                continue;
            }
            if (in && !p.text.isEmpty()) out << p.text;
        }
        return out;
    }
    qint32 number_of(const char* fio) {
        return t.value(QStringLiteral("SELECT N FROM Persons WHERE FIO = '%1'").arg(QString::fromUtf8(fio))).toInt();
    }
    QStringList styled(ParagraphStyle style) const {
        QStringList out;
        for (const Paragraph& p : t.unit.document().paragraphs())
            if (p.style == style) out << p.text;
        return out;
    }
};

// With every new option off the registers write body paragraphs only.
TEST_F(BookAndIndex, NothingChangesWithTheOptionsOff) {
    founder_with_two_wives();
    build(ReportKind::Descending, 100);
    EXPECT_TRUE(styled(ParagraphStyle::title).isEmpty());
    EXPECT_TRUE(styled(ParagraphStyle::heading1).isEmpty());
    EXPECT_FALSE(texts().join(u'\n').contains(QStringLiteral("Указатель")));
}

// The book's look: the title names the register and its main person in the
// genitive, generations are headings, a span of years takes an en dash and
// the Julian mark is abbreviated; the entries are otherwise unchanged.
TEST_F(BookAndIndex, BookLookOfTheRegisters) {
    sample();
    t.unit.options().nado_kniga = true;
    build(ReportKind::Ascending, 1);
    const auto& paragraphs = t.unit.document().paragraphs();
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs.front().style, ParagraphStyle::title);
    EXPECT_EQ(paragraphs.front().text, "Восходящая роспись: предки Иванова Александра Дмитриевича");
    const QStringList headings = styled(ParagraphStyle::heading1);
    ASSERT_GE(headings.size(), 3);
    EXPECT_EQ(headings.mid(0, 3), (QStringList{"Поколение 1", "Поколение 2", "Поколение 3"}));
    const QString all = texts().join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("(05.01.1900–03.10.1975)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("(ст. ст. 10.02.1845–1905)"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("ст.стиль")));
    EXPECT_FALSE(all.contains(QStringLiteral("    Поколение")));

    t.unit.options().nado_kniga = true;
    build(ReportKind::Descending, number_of("Иванов Иван Петрович"));
    EXPECT_EQ(t.unit.document().paragraphs().front().text,
              "Нисходящая роспись: потомки Иванова Ивана Петровича");
    EXPECT_TRUE(texts().join(u'\n').contains(QStringLiteral("(ст. ст. 5.01.1815–ст. ст. 20.11.1880)")));
    t.unit.all_persons();
    EXPECT_EQ(t.unit.document().paragraphs().front().text, "Описание всех персон");
    EXPECT_EQ(t.unit.document().paragraphs().front().style, ParagraphStyle::title);
}

// In the wiki form the table's title row stays the title, and the
// generation rows stay rows.
TEST_F(BookAndIndex, WikiFormKeepsItsOwnTitleRow) {
    founder_with_two_wives();
    t.unit.options().nado_kniga = true;
    t.unit.options().nado_wiki = true;
    build(ReportKind::Descending, 100);
    EXPECT_TRUE(styled(ParagraphStyle::title).isEmpty());
    EXPECT_TRUE(styled(ParagraphStyle::heading1).isEmpty());
    EXPECT_EQ(texts().front(), "{| class=\"wikitable\" border=1");
}

struct IndexLine {
    QString name;
    QStringList own;
    QStringList mentioned;
};

// "Имя (годы) — 1, 4-1; упом. 2-1" read back.
IndexLine parse(const QString& line) {
    IndexLine out;
    const qsizetype dash = line.indexOf(QStringLiteral(" — "));
    QString head = dash < 0 ? line : line.left(dash);
    static const QRegularExpression years(QStringLiteral(" \\((р\\. |ум\\. )?[0-9?]+(–[0-9]+)?\\)$"));
    head.remove(years);
    out.name = head;
    if (dash < 0) return out;
    for (const QString& part : line.mid(dash + 3).split(QStringLiteral("; "))) {
        if (part.startsWith(QStringLiteral("упом. ")))
            out.mentioned = part.mid(6).split(QStringLiteral(", "));
        else
            out.own = part.split(QStringLiteral(", "));
    }
    return out;
}

// The entry paragraph shown under `key` and the lines that follow it up to
// the next entry (its spouse lines). An entry begins with its running number
// "7) ", its code "4-2. " (a repeated person's "42-21 (32-16). ") or both;
// either is a key.
const QRegularExpression& entry_start() {
    static const QRegularExpression start(QStringLiteral("^(?:([0-9]+)\\) )?(?:([0-9]+(?:-[0-9]+)?)(?: \\([^)]*\\))?\\. )?"));
    return start;
}

QString block_of(const std::vector<Paragraph>& paragraphs, const QString& key) {
    QString out;
    bool in = false;
    for (const Paragraph& p : paragraphs) {
        if (p.style != ParagraphStyle::body) {
            if (in) break;
            continue;
        }
        const QRegularExpressionMatch m = entry_start().match(p.text);
        const bool entry = p.bold_length > 0 && m.capturedLength() > 0;
        if (entry && in) break;
        if (entry && (m.captured(1) == key || m.captured(2) == key)) in = true;
        if (in) out += p.text + u'\n';
    }
    return out;
}

// The name an entry or spouse line shows in bold, without number, code and
// full stop.
QString bold_name(const Paragraph& p) {
    QString name = p.text.left(p.bold_length);
    name.remove(0, entry_start().match(name).capturedLength());
    name = name.trimmed();
    if (name.endsWith(u'.')) name.chop(1);
    return name;
}

// The index of names lists every person the register names once, in
// Russian order, and each key leads to an entry that describes the person
// (own keys) or names him or her (упом.): in the entry or its spouse lines.
TEST_F(BookAndIndex, NameIndexLeadsBackToTheEntries) {
    sample();
    Options& o = t.unit.options();
    o.nado_ukaz = true;
    o.nado_deti = true;
    build(ReportKind::Descending, number_of("Иванов Иван Петрович"));
    const QStringList lines = section(QStringLiteral("Указатель имён"));
    ASSERT_FALSE(lines.isEmpty());
    const auto& paragraphs = t.unit.document().paragraphs();
    QStringList names;
    for (const QString& line : lines) {
        const IndexLine l = parse(line);
        names << l.name;
        ASSERT_FALSE(l.own.isEmpty() && l.mentioned.isEmpty()) << line.toStdString();
        for (const QString& key : l.own)
            EXPECT_TRUE(block_of(paragraphs, key).contains(key + ". " + l.name + "."))
                << line.toStdString() << " / " << key.toStdString();
        for (const QString& key : l.mentioned) {
            const QString block = block_of(paragraphs, key);
            EXPECT_TRUE(block.contains(l.name)) << line.toStdString() << " / " << key.toStdString();
            EXPECT_FALSE(block.contains(key + ". " + l.name + "."));
        }
    }
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(russian_compare(names[i - 1], names[i]), 0) << names[i].toStdString();
    // Every name in bold (entries and spouse lines) is in the index, once.
    for (const Paragraph& p : paragraphs) {
        if (p.bold_length == 0 || p.style != ParagraphStyle::body) continue;
        const QString name = bold_name(p);
        EXPECT_EQ(names.count(name), 1) << name.toStdString();
    }
    // The founder's line: own entry "1", years with an en dash.
    EXPECT_TRUE(lines.contains(QStringLiteral("Иванов Иван Петрович (1815–1880) — 1"))) << lines.join('\n').toStdString();
}

// The keys are what the entries show: codes, else running numbers, else the
// generation; the parents clause mentions the parents under the child's key.
TEST_F(BookAndIndex, KeysFollowWhatTheEntriesShow) {
    struct Case {
        bool kod, skvoz, parents;
        QStringList index;
    };
    const Case cases[] = {
        {true, true, false, {"Бабка — 5-2", "Бабка2 — 7-3", "Внук — 1", "Дед — 4-2", "Дед2 — 6-3", "Мать — 3-1", "Отец — 2-1"}},
        {false, true, false, {"Бабка — 5", "Бабка2 — 7", "Внук — 1", "Дед — 4", "Дед2 — 6", "Мать — 3", "Отец — 2"}},
        {false, false, false,
         {"Бабка — пок. 3", "Бабка2 — пок. 3", "Внук — пок. 1", "Дед — пок. 3", "Дед2 — пок. 3", "Мать — пок. 2",
          "Отец — пок. 2"}},
        {false, true, true,
         {"Бабка — 5; упом. 2", "Бабка2 — 7; упом. 3", "Внук — 1", "Дед — 4; упом. 2", "Дед2 — 6; упом. 3",
          "Мать — 3; упом. 1", "Отец — 2; упом. 1"}},
    };
    three_generations();
    for (const Case& c : cases) {
        Options& o = t.unit.options();
        o.nado_ukaz = true;
        o.nado_kod = c.kod;
        o.nado_skvoz = c.skvoz;
        o.nado_parents = c.parents;
        build(ReportKind::Ascending, 100);
        EXPECT_EQ(section(QStringLiteral("Указатель имён")), c.index) << c.kod << c.skvoz << c.parents;
    }
}

// The marks say what the writers must know without reading the words: every
// group of keys of an index item stands for the entries whose keys it prints
// (a code or a running number at the head of the entry, or «пок. N», the
// generation the entry stands in), and the generations, the title and the
// index headings are marked; the wiki form's markup carries no marks.
TEST_F(BookAndIndex, MarksTieIndexItemsToTheirEntries) {
    sample();
    struct Case {
        ReportKind kind;
        bool kod, skvoz, kniga;
    };
    const Case cases[] = {
        {ReportKind::Ascending, true, false, false},   {ReportKind::Ascending, false, true, false},
        {ReportKind::Ascending, false, false, true},   {ReportKind::Descending, true, false, true},
        {ReportKind::Descending, false, true, false},  {ReportKind::Descending, false, false, false},
        {ReportKind::Descending, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "descending " << (c.kind == ReportKind::Descending) << " kod " << c.kod
                                        << " skvoz " << c.skvoz << " kniga " << c.kniga);
        Options& o = t.unit.options();
        o.nado_ukaz = o.nado_mesta = o.nado_kol = true;
        o.nado_kod = c.kod;
        o.nado_skvoz = c.skvoz;
        o.nado_kniga = c.kniga;
        build(c.kind, c.kind == ReportKind::Ascending ? 1 : number_of("Иванов Иван Петрович"));
        const ReportDocument& d = t.unit.document();
        const auto& paragraphs = d.paragraphs();
        struct Entry {
            QString head;  // the bold prefix
            int generation;
        };
        std::map<quint32, Entry> entries;
        int generation = 0, generations = 0, titles = 0, index_headings = 0, items = 0;
        for (const Paragraph& p : paragraphs) {
            switch (p.mark.kind) {
            case MarkKind::generation:
                generation = p.text.section(u' ', -1).toInt();
                ++generations;
                EXPECT_EQ(generation, generations);
                break;
            case MarkKind::entry:
                ASSERT_NE(p.mark.id, kNoEntry);
                EXPECT_TRUE(entries.emplace(p.mark.id, Entry{p.text.left(p.bold_length), generation}).second);
                break;
            case MarkKind::title: ++titles; break;
            case MarkKind::index_heading: ++index_headings; break;
            default: break;
            }
        }
        EXPECT_EQ(titles, c.kniga ? 1 : 0);
        EXPECT_EQ(index_headings, 2);
        EXPECT_GE(generations, 2);
        for (const Paragraph& p : paragraphs) {
            if (p.mark.kind != MarkKind::index_item) continue;
            ++items;
            const std::vector<IndexKeyGroup> groups = d.index_groups(p.mark.id);
            ASSERT_FALSE(groups.empty()) << p.text.toStdString();
            qsizetype from = p.text.indexOf(QStringLiteral(" — ")) + 3;
            for (const IndexKeyGroup& g : groups) {
                QString keys = p.text.mid(from, g.text_end - from);
                from = g.text_end;
                if (keys.startsWith(QStringLiteral("; "))) keys = keys.mid(2);
                if (keys.startsWith(QStringLiteral("упом. "))) keys = keys.mid(6);
                const QStringList list = keys.split(QStringLiteral(", "));
                ASSERT_EQ(qsizetype(g.entries.size()), list.size()) << p.text.toStdString();
                for (size_t i = 0; i < g.entries.size(); ++i) {
                    const auto e = entries.find(g.entries[i]);
                    ASSERT_NE(e, entries.end()) << p.text.toStdString();
                    const QString& key = list[qsizetype(i)];
                    if (key.startsWith(QStringLiteral("пок. ")))
                        EXPECT_EQ(e->second.generation, key.mid(5).toInt()) << p.text.toStdString();
                    else
                        // "4-1. ", "12) 5. ", a repeat "42-21 (32-16). ", the
                        // descending register's "3" + "2-1. "
                        EXPECT_TRUE(e->second.head.startsWith(key + u'.') || e->second.head.startsWith(key + u')') ||
                                    e->second.head.startsWith(key + QStringLiteral(" (")) ||
                                    e->second.head.contains(u' ' + key + u'.'))
                            << p.text.toStdString() << " / " << e->second.head.toStdString();
                }
            }
            EXPECT_EQ(from, p.text.size()) << p.text.toStdString();
        }
        EXPECT_GT(items, 3);

        o.nado_wiki = true;
        build(c.kind, c.kind == ReportKind::Ascending ? 1 : number_of("Иванов Иван Петрович"));
        for (const Paragraph& p : t.unit.document().paragraphs())
            EXPECT_EQ(p.mark.kind, MarkKind::none) << p.text.toStdString();
        o.nado_wiki = false;
    }
}

// The index of places: every place an entry prints, in Russian order, with
// the keys of those entries; in the wiki form both indexes follow the table
// as wiki text, data escaped.
TEST_F(BookAndIndex, PlaceIndexAndTheWikiForm) {
    sample();
    Options& o = t.unit.options();
    o.nado_mesta = true;
    build(ReportKind::Ascending, 1);
    const QStringList places = section(QStringLiteral("Указатель мест"));
    ASSERT_GE(places.size(), 3);
    // Иванов Александр Дмитриевич (1) and his mother (3-1) were born in Тверь.
    EXPECT_TRUE(places.contains(QStringLiteral("г. Тверь — 1, 3-1"))) << places.join('\n').toStdString();
    for (const QString& line : places) {
        const qsizetype dash = line.indexOf(QStringLiteral(" — "));
        ASSERT_GT(dash, 0);
        for (const QString& key : line.mid(dash + 3).split(QStringLiteral(", ")))
            EXPECT_TRUE(block_of(t.unit.document().paragraphs(), key).contains(line.left(dash))) << line.toStdString();
    }
    EXPECT_TRUE(section(QStringLiteral("Указатель имён")).isEmpty());
    for (qsizetype i = 1; i < places.size(); ++i) EXPECT_LE(russian_compare(places[i - 1], places[i]), 0);

    o.nado_ukaz = true;
    o.nado_wiki = true;
    build(ReportKind::Ascending, 1);
    const QStringList all = texts();
    const qsizetype table_end = all.indexOf(QStringLiteral("|}"));
    const qsizetype names = all.indexOf(QStringLiteral("== Указатель имён =="));
    const qsizetype place_heading = all.indexOf(QStringLiteral("== Указатель мест =="));
    ASSERT_GT(table_end, 0);
    EXPECT_GT(names, table_end);
    EXPECT_GT(place_heading, names);
    EXPECT_TRUE(all[names + 1].startsWith(QStringLiteral("* ")));
    EXPECT_TRUE(all.contains(QStringLiteral("* г. Тверь — 1, 3-1")));
}

// Names and places are data in the wiki form's index too: markup in them is
// written inside <nowiki>.
TEST_F(BookAndIndex, WikiIndexEscapesItsData) {
    person(1, "Иванов [[Иван]]", 0);
    t.exec(QStringLiteral("UPDATE Persons SET PLACE_R = '{{Москва}}' WHERE N = 1"));
    Options& o = t.unit.options();
    o.nado_ukaz = true;
    o.nado_mesta = true;
    o.nado_wiki = true;
    build(ReportKind::Descending, 1);
    const QStringList all = texts();
    EXPECT_TRUE(all.contains(QStringLiteral("* <nowiki>Иванов [[Иван]] — 1</nowiki>"))) << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("* <nowiki>{{Москва}} — 1</nowiki>"))) << all.join('\n').toStdString();
}

// The description of all persons: one own key per entry, its running
// number; the index names each person once.
TEST_F(BookAndIndex, DescriptionOfAllPersonsIsIndexedByNumber) {
    sample();
    t.unit.options().nado_ukaz = true;
    t.unit.options().nado_deti = true;
    t.unit.all_persons();
    const QStringList lines = section(QStringLiteral("Указатель имён"));
    qsizetype entries = 0;
    for (const Paragraph& p : t.unit.document().paragraphs())
        if (p.bold_length > 0) ++entries;
    EXPECT_EQ(lines.size(), entries);
    for (const QString& line : lines) {
        const IndexLine l = parse(line);
        ASSERT_EQ(l.own.size(), 1) << line.toStdString();
        EXPECT_TRUE(block_of(t.unit.document().paragraphs(), l.own[0]).startsWith(l.own[0] + ". " + l.name))
            << line.toStdString();
    }
}

// The index keeps numbers for its keys: entries that share a key text
// («пок. 1») still list it once per person, a person mentioned before its own
// entry gets both kinds of key, and a number far beyond the others (or below
// zero) is told apart like any other.
TEST(ReportIndexKeys, OncePerPersonWhateverTheNumbers) {
    TestUnit t;
    ReportIndex index(t.unit.dm().con1);
    const qint64 far = 5'000'000'000;
    const QString first = QStringLiteral("пок. 1"), second = QStringLiteral("пок. 2");
    index.begin_entry(first, 1, QStringLiteral("Б"), QStringLiteral("1850"), {});
    index.mention(far);
    index.place(QStringLiteral(" Москва "));
    index.begin_entry(first, far, QStringLiteral("А"), {}, QStringLiteral("ABT 1900"));
    index.mention(1);
    index.place(QStringLiteral("Москва"));
    index.begin_entry(second, -3, QStringLiteral("В"), QStringLiteral("12 MAR 1850"), QStringLiteral("1851"));
    index.mention(far);
    index.mention(far);
    index.mention(-3);
    index.place(QStringLiteral("Москва"));
    index.place(QStringLiteral("Апрелевка"));
    QStringList names, places;
    index.name_lines([&names](const QString& line, std::span<const IndexKeyGroup>) { names << line; });
    index.place_lines([&places](const QString& line, std::span<const IndexKeyGroup>) { places << line; });
    EXPECT_EQ(names, QStringList({QStringLiteral("А (ум. 1900) — пок. 1; упом. пок. 1, пок. 2"),
                                  QStringLiteral("Б (р. 1850) — пок. 1"), QStringLiteral("В (1850–1851) — пок. 2")}));
    EXPECT_EQ(places, QStringList({QStringLiteral("Апрелевка — пок. 2"), QStringLiteral("Москва — пок. 1, пок. 2")}));
}

}  // namespace
