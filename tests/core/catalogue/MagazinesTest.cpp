/*
 * Tests the magazine catalogue rules against a test database: call numbers within a class, copying
 * fields from an earlier issue by ISSN, search conditions, the default order year, and the save
 * and delete checks. The fixture seeds the class tree G and G2. addCopy inserts copies directly
 * with defaults. found runs Magazines::list under a condition and returns codes in the list's
 * order. save drives RecordActions::SaveRecord with Magazines' check and before-save steps. The
 * scripted prompt records every message shown, so refusals are checked by their text.
 */
#include "core/catalogue/Magazines.h"
#include "core/db/ResultSet.h"
#include "core/framework/EditRecord.h"
#include "core/framework/RecordActions.h"
#include "support/Printers.h"
#include "support/RealInputCodes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class MagazinesTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Classes G and G2 exist so the save tests can use them, while a SortCode not in Type is
        // refused.
        db().exec(u"insert into Type (sKey, ParentKey, SortCode) values ('G', '', 'G'), ('G2', 'G', 'G2')"_s);
    }

    // SortCode is the part of scode before the first slash (G2/5 gives G2); more supplies Name,
    // BookIsbn, Orderyear, PeriodNo and IsNew in that order, defaulting to a fixed title, no ISSN,
    // year 2024, period 1 and not new.
    void addCopy(const QString &code, const QString &scode, const QVariantList &more = {})
    {
        db().exec(u"insert into MagzInfo (Code, Name, SortCode, Scode, BookIsbn, Orderyear, PeriodNo, IsNew)"
                  " values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  QVariantList{code, more.value(0, u"读者"_s), scode.section(u'/', 0, 0), scode, more.value(1),
                               more.value(2, u"2024"_s), more.value(3, u"1"_s), more.value(4, false)});
    }
    // Appends the listing's own order clause to its select, so codes come back in the order the
    // list shows them.
    QStringList found(const SqlCondition &condition)
    {
        const ListQuery q = Magazines::list(condition);
        QStringList out;
        for (ResultSet rs = db().query(q.select + u" order by "_s + q.order, q.params); !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }
    // Passes a check that accepts only when CheckData returns Refusal::None, and BeforeSave as the
    // before-save step; returns what SaveRecord returns.
    bool save(EditRecord &record)
    {
        return RecordActions::SaveRecord(
            db(), prompt, record,
            [&] { return Magazines::CheckData(db(), prompt, record) == CatalogueRules::Refusal::None; },
            [&] { Magazines::BeforeSave(db(), record); });
    }

    test::RealInputCodes inputCodes;
    // Messages collect in shown, and texts() gives them for comparison, so tests clear shown
    // before each check.
    test::ScriptedPrompt prompt;
};

TEST_F(MagazinesTest, ANewCopyIsNumberedFromTheCallNumbersOfItsClass)
{
    // A class with no copies starts at 1.
    EXPECT_EQ(Magazines::nextSortNum(db(), u"G2"_s), u"1"_s);
    addCopy(u"M1"_s, u"G2/1"_s);
    addCopy(u"M2"_s, u"G2/5"_s);
    addCopy(u"M3"_s, u"G2/12"_s);
    addCopy(u"M4"_s, u"G21/40"_s);  // another class that begins the same
    addCopy(u"M5"_s, u"G2/增刊"_s); // not a whole number: passed over
    EditRecord record(db(), u"MagzInfo"_s);
    record.append(u"Code"_s);
    record.setValue(u"SortCode"_s, u"G2"_s);
    // The G2/ suffixes 1, 5 and 12 are compared as numbers, so the highest is 12; G21/40 belongs
    // to another class and the non-numeric suffix is passed over, giving 13.
    Magazines::numberCopy(db(), record);
    EXPECT_EQ(record.text(u"SortNum"_s), u"13"_s);
    EXPECT_EQ(record.text(u"Scode"_s), u"G2/13"_s);
}

TEST_F(MagazinesTest, TheIssnStepCopiesTheFirstIssueWithThatIssn)
{
    addCopy(u"M1"_s, u"G2/3"_s, {u"读者"_s, u"1000-1234"_s, u"2023"_s, u"12"_s});
    addCopy(u"M2"_s, u"G2/4"_s, {u"读者文摘"_s, u"1000-1234"_s, u"2024"_s, u"1"_s});
    db().exec(u"update MagzInfo set Pubfreq = '半月刊', BookPrice = 6.5, PubNo = 'CN62-1118/Z' where Code = 'M1'"_s);
    // The checks below sample some of the 27 fields that copyFields lists.
    ASSERT_EQ(Magazines::copyFields().size(), 27);

    EditRecord record(db(), u"MagzInfo"_s);
    ASSERT_TRUE(record.load(u"Code"_s, u"M2"_s));
    record.setValue(u"Code"_s, u"M9"_s);
    // An unknown ISSN returns false and leaves the loaded fields as they were.
    EXPECT_FALSE(Magazines::copyByIssn(db(), u"9999-0000"_s, record));
    EXPECT_EQ(record.text(u"Name"_s), u"读者文摘"_s);
    // The ISSN is trimmed, and the earlier issue M1 is the one copied: title, year, period,
    // frequency, price, publication number and call number all come from it.
    ASSERT_TRUE(Magazines::copyByIssn(db(), u" 1000-1234 "_s, record));
    EXPECT_EQ(record.text(u"Name"_s), u"读者"_s); // an existing issue's fields are overwritten
    EXPECT_EQ(record.text(u"Orderyear"_s), u"2023"_s);
    EXPECT_EQ(record.text(u"PeriodNo"_s), u"12"_s);
    EXPECT_EQ(record.text(u"Pubfreq"_s), u"半月刊"_s);
    EXPECT_EQ(record.text(u"PubNo"_s), u"CN62-1118/Z"_s);
    EXPECT_EQ(record.text(u"Scode"_s), u"G2/3"_s);
    EXPECT_DOUBLE_EQ(record.value(u"BookPrice"_s).toDouble(), 6.5);
    EXPECT_EQ(record.text(u"Code"_s), u"M9"_s); // never the number
}

TEST_F(MagazinesTest, TheSearchDialogChoosesCurrentOrBackIssues)
{
    addCopy(u"M1"_s, u"G2/1"_s, {u"读者"_s, {}, u"2024"_s, u"1"_s, true});
    addCopy(u"M2"_s, u"G2/2"_s, {u"读者"_s, {}, u"2024"_s, u"2"_s, false});
    addCopy(u"M3"_s, u"G2/3"_s, {u"读者"_s, {}, u"2023"_s, u"2"_s, false});
    db().exec(u"update MagzInfo set IsOut = '外借' where Code = 'M3'"_s);

    Magazines::SearchInput backOf2024;
    backOf2024.year = u"2024"_s;
    backOf2024.currentIssues = false;
    // Back issues of 2024 leave out M1, which is new, and M3, which is from 2023.
    EXPECT_EQ(found(Magazines::searchCondition(backOf2024)), QStringList{u"M2"_s});
    Magazines::SearchInput current;
    // The default input selects current issues, here only M1, the copy with IsNew set.
    EXPECT_EQ(found(Magazines::searchCondition(current)), QStringList{u"M1"_s});
    Magazines::SearchInput lentBack;
    lentBack.currentIssues = false;
    lentBack.state = u"外借"_s;
    lentBack.periodNo = u"2"_s;
    // A lent back issue of period 2 is only M3, since M2 has no loan state.
    EXPECT_EQ(found(Magazines::searchCondition(lentBack)), QStringList{u"M3"_s});

    // Text with a slash matches the call number; a lowercase m still finds the codes M1 to M3, and
    // empty text matches every copy.
    EXPECT_EQ(found(Magazines::quickSearch(db().engine(), u"G2/2"_s)), QStringList{u"M2"_s});
    EXPECT_EQ(found(Magazines::quickSearch(db().engine(), u"m"_s)), (QStringList{u"M1"_s, u"M2"_s, u"M3"_s}));
    EXPECT_EQ(found(Magazines::quickSearch(db().engine(), QString())), (QStringList{u"M1"_s, u"M2"_s, u"M3"_s}));
    // The class box counts only while the number/title box is empty.
    addCopy(u"M4"_s, u"G21/1"_s);
    // With the text box empty, class G21 selects only M4; with text given, the class is ignored
    // and M1 is found although its class is G2.
    EXPECT_EQ(found(Magazines::quickSearch(db().engine(), QString(), u"G21"_s)), QStringList{u"M4"_s});
    EXPECT_EQ(found(Magazines::quickSearch(db().engine(), u"M1"_s, u"G21"_s)), QStringList{u"M1"_s});
}

TEST_F(MagazinesTest, ANewCopyIsSubscribedInTheBusinessDatesYear)
{
    const QDate businessDate(2019, 12, 31); // the clock shows another year
    EditRecord added(db(), u"MagzInfo"_s);
    added.append(u"Code"_s);
    // An added record with an empty Orderyear takes the year of the date passed, not of the clock.
    Magazines::startYear(added, businessDate);
    EXPECT_EQ(added.text(u"Orderyear"_s), u"2019"_s);
    added.setValue(u"Orderyear"_s, u"2020"_s);
    Magazines::startYear(added, businessDate);
    EXPECT_EQ(added.text(u"Orderyear"_s), u"2020"_s) << "a year already given stays";

    addCopy(u"M1"_s, u"G2/1"_s, {u"读者"_s, {}, QString()});
    EditRecord stored(db(), u"MagzInfo"_s);
    ASSERT_TRUE(stored.load(u"Code"_s, u"M1"_s));
    // A loaded record is left as it is, even with an empty year.
    Magazines::startYear(stored, businessDate);
    EXPECT_EQ(stored.text(u"Orderyear"_s), QString()) << "a stored copy keeps what it has";
}

TEST_F(MagazinesTest, SavingChecksNumberNameAndClassAndWritesAlongside)
{
    addCopy(u"M1"_s, u"G2/1"_s);
    db().exec(u"insert into Magzorder (Code, Name, BookIsbn, BeBuy) values ('O1', '读者', '1000-1234', 0),"
              " ('O2', '其他', '2000-0000', 0)"_s);
    // Each refused save must show exactly one message, the one listed.
    const struct
    {
        const char *why;
        QString code;
        QString name;
        QString sortCode;
        QString message;
    } refused[] = {
        {"no title", u"M2"_s, QString(), u"G2"_s, u"期刊编号、名称和分类号必须填写！"_s},
        {"number taken", u"M1"_s, u"读者"_s, u"G2"_s, u"该图书已有重码！请重新录入"_s},
        {"unknown class", u"M2"_s, u"读者"_s, u"无此类"_s, u"无此类别!"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.why);
        prompt.shown.clear();
        EditRecord record(db(), u"MagzInfo"_s);
        record.append(u"Code"_s);
        record.setValue(u"Code"_s, c.code);
        record.setValue(u"Name"_s, c.name);
        record.setValue(u"SortCode"_s, c.sortCode);
        EXPECT_FALSE(save(record));
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
    }

    EditRecord added(db(), u"MagzInfo"_s);
    added.append(u"Code"_s);
    added.setValue(u"Code"_s, u"M2"_s);
    added.setValue(u"Name"_s, u"读者"_s);
    added.setValue(u"SortCode"_s, u"G2"_s);
    added.setValue(u"IsNew"_s, true);
    // Saving a new copy marks the order row with the same name (O1) as bought and leaves O2; it
    // also fills Py from the title and starts Times at 0.
    ASSERT_TRUE(save(added));
    EXPECT_EQ(db().scalar(u"select BeBuy from Magzorder where Code = 'O1'"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select BeBuy from Magzorder where Code = 'O2'"_s).toInt(), 0);
    const ResultSet stored = db().query(u"select Py, Times, IsNew from MagzInfo where Code = 'M2'"_s);
    EXPECT_EQ(stored.text(u"Py"), u"dz"_s);
    EXPECT_EQ(stored.integer(u"Times"), 0);
    EXPECT_TRUE(stored.boolean(u"IsNew"));

    // A new number takes the copy's magazine loans along, and nothing of the books'.
    db().exec(u"insert into BorrowInfo1 (Code, Rcode, State) values ('M2', 'R1', '未还')"_s);
    db().exec(u"insert into BorrowInfo (Code, Rcode, State) values ('M2', 'R1', '未还')"_s);
    EditRecord changed(db(), u"MagzInfo"_s);
    ASSERT_TRUE(changed.load(u"Code"_s, u"M2"_s));
    changed.setValue(u"Code"_s, u"M20"_s);
    changed.setValue(u"SortCode"_s, u"G"_s);
    ASSERT_TRUE(save(changed));
    // Changing the code rewrites the BorrowInfo1 loan to the new code and class, while the row
    // with the old code in BorrowInfo is left.
    EXPECT_EQ(db().scalar(u"select count(*) from BorrowInfo1 where Code = 'M20' and SortCode = 'G'"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from BorrowInfo where Code = 'M2'"_s).toInt(), 1);

    prompt.shown.clear();
    // M20 has an unreturned loan in BorrowInfo1, so deletion is refused with one message; M1 has
    // none and may be deleted.
    EXPECT_FALSE(Magazines::CheckDelete(db(), prompt, u"M20"_s));
    EXPECT_EQ(prompt.texts(), QStringList{u"该书籍正在外借,不能删除!"_s});
    EXPECT_TRUE(Magazines::CheckDelete(db(), prompt, u"M1"_s));
}

} // namespace
