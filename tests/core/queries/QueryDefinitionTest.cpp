/*
 * Checks each query definition against a small database of readers, items and loans, once with the
 * book tables and once with the magazine tables of a Collection. SetUp fills the tables that the
 * parameter names. Each test then builds a QueryInput, looks up the definition for a Kind and that
 * collection, and runs either its list statement through PagedResult or its ranking through
 * RankingTable, PagedResult and NumberedRows. Results are compared as id lists or as
 * rank:code:count strings, so both the filter and the row order are checked. The last tests cover
 * captions, a CSV and XLSX round trip, and the uniqueness of names and form names.
 */
#include "core/queries/QueryDefinition.h"
#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/framework/CellText.h"
#include "core/framework/CsvExport.h"
#include "core/framework/PagedResult.h"
#include "core/framework/XlsxExport.h"
#include "core/import/SourceFile.h"
#include "core/queries/NumberedRows.h"
#include "core/queries/QueryRows.h"
#include "core/queries/RankingTable.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

using Kind = QueryDefinition::Kind;

// A month of loans over four readers and five copies, in the collection's tables:
//   id  copy reader state borrowed   due/returned fine paid  operator
//   1   B1   R1     未还  2024-03-01 2024-03-31   -    -     图书员
//   2   B2   R2     已还  2024-03-31 2024-04-05   2.5  no    图书员
//   3   B3   R1     已还  2024-02-29 2024-03-10   0    no    图书员
//   4   B4   R2     预约  2024-03-15 -            -    -     图书员
//   5   B12  R2     已还  2024-03-01 2024-03-20   1    yes   Admin
//   6   B4   R1     未还  2024-03-10 2024-04-01   -    -     图书员
//   7   B1   R3     已还  2024-02-01 2024-03-05   3    null  图书员
class QueryDefinitionTest : public test::DatabaseTest, public ::testing::WithParamInterface<const Collection *>
{
protected:
    // GetParam is one of the two Collection objects given at instantiation, and its table and
    // column names steer every insert and lookup below.
    const Collection &collection() const { return *GetParam(); }

    // Matches the collection by address, so books and magazines each get their own definition of
    // the same kind.
    const QueryDefinition &definition(Kind kind) const
    {
        for (const QueryDefinition &d : QueryDefinition::all()) {
            if (d.kind == kind && d.collection == &collection())
                return d;
        }
        // Throwing here fails the test that asked, when no definition pairs that kind with the
        // current collection.
        throw std::logic_error("no such query");
    }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base skips the test, the tables are left unfilled.
        if (IsSkipped())
            return;
        const Collection &c = collection();
        // The held and overdue counts go into the columns that the collection names: R1 holds 2
        // with 2 overdue, R3 holds 1, and R2 and R4 hold none. The reader ranking reads these
        // counts.
        db().exec(u"insert into ReaderInfo (Code, Name, Department, "_s + c.heldCount + u", "_s + c.overdue +
                  u") values ('R1', '张三', '一年级1班', 2, 2), ('R2', '李四', '一年级', 0, 0),"
                  " ('R3', '王五', '二年级', 1, 0), ('R4', '赵六', '二年级', 0, 0)"_s);
        // Only B1 and B2 are registered on 2024-03-01, which the daily intake test reads. B12 also
        // contains a 2, which the item box case relies on.
        db().exec(u"insert into "_s + c.items +
                  u" (Code, Name, RegDate) values ('B1', '红楼梦', '2024-03-01'), ('B2', '水浒传', '2024-03-01'),"
                  " ('B3', '西游记', '2024-03-02'), ('B4', '三国演义', null), ('B12', '聊斋志异', null)"_s);
        // The calls keep the order of the table above, so the ids in the expectations count these
        // calls from 1 to 7.
        loan(u"B1"_s, u"R1"_s, u"未还"_s, {2024, 3, 1}, {2024, 3, 31}, {}, {});
        loan(u"B2"_s, u"R2"_s, u"已还"_s, {2024, 3, 31}, {2024, 4, 5}, 2.5, false);
        loan(u"B3"_s, u"R1"_s, u"已还"_s, {2024, 2, 29}, {2024, 3, 10}, 0.0, false);
        loan(u"B4"_s, u"R2"_s, u"预约"_s, {2024, 3, 15}, {}, {}, {});
        loan(u"B12"_s, u"R2"_s, u"已还"_s, {2024, 3, 1}, {2024, 3, 20}, 1.0, true, u"Admin"_s);
        loan(u"B4"_s, u"R1"_s, u"未还"_s, {2024, 3, 10}, {2024, 4, 1}, {}, {});
        loan(u"B1"_s, u"R3"_s, u"已还"_s, {2024, 2, 1}, {2024, 3, 5}, 3.0, {});
    }

    void loan(const QString &copy, const QString &reader, const QString &state, const QDate &borrowed,
              const QDate &returned, const QVariant &fine, const QVariant &paid,
              const QString &operatorName = u"图书员"_s)
    {
        // The values are bound as parameters. A return date that is not valid goes in as an empty
        // QVariant, and {} for fine or paid leaves that column unset, shown as - in the table.
        db().exec(u"insert into "_s + collection().loans +
                      u" (Code, Rcode, State, BorrowDate, ReturnDate, ExceedFund, IsPay, Operator)"
                      " values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {copy, reader, state, borrowed, returned.isValid() ? QVariant(returned) : QVariant(), fine, paid,
                   operatorName});
    }

    static QueryInput march()
    {
        // Only the period is set and every other box keeps its default, so the list queries apply
        // just all of March.
        QueryInput input;
        input.from = {2024, 3, 1};
        input.to = {2024, 3, 31};
        return input;
    }

    // The ids of a loan list, or a field of each row, in the order the query gives.
    QStringList listed(Kind kind, const QueryInput &input, const QString &field = u"Id"_s)
    {
        // statement gives the select, its parameters, its order and its row key, and PagedResult
        // takes all four to fetch the rows in order.
        const ListQuery q = definition(kind).statement(input);
        PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
        QStringList out;
        // Values are read in the order PagedResult yields them, so a wrong order fails the
        // comparison even when the set of rows is right.
        for (qsizetype r = 0; r < rows.count(); ++r)
            out << rows.value(r, field).toString();
        return out;
    }

    // A ranking as the window shows it: "rank:code:loans in the period".
    QStringList ranked(Kind kind, const QueryInput &input)
    {
        // The ranking is first built into a table, and rows() then gives a list query that is read
        // like any other.
        const RankingTable table(db(), definition(kind).ranking(input));
        const ListQuery q = table.rows();
        PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
        // NumberedRows puts the rank in column 0 and shifts every field of rows one place right,
        // which is why the indexes below add 1.
        const NumberedRows numbered(rows);
        const int code = rows.fieldIndex(u"Code"_s) + 1;
        const int count = rows.fieldIndex(u"BorrowQty"_s) + 1;
        QStringList out;
        for (qsizetype r = 0; r < numbered.count(); ++r) {
            // A reader or item without loans in the period has a null count, which shows as an
            // empty part rather than 0, as in 2:R3:.
            const QVariant loans = numbered.value(r, count);
            out << numbered.value(r, 0).toString() + u':' + numbered.value(r, code).toString() + u':' +
                       (loans.isNull() ? QString() : loans.toString());
        }
        return out;
    }
};

TEST_P(QueryDefinitionTest, LoanListsFollowTheirConditions)
{
    // Each case gives what to report on failure, the kind, an optional change to the March input,
    // and the ids expected in order.
    struct Case
    {
        const char *what;
        Kind kind;
        std::function<void(QueryInput &)> set;
        QStringList ids;
    };
    // With only March set, loans 3 and 7 drop out because they were lent in February. The rest
    // come by borrow date: 1 and 5 on 03-01, 6 on 03-10, 4 on 03-15, 2 on 03-31. The department
    // case keeps only R2's loans, because R1's 一年级1班 merely starts with 一年级. 有预约 gives loans 6 and
    // 4, both of B4, which loan 4 reserves.
    const QList<Case> cases{
        {"every loan of the period, whatever its state, first and last day included",
         Kind::Loans,
         {},
         {u"1"_s, u"5"_s, u"6"_s, u"4"_s, u"2"_s}},
        {"the item box matches anywhere in the code",
         Kind::Loans,
         [](QueryInput &i) { i.item = u"2"_s; },
         {u"5"_s, u"2"_s}},
        {"the reader box matches anywhere", Kind::Loans, [](QueryInput &i) { i.reader = u"1"_s; }, {u"1"_s, u"6"_s}},
        {"the department is matched whole",
         Kind::Loans,
         [](QueryInput &i) { i.department = u"一年级"_s; },
         {u"5"_s, u"4"_s, u"2"_s}},
        {"未还 only", Kind::Loans, [](QueryInput &i) { i.state = QueryInput::LoanState::Out; }, {u"1"_s, u"6"_s}},
        {"已还 only", Kind::Loans, [](QueryInput &i) { i.state = QueryInput::LoanState::Returned; }, {u"5"_s, u"2"_s}},
        {"有预约: copies reserved now", Kind::Loans, [](QueryInput &i) { i.narrowed = true; }, {u"6"_s, u"4"_s}},
        {"a quote is searched for, not a broken statement",
         Kind::Loans,
         [](QueryInput &i) { i.item = u"B1' or '1'='1"_s; },
         {}},
        {"returns of the period only", Kind::Returns, {}, {u"7"_s, u"3"_s, u"5"_s}},
        {"未交罚款: unpaid fines that are not zero", Kind::Returns, [](QueryInput &i) { i.narrowed = true; }, {u"7"_s}},
        {"returns of a department", Kind::Returns, [](QueryInput &i) { i.department = u"二年级"_s; }, {u"7"_s}},
        {"an operator's loans", Kind::ByOperator, [](QueryInput &i) { i.operatorName = u"Adm"_s; }, {u"5"_s}},
        {"an operator's loans of an item",
         Kind::ByOperator,
         [](QueryInput &i) {
             // 图书 matches 图书员 in part, so Admin's loan 5 is gone. The item B4 then leaves loan 6
             // (03-10) and loan 4 (03-15).
             i.operatorName = u"图书"_s;
             i.item = u"B4"_s;
         },
         {u"6"_s, u"4"_s}},
        {"overdue: due on the date is not overdue",
         Kind::Overdue,
         [](QueryInput &i) {
             // Loan 1 is due on 03-31 and loan 6 on 04-01, so on 03-31 nothing is past due yet.
             i.date = {2024, 3, 31};
         },
         {}},
        {"due on the date",
         Kind::Overdue,
         [](QueryInput &i) {
             i.date = {2024, 3, 31};
             // dueOnDate selects loans due exactly on the date, which gives loan 1 only.
             i.dueOnDate = true;
         },
         {u"1"_s}},
        {"overdue the day after",
         Kind::Overdue,
         [](QueryInput &i) {
             // On 04-02 the open loans 1 and 6 are both past due. Loan 4 is a reservation with no
             // due date and stays out.
             i.date = {2024, 4, 2};
         },
         {u"1"_s, u"6"_s}},
        {"overdue in a department",
         Kind::Overdue,
         [](QueryInput &i) {
             i.date = {2024, 4, 2};
             // Both overdue loans are R1's, and R1's department 一年级1班 is not a whole match for
             // 一年级, so nothing is left.
             i.department = u"一年级"_s;
         },
         {}},
        {"the day's loans, reservations too",
         Kind::DailyLoans,
         [](QueryInput &i) {
             // Only loan 4 was lent on 03-15, and its state 预约 does not keep it out.
             i.date = {2024, 3, 15};
         },
         {u"4"_s}},
        {"the day's returns",
         Kind::DailyReturns,
         [](QueryInput &i) {
             // Of the returned loans, only loan 5 has 03-20 as its return date.
             i.date = {2024, 3, 20};
         },
         {u"5"_s}},
        {"an open loan due that day is no return",
         Kind::DailyReturns,
         [](QueryInput &i) {
             // Loan 1 has 03-31 in its return-date column but is still 未还, so the empty result
             // shows that the state is taken into account.
             i.date = {2024, 3, 31};
         },
         {}},
    };
    for (const Case &c : cases) {
        QueryInput input = march();
        // A case without a change leaves set empty, and calling an empty std::function would throw
        // std::bad_function_call.
        if (c.set)
            c.set(input);
        // EXPECT rather than ASSERT lets every case run, and each failing case reports its own
        // description.
        EXPECT_EQ(listed(c.kind, input), c.ids) << c.what;
    }
}

TEST_P(QueryDefinitionTest, LoanRowsCarryTheItemAndTheReader)
{
    QueryInput input = march();
    // Only loan 5 of March is of B12, so exactly one row comes back.
    input.item = u"B12"_s;
    const ListQuery q = definition(Kind::Loans).statement(input);
    PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, u"BName"_s).toString(), u"聊斋志异"_s);
    EXPECT_EQ(rows.value(0, u"RName"_s).toString(), u"李四"_s);
    EXPECT_EQ(rows.value(0, u"Department"_s).toString(), u"一年级"_s);
    // Each column that the collection's loan list shows must be in the result, and fieldIndex is
    // negative for a field that is not there.
    for (const QString &column : collection().loanListColumns)
        EXPECT_GE(rows.fieldIndex(column), 0) << qPrintable(column);
}

TEST_P(QueryDefinitionTest, DailyIntakeAndDiscardsReadTheirDay)
{
    QueryInput input;
    input.date = {2024, 3, 1};
    // B3 is registered on 03-02 and B4 and B12 have no date, so only B1 and B2 belong to the day.
    EXPECT_EQ(listed(Kind::DailyIntake, input, u"Code"_s), (QStringList{u"B1"_s, u"B2"_s}));
    // The second reject is dated 03-02 with an empty reader, so only B3 belongs to the day, and
    // its RCode R1 joins to 张三.
    db().exec(
        u"insert into "_s + collection().rejects +
        u" (Code, RCode, RejectDate, Finesum) values ('B3', 'R1', '2024-03-01', 20), ('B2', '', '2024-03-02', 0)"_s);
    EXPECT_EQ(listed(Kind::DailyDiscards, input, u"Code"_s), (QStringList{u"B3"_s}));
    EXPECT_EQ(listed(Kind::DailyDiscards, input, u"RName"_s), (QStringList{u"张三"_s}));
}

TEST_P(QueryDefinitionTest, ReaderRankingCountsThePeriodAndKeepsItsOrder)
{
    // In March R1 has loans 1 and 6, R2 has 2, 4 and 5, and R3 and R4 have none. The held counts
    // from SetUp are 2, 1, 0 and 0.
    QueryInput input = march();
    // Every reader, those without loans in the period too, by items held now.
    EXPECT_EQ(ranked(Kind::ReaderRanking, input), (QStringList{u"1:R1:2"_s, u"2:R3:"_s, u"3:R2:3"_s, u"4:R4:"_s}));
    // A minimum of one loan drops R3 and R4, and the ranks are numbered again from 1, so R2 moves
    // from 3 to 2.
    input.minLoans = 1;
    EXPECT_EQ(ranked(Kind::ReaderRanking, input), (QStringList{u"1:R1:2"_s, u"2:R2:3"_s}));
    // minLoans goes back to 0 so that only the overdue minimum applies, and R1 is the only reader
    // whose overdue count (2) is not zero.
    input.minLoans = 0;
    input.minOverdue = 1;
    EXPECT_EQ(ranked(Kind::ReaderRanking, input), (QStringList{u"1:R1:2"_s}));
}

TEST_P(QueryDefinitionTest, ItemRankingPutsTheMostLentFirst)
{
    QueryInput input = march();
    // B4 is lent twice (loans 4 and 6) and B1, B12 and B2 once each. The tie appears in text order
    // of the code, so B12 comes before B2.
    input.minLoans = 1;
    // Loans on the first and on the last day of the period count; B3 was lent the day before.
    EXPECT_EQ(ranked(Kind::ItemRanking, input), (QStringList{u"1:B4:2"_s, u"2:B1:1"_s, u"3:B12:1"_s, u"4:B2:1"_s}));
    input.minLoans = 0;
    // Without the minimum every item of the collection is listed, and B3, with no loan in March,
    // comes last with an empty count.
    const QStringList all = ranked(Kind::ItemRanking, input);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.last(), u"5:B3:"_s);
}

TEST_P(QueryDefinitionTest, ASortedRankingIsNumberedAgain)
{
    // Before sorting, the ranking lists R1 张三, R3 王五, R2 李四, R4 赵六, as the reader ranking test
    // shows.
    const RankingTable table(db(), definition(Kind::ReaderRanking).ranking(march()));
    const ListQuery q = table.rows();
    PagedResult rows(db(), q.select, q.params, q.order, q.rowKey);
    // NumberedRows is built after the sort, so it numbers the rows 1 to 4 in the new order, and
    // 李四, ranked 3 before, now shows 1.
    rows.sortBy(u"Name"_s, false);
    const NumberedRows numbered(rows);
    // Adding 1 skips past the rank column that NumberedRows puts first.
    const int name = rows.fieldIndex(u"Name"_s) + 1;
    QStringList out;
    for (qsizetype r = 0; r < numbered.count(); ++r)
        out << numbered.value(r, 0).toString() + numbered.value(r, name).toString();
    // In pinyin order: 李四, 王五, 张三, 赵六.
    EXPECT_EQ(out, (QStringList{u"1李四"_s, u"2王五"_s, u"3张三"_s, u"4赵六"_s}));
}

TEST_P(QueryDefinitionTest, CaptionsStateTheCondition)
{
    // One input serves every caption: each definition takes only the period, the date or the
    // thresholds that its caption states.
    QueryInput input = march();
    input.date = {2024, 4, 2};
    input.minLoans = 3;
    input.minOverdue = 1;
    EXPECT_EQ(definition(Kind::Loans).conditionCaption(input), u"借书日期: 从2024-03-01 到 2024-03-31"_s);
    EXPECT_EQ(definition(Kind::Returns).conditionCaption(input), u"还书日期: 从2024-03-01 到 2024-03-31"_s);
    EXPECT_EQ(definition(Kind::Overdue).conditionCaption(input), u"日期: 2024-04-02"_s);
    EXPECT_EQ(definition(Kind::ReaderRanking).thresholdCaption(input), u"借阅本数>=3 逾期本数>=1"_s);
    // The item ranking has no overdue threshold, so minOverdue does not appear in its caption.
    EXPECT_EQ(definition(Kind::ItemRanking).thresholdCaption(input), u"借阅次数>=3"_s);
}

// What tarvodb query writes reads back as the rows the window shows, titles first.
TEST_P(QueryDefinitionTest, WrittenRowsReadBackAsShown)
{
    // One plain list and one ranking go through the round trip, so both a grid without and a grid
    // with a rank column are checked.
    for (const Kind kind : {Kind::Returns, Kind::ReaderRanking}) {
        const QueryRows rows(db(), definition(kind), march());
        const GridData grid = rows.grid();
        // Starts with one empty row that is then filled with the column titles.
        QList<QStringList> expected{{}};
        for (const GridColumn &c : grid.columns)
            expected.first() << c.title;
        for (qsizetype r = 0; r < grid.rows->count(); ++r) {
            QStringList line;
            for (int c = 0; c < grid.columns.size(); ++c)
                line << cellText(grid.rows->value(r, c), grid.columns.at(c).kind);
            expected << line;
        }
        // Requiring the title row plus at least two data rows keeps an empty query from passing
        // the comparison.
        ASSERT_GT(expected.size(), 2);
        // A title peculiar to each kind proves the grid really belongs to the query asked for.
        ASSERT_TRUE(expected.first().contains(kind == Kind::Returns ? u"罚款金额"_s : u"名次"_s));

        // The folder and both files are removed when it goes out of scope at the end of each
        // kind's pass.
        QTemporaryDir folder;
        for (const QString &name : {u"rows.csv"_s, u"rows.xlsx"_s}) {
            const QString path = folder.filePath(name);
            QString error;
            ASSERT_TRUE(name.endsWith(u".csv"_s) ? CsvExport::write(path, grid, &error)
                                                 : XlsxExport::write(path, grid, &error))
                << qPrintable(error);
            // The files are opened by the import reader with default options, so the export must
            // be readable by the program's own import.
            const std::unique_ptr<SourceTable> table = SourceFile::open(path, {}, &error);
            ASSERT_TRUE(table) << qPrintable(error);
            QList<QStringList> read;
            // readRow returns false once no row is left.
            for (QStringList row; table->readRow(row);)
                read << row;
            EXPECT_EQ(read, expected) << qPrintable(name);
        }
    }
}

// Runs every TEST_P above twice, with the instances named Books and Magazines after isBooks.
INSTANTIATE_TEST_SUITE_P(Collections, QueryDefinitionTest,
                         ::testing::Values(&Collection::books(), &Collection::magazines()),
                         [](const auto &info) { return info.param->isBooks() ? "Books" : "Magazines"; });

TEST(QueryDefinitions, EveryFormNameIsOneDefinitionWithALayout)
{
    QSet<QString> names;
    QSet<QString> forms;
    // find by each form name must return that very object, so no form name leads to another
    // definition.
    for (const QueryDefinition &d : QueryDefinition::all()) {
        names.insert(d.name);
        forms.insert(d.formName);
        EXPECT_EQ(QueryDefinition::find(d.formName), &d);
    }
    // The sets only reach the full count if no name and no form name repeats.
    EXPECT_EQ(names.size(), QueryDefinition::all().size());
    EXPECT_EQ(forms.size(), QueryDefinition::all().size());
    // find also accepts the name magazine-loans and leads to the form TFrmQryBorrow1.
    EXPECT_EQ(QueryDefinition::find(u"magazine-loans"_s)->formName, u"TFrmQryBorrow1"_s);
    // An unknown key gives nullptr rather than throwing.
    EXPECT_EQ(QueryDefinition::find(u"nothing"_s), nullptr);
}

} // namespace
