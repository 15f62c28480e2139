#include "store/database.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// Texts and integers bound without a QVariant read back as they were bound:
// an empty text stays an empty text (not NULL), letters beyond ASCII and
// beyond the Basic Multilingual Plane keep their UTF-8 form.
TEST(StatementBind, TextsAndIntegersWithoutQVariant) {
    TempFolder folder;
    Database db;
    db.create_new(folder.file(QStringLiteral("Gedcom.mdb")));
    const QString texts[] = {QString(), QStringLiteral(""), QString::fromUtf8("Ёжиков Пётр"),
                             QString::fromUtf8("a\xF0\x9F\x98\x80z")};
    auto insert = db.prepare(QStringLiteral("INSERT INTO Persons (N, FIO) VALUES (?, ?)"));
    qint64 n = 2147483648LL;
    for (const QString& text : texts) {
        insert->bind_int64(1, n++);
        insert->bind_text(2, text);
        insert->run();
        insert->reset();
    }
    auto read = db.prepare(QStringLiteral("SELECT N, FIO, typeof(FIO), length(CAST(FIO AS BLOB)) FROM Persons ORDER BY N"));
    n = 2147483648LL;
    for (const QString& text : texts) {
        ASSERT_TRUE(read->step());
        EXPECT_EQ(read->column_int64(0), n++);
        EXPECT_EQ(read->column(1).toString(), text);
        EXPECT_EQ(read->column(2).toString(), QStringLiteral("text"));
        EXPECT_EQ(read->column(3).toLongLong(), text.toUtf8().size());
    }
    EXPECT_FALSE(read->step());
}
