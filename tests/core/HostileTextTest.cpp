#include "core/app/AppState.h"
#include "core/catalogue/Books.h"
#include "core/circulation/BorrowDesk.h"
#include "core/framework/EditRecord.h"
#include "core/framework/Lookups.h"
#include "core/framework/RecordActions.h"
#include "core/readers/Readers.h"
#include "support/Printers.h"
#include "support/RealInputCodes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Text a librarian may type, paste or import: each is saved as a reader's name and
// a book's title, then searched for, looked up and entered at the desk.
struct Hostile
{
    const char *why;
    QString typed;
    QString stored; // what the database keeps: control characters are dropped
};

const QList<Hostile> &hostileTexts()
{
    static const QList<Hostile> texts = {
        {"quotes", u"O'Brien\"引号\""_s, u"O'Brien\"引号\""_s},
        {"statement", u"'); drop table x;--"_s, u"'); drop table x;--"_s},
        {"backslashes", u"C:\\书\\目录\\"_s, u"C:\\书\\目录\\"_s},
        {"wildcards", u"100%_完成"_s, u"100%_完成"_s},
        {"NUL", u"前"_s + QChar(0) + u"后"_s, u"前后"_s},
        {"escape sequence", u"a\x01\x1b[31mb"_s, u"a[31mb"_s},
        {"invalid UTF-8", QString::fromUtf8("\xff\xfe坏\xc3"), QString::fromUtf8("\xff\xfe坏\xc3")},
        {"direction marks", u"\u202Eabc\u200F书"_s, u"\u202Eabc\u200F书"_s},
        {"emoji", u"📚读书😀"_s, u"📚读书😀"_s},
        {"Ext-B", u"𠀀𠀁𪚥史"_s, u"𠀀𠀁𪚥史"_s},
        {"GBK beyond GB2312", u"镕喆堃"_s, u"镕喆堃"_s},
        {"combining mark", u"Café\u0301"_s, u"Café\u0301"_s},
    };
    return texts;
}

class HostileTextTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app.BusinessDate = QDate(2024, 3, 5);
        db().exec(u"insert into ReaderType (Code, CeQty, LimitDay, IsLimit, RenewTime) values ('学生', 5, 30, ?, 1)"_s,
                  {false});
        // Would match "100%_完成" if % and _ were taken as wildcards.
        ASSERT_TRUE(saveReader(u"D1"_s, u"100X完成"_s));
        ASSERT_TRUE(saveBook(u"D1"_s, u"100X完成"_s));
    }

    bool saveReader(const QString &code, const QString &name)
    {
        EditRecord record(db(), u"ReaderInfo"_s);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, code);
        record.setValue(u"Name"_s, name);
        record.setValue(u"SortCode"_s, u"学生"_s);
        return RecordActions::SaveRecord(
            db(), prompt, record, [&] { return Readers::CheckData(db(), prompt, record) == Readers::Refusal::None; },
            [&] { Readers::BeforeSave(db(), record); });
    }
    bool saveBook(const QString &code, const QString &title)
    {
        EditRecord record(db(), u"BookInfo"_s);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, code);
        record.setValue(u"Name"_s, title);
        return RecordActions::SaveRecord(
            db(), prompt, record, [] { return true; }, [] {});
    }
    QStringList readersFound(const QString &text)
    {
        const ListQuery q = Readers::list(Readers::quickSearch(text));
        return codes(db().query(q.select + u" order by Code"_s, q.params));
    }
    QStringList booksFound(const QString &text)
    {
        const ListQuery q =
            Books::list(BookTable::Catalogue, Books::quickSearch(db().engine(), BookTable::Catalogue, text, {}));
        return codes(db().query(q.select + u" order by Code"_s, q.params));
    }
    static QStringList codes(ResultSet rs)
    {
        QStringList out;
        for (; !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }

    test::RealInputCodes inputCodes;
    test::ScriptedPrompt prompt;
    AppState app;
};

TEST_F(HostileTextTest, IsStoredFoundAndLookedUpAsTyped)
{
    int i = 0;
    for (const Hostile &text : hostileTexts()) {
        SCOPED_TRACE(text.why);
        const QString code = u"H"_s + QString::number(++i);
        ASSERT_TRUE(saveReader(code, text.typed)) << prompt.texts().join(u'|').toStdString();
        ASSERT_TRUE(saveBook(code, text.typed)) << prompt.texts().join(u'|').toStdString();
        EXPECT_EQ(db().scalar(u"select Name from ReaderInfo where Code = ?"_s, {code}).toString(), text.stored);
        EXPECT_EQ(db().scalar(u"select Name from BookInfo where Code = ?"_s, {code}).toString(), text.stored);

        EXPECT_EQ(readersFound(text.typed), QStringList{code});
        EXPECT_EQ(booksFound(text.typed), QStringList{code});
        Lookup readers(db(), Lookups::reader());
        EXPECT_EQ(codes(readers.narrow(1, text.typed)), QStringList{code});
        Lookup books(db(), Lookups::book(db().engine()));
        EXPECT_TRUE(codes(books.narrow(0, text.typed)).isEmpty());
        EXPECT_EQ(codes(books.narrow(1, text.typed)), QStringList{code});

        // At the desk the text is an unknown number: refused, nothing written.
        BorrowDesk desk(db(), prompt, app);
        EXPECT_FALSE(desk.LoadReader(text.typed));
        ASSERT_TRUE(desk.LoadReader(code));
        EXPECT_FALSE(desk.AddDetail(text.typed));
        EXPECT_TRUE(desk.rows().isEmpty());
        prompt.shown.clear();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from BorrowInfo"_s).toInt(), 0);
}

TEST_F(HostileTextTest, TenThousandCharactersAreRefusedByName)
{
    const QString tooLong(10240, u'长');
    EXPECT_FALSE(saveReader(u"L1"_s, tooLong));
    EXPECT_FALSE(saveBook(u"L1"_s, tooLong));
    ASSERT_EQ(prompt.texts().size(), 2);
    EXPECT_TRUE(prompt.texts().at(0).startsWith(u"存盘失败！\n"_s)) << prompt.texts().at(0).toStdString();
    EXPECT_TRUE(prompt.texts().at(0).contains(u"最多20个字"_s)) << prompt.texts().at(0).toStdString();
    EXPECT_TRUE(prompt.texts().at(1).contains(u"最多100个字"_s)) << prompt.texts().at(1).toStdString();
    EXPECT_EQ(db().scalar(u"select count(*) from ReaderInfo where Code = 'L1'"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"select count(*) from BookInfo where Code = 'L1'"_s).toInt(), 0);
    // Searching for it is no harm.
    EXPECT_TRUE(readersFound(tooLong).isEmpty());
    EXPECT_TRUE(booksFound(tooLong).isEmpty());
}

} // namespace
