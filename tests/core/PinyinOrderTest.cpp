#include "core/db/PinyinOrder.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Digits, then Latin letters (case aside, numbers by value), then Chinese by pinyin;
// ABC and abc are equal, in the order of their codes.
const QStringList kInOrder{u"9"_s,  u"10"_s,   u"A9"_s,   u"A10"_s,  u"ABC"_s,    u"abc"_s,
                           u"Zeta"_s, u"阿"_s,  u"测试图书一"_s, u"二年级"_s, u"何"_s,      u"刘"_s,
                           u"三年级"_s, u"吴"_s, u"亚洲文学研究"_s, u"一年级"_s, u"张三"_s};

class PinyinOrderTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Stored in reverse, so that no order of insertion passes for the sort.
        for (qsizetype i = kInOrder.size() - 1; i >= 0; --i)
            db().exec(u"insert into ReaderInfo (Code, Name) values (?, ?)"_s, {u"R%1"_s.arg(i), kInOrder.at(i)});
    }

    QStringList names(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        for (ResultSet rs = db().query(sql, params); !rs.eof(); rs.next())
            out << rs.text(u"Name");
        return out;
    }
};

TEST_F(PinyinOrderTest, theEngineAndMemorySortTextAlike)
{
    EXPECT_EQ(names(u"select Name from ReaderInfo order by "_s + PinyinOrder::collated(u"Name"_s) + u", Code"_s),
              kInOrder);
    // Equal text (ABC, abc) keeps the order it came in.
    ResultSet inMemory = db().query(u"select Name from ReaderInfo order by Code"_s);
    inMemory.sort(u"Name"_s);
    QStringList sorted;
    for (; !inMemory.eof(); inMemory.next())
        sorted << inMemory.text(u"Name");
    EXPECT_EQ(sorted, kInOrder);
    // Comparisons in the same order: what paging by key relies on.
    EXPECT_EQ(names(u"select Name from ReaderInfo where "_s + PinyinOrder::collated(u"Name"_s) +
                        u" < ? order by "_s + PinyinOrder::collated(u"Name"_s),
                    {u"何"_s}),
              kInOrder.mid(0, kInOrder.indexOf(u"何"_s)));
}

} // namespace
