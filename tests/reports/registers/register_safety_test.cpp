#include "reports/registers/register_fixture.h"
#include "document/rtf_writer.h"

#include "base/errors.h"
#include "reports/registers/register_phrases.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

class RegisterSafety : public RegisterTest {
protected:
    // Persons 1..n, each the son of the next, the last the son of the first.
    void ring(int n) {
        for (int i = 1; i <= n; ++i) {
            person(i, QStringLiteral("П%1").arg(i).toUtf8().constData(), 0, 100 + i);
            family(100 + i, i % n + 1, 0);
        }
    }
    // Opens the chooser for `kind` on person 1, presses the button and gives
    // the message of the exception E that stops the register.
    template <class E>
    QString stopped_by(ReportKind kind) {
        t.ui.menu_calls.clear();
        t.unit.options().persona1 = 1;
        EXPECT_TRUE(t.unit.open_chooser(kind));
        try {
            t.unit.build_chosen_report();
        } catch (const E& e) {
            return e.message();
        }
        ADD_FAILURE() << "the register was not stopped";
        return {};
    }
    // After a register that did not finish: the window at rest and the codes
    // ("прежний" in every one of the `persons` rows) as they were.
    void expect_at_rest(int persons) {
        EXPECT_EQ(t.ui.menu_calls.last(), "on");
        EXPECT_EQ(t.ui.status, t.unit.about_line());
        EXPECT_FALSE(t.unit.dm().con1.in_transaction());
        EXPECT_EQ(t.value("SELECT count(*) FROM Persons WHERE N2 = 'прежний'").toInt(), persons);
    }
};

// The save fails (a folder stands where out.rtf goes): the register's codes
// are rolled back with everything else, the window is at rest, the failure
// names the file.
TEST_F(RegisterSafety, FailedSaveRollsBackTheCodes) {
    ring(3);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    QDir(t.folder.path()).mkdir("out.rtf");
    for (ReportKind kind : {ReportKind::Ascending, ReportKind::Descending}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(stopped_by<FileError>(kind),
                  QStringLiteral("Не удалось записать файл «%1»: на месте файла папка")
                      .arg(QDir::toNativeSeparators(t.unit.report_path())));
        expect_at_rest(3);
        EXPECT_TRUE(QFileInfo(t.unit.report_path()).isDir());
    }
    EXPECT_FALSE(t.ui.messages.contains("Роспись сформирована!"));
}

// "Отмена" during any register or register's surname list: the command stops
// with the cancel message, and the database, out.rtf and the window are as
// they were before it.
TEST_F(RegisterSafety, CancelLeavesEverythingAsItWas) {
    ring(4);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    t.exec("INSERT INTO Surnames (F) VALUES ('Прежняя')");
    for (ReportKind kind : {ReportKind::Ascending, ReportKind::AscendingSurnames, ReportKind::Descending,
                            ReportKind::DescendingSurnames}) {
        SCOPED_TRACE(static_cast<int>(kind));
        t.ui.cancel_checks = 0;
        t.ui.cancel_after = 1;   // after the first person
        EXPECT_EQ(stopped_by<Cancelled>(kind), QStringLiteral("Построение отчёта отменено: ничего не сохранено."));
        EXPECT_EQ(t.ui.cancel_checks, 2);
        expect_at_rest(4);
        EXPECT_EQ(t.value("SELECT group_concat(F) FROM Surnames").toString(), QStringLiteral("Прежняя"));
        EXPECT_FALSE(QFileInfo::exists(t.unit.report_path()));
    }
}

// The codes are there once the save has succeeded.
TEST_F(RegisterSafety, SuccessfulSaveCommitsTheCodes) {
    ring(3);
    t.exec("UPDATE Persons SET N2 = 'прежний'");
    build(ReportKind::Ascending, 1);
    EXPECT_EQ(n2(1), "1");
    EXPECT_EQ(n2(2), "2-1");
    EXPECT_TRUE(QFileInfo(t.unit.report_path()).isFile());
}

// A chain longer than the depth limit: both walks stop after the last
// generation allowed, name the person they reached and finish the report as
// after a cycle (closing lines, saved, announced).
TEST_F(RegisterSafety, WalksStopAtTheGenerationLimit) {
    ring(8);
    const struct {
        ReportKind kind;
        QStringList entries;
    } cases[] = {
        {ReportKind::Ascending, {"1) 1. П1.", "2) 2-1. П2.", "3) 4-2. П3.", "4) 8-4. П4.", "5) 16-8. П5."}},
        {ReportKind::Descending, {"1. П1.", "2-1. П8.", "3-2. П7.", "4-3. П6.", "5-4. П5."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        t.ui.messages.clear();
        Registers r(t.unit);
        r.set_max_generations(5);
        build_with(r, c.kind, 1);
        QStringList expected;
        for (int g = 1; g <= 5; ++g)
            expected << QStringLiteral("    Поколение %1").arg(g) << c.entries[g - 1] + born_unknown();
        expected << "Роспись неполна: Роспись остановлена: более 5 поколений от «П5»." << plain_closing(5);
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(t.ui.messages, (QStringList{"Роспись остановлена: более 5 поколений от «П5».",
                                              "Роспись сформирована не полностью"}));
    }
    EXPECT_EQ(register_phrases::too_many_generations(Registers::kMaxGenerations, "П5"),
              "Роспись остановлена: более 10000 поколений от «П5».");
}

// The stops both walks share, over both kinds: a generation full at the size
// check ends the walk with what was written (no header removed); a person
// closing a cycle stops that line only and is named once, the rest is written.
// Either way the document says, before its closing lines, that the register is
// incomplete and why, and the final message says so too.
TEST_F(RegisterSafety, FullGenerationAndCycleOverBothKinds) {
    auto e = [](const char* text) { return QString::fromUtf8(text) + born_unknown(); };
    // The founder's younger son 105 has a son of his own.
    auto wide_descendants = [this] {
        founder_with_two_wives();
        family(13, 105, 0);
        person(110, "Сын младшего", 0, 13);
    };
    // 100's father 101 is recorded as a child of 100.
    auto ascending_cycle = [this] {
        person(100, "Петля", 0, 10);
        family(10, 101, 102);
        person(101, "Отец", 0, 20);
        person(102, "Мать", 1, 20);
        family(20, 100, 103);
        person(103, "Бабка", 1);
    };
    // 100's grandchild 102 is recorded as 100's father.
    auto descending_cycle = [this] {
        person(100, "Петля", 0, 30);
        family(10, 100, 0);
        person(101, "Сын", 0, 10);
        family(20, 101, 0);
        person(102, "Внук", 0, 20);
        family(30, 102, 0);
        t.unit.options().nado_supr = false;
    };
    const struct {
        const char* name;
        ReportKind kind;
        std::function<void()> tree;
        qint64 generation_limit;
        bool whole;               // `paragraphs` is the whole document, else its end
        QStringList paragraphs;   // before the closing lines
        int count;
        QString message;
        QString note;             // the paragraph saying why the register is incomplete
    } cases[] = {
        {"ascending, full generation", ReportKind::Ascending, [this] { three_generations(); }, 2, true,
         {"    Поколение 1", e("1) 1. Внук."), "    Поколение 2", e("2) 2-1. Отец."), e("3) 3-1. Мать."),
          "    Поколение 3", e("4) 4-2. Дед."), e("5) 5-2. Бабка.")},
         5,
         "В одном поколении около 10000 персон, это слишком много, дальнейшее формирование восходящей "
         "росписи невозможно!",
         "Роспись неполна: В одном поколении около 10000 персон, это слишком много, дальнейшее "
         "формирование восходящей росписи невозможно."},
        {"descending, full generation", ReportKind::Descending, wide_descendants, 1, false,
         {e("6-2. Внук.")},
         6,
         "В одном поколении около 10000 персон, это слишком много, дальнейшее формирование нисходящей "
         "росписи невозможно!",
         "Роспись неполна: В одном поколении около 10000 персон, это слишком много, дальнейшее "
         "формирование нисходящей росписи невозможно."},
        {"ascending, cycle", ReportKind::Ascending, ascending_cycle, Registers::kGenerationLimit, true,
         {"    Поколение 1", e("1) 1. Петля."), "    Поколение 2", e("2) 2-1. Отец."), e("3) 3-1. Мать."),
          "    Поколение 3", e("4) 5-2. Бабка."), e("5) 7-3 (5-2). Бабка.")},
         5,
         "Персона «Петля» (номер 100) записана в базе своим собственным предком: родственные связи "
         "замыкаются в круг. Эта линия росписи на ней остановлена.",
         "Роспись неполна: Персона «Петля» (номер 100) записана в базе своим собственным предком: "
         "родственные связи замыкаются в круг. Эта линия росписи на ней остановлена."},
        {"descending, cycle", ReportKind::Descending, descending_cycle, Registers::kGenerationLimit, true,
         {"    Поколение 1", e("1. Петля."), "    Поколение 2", e("2-1. Сын."), "    Поколение 3",
          e("3-2. Внук.")},
         3,
         "Персона «Петля» (номер 100) записана в базе своим собственным потомком: родственные связи "
         "замыкаются в круг. Эта линия росписи на ней остановлена.",
         "Роспись неполна: Персона «Петля» (номер 100) записана в базе своим собственным потомком: "
         "родственные связи замыкаются в круг. Эта линия росписи на ней остановлена."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.exec("DELETE FROM Persons");
        t.exec("DELETE FROM Familys");
        t.unit.options().nado_supr = true;
        t.ui.messages.clear();
        c.tree();
        Registers r(t.unit);
        r.set_generation_limit(c.generation_limit);
        build_with(r, c.kind, 100);
        EXPECT_EQ(r.stopped_by_size(), c.generation_limit != Registers::kGenerationLimit);
        QStringList expected = c.paragraphs;
        expected << c.note << plain_closing(c.count);
        const QStringList got = texts();
        if (c.whole)
            EXPECT_EQ(got, expected);
        else
            EXPECT_EQ(got.mid(got.size() - expected.size()), expected);
        EXPECT_EQ(t.ui.messages, (QStringList{c.message, "Роспись сформирована не полностью"}));
    }
}

// A ring in the wiki form: the note is a row of the table of its own, before
// the closing rows; out.rtf is written from the same document.
TEST_F(RegisterSafety, IncompleteNoteIsATableRowInTheWikiForm) {
    ring(3);
    t.unit.options().nado_wiki = true;
    const struct {
        ReportKind kind;
        const char* note;
    } cases[] = {
        {ReportKind::Ascending,
         "|Роспись неполна: Персона «П1» (номер 1) записана в базе своим собственным предком: родственные "
         "связи замыкаются в круг. Эта линия росписи на ней остановлена."},
        {ReportKind::Descending,
         "|Роспись неполна: Персона «П1» (номер 1) записана в базе своим собственным потомком: родственные "
         "связи замыкаются в круг. Эта линия росписи на ней остановлена."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        build(c.kind, 1);
        const QStringList got = texts();
        ASSERT_GE(got.size(), 7);
        EXPECT_EQ(got.mid(got.size() - 7),
                  (QStringList{"|-", QString::fromUtf8(c.note), "|-", "|Персон в родословной росписи: 3.", "|-",
                               "|<date>", "|}"}));
        EXPECT_EQ(t.folder.read("out.rtf"),
                  rtf_bytes(t.unit.document().paragraphs(), t.unit.document().title()));
    }
}

// A generated tree one generation of which outgrows the real capacity: a
// founder with 10,000 sons, each with a son of his own. The descending walk
// stops at the 9,999th son and the document says so before its closing.
TEST_F(RegisterSafety, WideTreeStoppedByTheCapacityIsMarkedIncomplete) {
    t.exec("BEGIN");
    person(1, "Основатель", 0);
    family(1, 1, 0);
    for (int i = 0; i < 10000; ++i) {
        const qint32 son = 2 + 2 * i;
        person(son, "Сын", 0, 1);
        family(son, son, 0);
        person(son + 1, "Внук", 0, son);
    }
    t.exec("COMMIT");
    t.unit.options().nado_kod = false;
    t.unit.options().nado_skvoz = false;
    t.unit.options().nado_supr = false;
    build(ReportKind::Descending, 1);
    const QString reason = "В одном поколении около 10000 персон, это слишком много, дальнейшее формирование "
                           "нисходящей росписи невозможно!";
    EXPECT_EQ(t.ui.messages, (QStringList{reason, "Роспись сформирована не полностью"}));
    const QStringList got = texts();
    QStringList tail{"Внук." + born_unknown(),
                     "Роспись неполна: В одном поколении около 10000 персон, это слишком много, дальнейшее "
                     "формирование нисходящей росписи невозможно."};
    tail << plain_closing(1 + 10000 + 9998);
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(got.mid(got.size() - tail.size()), tail);
    EXPECT_EQ(t.folder.read("out.rtf"), rtf_bytes(t.unit.document().paragraphs(), t.unit.document().title()));
}

}  // namespace
