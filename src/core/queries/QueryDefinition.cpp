/*
 * Defines the query families for both books and magazines and turns a QueryInput into SQL. all()
 * crosses the family table with the two collections, and find() looks up a definition by command
 * name or form name. statement() builds each kind's condition with SqlCondition and, for loan
 * kinds, selects through LoanColumns. Rankings come from ranking(), which returns columns,
 * expressions and clauses separately. The caption and description methods turn the same kind and
 * input into display text.
 */
#include "QueryDefinition.h"

#include "LoanColumns.h"

#include "core/catalogue/Collection.h"
#include "core/db/DbError.h"
#include "core/framework/SqlCondition.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// One query family: its kind, command name and caption, plus the form names of its book and
// magazine versions.
struct Family
{
    QueryDefinition::Kind kind;
    QString name;
    QString caption;
    QString bookForm;
    QString magazineForm;
};

// clang-format off
const QList<Family> kFamilies{
    {QueryDefinition::Kind::Loans,         u"loans"_s,          u"借书查询"_s,   u"TFrmQryBorrow"_s,      u"TFrmQryBorrow1"_s},
    {QueryDefinition::Kind::Returns,       u"returns"_s,        u"还书查询"_s,   u"TFrmQryLent"_s,        u"TFrmQryLent1"_s},
    {QueryDefinition::Kind::ByOperator,    u"operator"_s,       u"操作员查询"_s, u"TFrmQryOperator"_s,    u"TFrmQryOperator1"_s},
    {QueryDefinition::Kind::Overdue,       u"overdue"_s,        u"逾期查询"_s,   u"TFrmQryBorrowList"_s,  u"TFrmQryBorrowList1"_s},
    {QueryDefinition::Kind::ReaderRanking, u"reader-ranking"_s, u"读者排行榜"_s, u"TFrmQryBorrowOrder"_s, u"TFrmQryBorrowOrderq"_s},
    {QueryDefinition::Kind::ItemRanking,   u"item-ranking"_s,   u"借书排行榜"_s, u"TFrmQryBorrowOrder1"_s, u"TFrmQryBorrowOrderq1"_s},
    {QueryDefinition::Kind::DailyIntake,   u"daily-intake"_s,   u"每日进书"_s,   u"TFrmQryDayIn"_s,       u"TFrmQryDayIn1"_s},
    {QueryDefinition::Kind::DailyLoans,    u"daily-loans"_s,    u"每日借阅"_s,   u"TFrmQryDayBorrow"_s,   u"TFrmQryDayBorrow1"_s},
    {QueryDefinition::Kind::DailyReturns,  u"daily-returns"_s,  u"每日还书"_s,   u"TFrmQryDayLent"_s,     u"TFrmQryDayLent1"_s},
    {QueryDefinition::Kind::DailyDiscards, u"daily-discards"_s, u"每日报损"_s,   u"TFrmQryDayReject"_s,   u"TFrmQryDayReject1"_s},
};
// clang-format on

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// The reader, item, department and state parts of a loan or return condition.
void addLoanInput(SqlCondition &condition, const QueryInput &input)
{
    // Reader and item go through contains(). The department is added only when given, as a
    // ReaderInfo subquery that binds the department.
    condition.contains(u"b.Rcode"_s, input.reader).contains(u"b.Code"_s, input.item);
    if (!input.department.isEmpty())
        condition.also(SqlCondition(LoanColumns::inDepartment(), {input.department}));
}

ListQuery loanList(const Collection &collection, const SqlCondition &condition, const QString &order)
{
    // The condition's where clause follows the select, and its params bind in order. The last
    // field is "Id" for every loan list.
    return {LoanColumns::select(collection) + condition.whereClause(), condition.params(), order, u"Id"_s};
}

ColumnDef columnOf(const QString &table, const QString &column, const QString &as)
{
    // The schema column's type and size are reused under the alias. A column the schema lacks
    // throws DbError, so a collection's configured column must exist in its table.
    const ColumnDef *def = Schema::table(table)->column(column);
    if (!def)
        throw DbError(u"no column "_s + column + u" in "_s + table);
    return {as, def->type, def->size};
}

} // namespace

bool QueryDefinition::asksFirst() const
{
    // Overdue and the four daily kinds are left out and give false.
    return kind == Kind::Loans || kind == Kind::Returns || kind == Kind::ByOperator || isRanking();
}

QString QueryDefinition::narrowingCaption() const
{
    if (kind == Kind::Loans)
        return u"有预约"_s;
    if (kind == Kind::Returns)
        return u"未交罚款"_s;
    return {};
}

QString QueryDefinition::description() const
{
    static const QHash<Kind, QString> options{
        {Kind::Loans, u"--from --to --reader --item --department --state all|out|returned --reserved"_s},
        {Kind::Returns, u"--from --to --reader --item --department --unpaid"_s},
        {Kind::ByOperator, u"--from --to --operator --item"_s},
        {Kind::Overdue, u"--date --department --due"_s},
        {Kind::ReaderRanking, u"--from --to --min-loans --min-overdue"_s},
        {Kind::ItemRanking, u"--from --to --min-loans"_s},
    };
    // Kinds missing from the table, the four daily ones, show only --date.
    return caption + u" ("_s + collection->itemWord + u")  "_s + options.value(kind, u"--date"_s);
}

ListQuery QueryDefinition::statement(const QueryInput &input) const
{
    const Collection &c = *collection;
    SqlCondition condition;
    switch (kind) {
    case Kind::Loans:
        condition.dateRange(u"b.BorrowDate"_s, input.from, input.to);
        addLoanInput(condition, input);
        // With the state set to all, neither fixed state condition is added.
        if (input.state == QueryInput::LoanState::Out)
            condition.fixed(u"b.State = '未还'"_s);
        else if (input.state == QueryInput::LoanState::Returned)
            condition.fixed(u"b.State = '已还'"_s);
        if (input.narrowed)
            condition.fixed(u"b.Code in (select v.Code from "_s + c.loans + u" v where v.State = '预约')"_s);
        return loanList(c, condition, u"BorrowDate, Id"_s);
    case Kind::Returns:
        condition.fixed(u"b.State = '已还'"_s).dateRange(u"b.ReturnDate"_s, input.from, input.to);
        addLoanInput(condition, input);
        if (input.narrowed)
            condition.also(SqlCondition(u"(b.IsPay = ? or b.IsPay is null) and b.ExceedFund <> 0"_s, {false}));
        return loanList(c, condition, u"ReturnDate, Id"_s);
    case Kind::ByOperator:
        condition.dateRange(u"b.BorrowDate"_s, input.from, input.to)
            .contains(u"b.Operator"_s, input.operatorName)
            .contains(u"b.Code"_s, input.item);
        return loanList(c, condition, u"BorrowDate, Id"_s);
    case Kind::Overdue:
        condition.fixed(u"b.State = '未还'"_s)
            .also(SqlCondition(input.dueOnDate ? u"b.ReturnDate = ?"_s : u"b.ReturnDate < ?"_s, {input.date}));
        if (!input.department.isEmpty())
            condition.also(SqlCondition(LoanColumns::inDepartment(), {input.department}));
        return loanList(c, condition, u"ReturnDate, Id"_s);
    case Kind::DailyLoans:
        condition.also(SqlCondition(u"b.BorrowDate = ?"_s, {input.date}));
        return loanList(c, condition, u"Id"_s);
    case Kind::DailyReturns:
        condition.fixed(u"b.State = '已还'"_s).also(SqlCondition(u"b.ReturnDate = ?"_s, {input.date}));
        return loanList(c, condition, u"Id"_s);
    case Kind::DailyIntake:
        // Intake reads the collection's item table directly, ordered by Id.
        return {u"select * from "_s + c.items + u" where RegDate = ?"_s, {input.date}, u"Id"_s, u"Id"_s};
    case Kind::DailyDiscards:
        // Discards are ordered by Code and leave the last field empty.
        return {u"select * from "_s + c.rejectList + u" where RejectDate = ?"_s, {input.date}, u"Code"_s, {}};
    case Kind::ReaderRanking:
    case Kind::ItemRanking: {
        const RankingStatement r = ranking(input);
        // The ranking order and the a.Code tie-break are joined into one order string.
        return {r.select(), r.params, r.order + u", "_s + r.tieBreak, {}};
    }
    }
    return {};
}

RankingStatement QueryDefinition::ranking(const QueryInput &input) const
{
    const Collection &c = *collection;
    RankingStatement r;
    // Every reader or copy is a candidate: loans of the period are counted beside it,
    // none counting as 0 in the threshold and shown empty.
    const QString counted = kind == Kind::ReaderRanking ? u"Rcode"_s : u"Code"_s;
    // With a threshold of one loan or more only those lent count: the plain join lets
    // the engine start from the period's loans.
    const QString loansOfPeriod = u" %3 join (select %1, count(*) as BorrowQty from %2"
                                  " where BorrowDate >= ? and BorrowDate <= ? group by %1) b on b.%1 = a.Code"_s.arg(
                                      counted, c.loans, input.minLoans > 0 ? u"inner"_s : u"left"_s);
    // Params follow placeholder order: the period's from and to inside the subquery, then minLoans
    // in the where. Reader rankings add minOverdue after these.
    r.params = {input.from, input.to, input.minLoans};
    // With minLoans 0 the left join keeps every candidate, and coalesce turns a missing count into
    // 0, which passes ">= 0". With minLoans 2 the inner join keeps only those lent in the period,
    // and this test then drops counts of 0 or 1.
    QString where = u" where coalesce(b.BorrowQty, 0) >= ?"_s;
    if (kind == Kind::ReaderRanking) {
        // columns and expressions are parallel lists: entry n of each describes the same output
        // column.
        r.columns = {columnOf(u"ReaderInfo"_s, u"Code"_s, u"code"_s),
                     columnOf(u"ReaderInfo"_s, u"Name"_s, u"Name"_s),
                     columnOf(u"ReaderInfo"_s, u"SortCode"_s, u"Sortcode"_s),
                     columnOf(u"ReaderInfo"_s, u"BorrowDate"_s, u"BorrowDate"_s),
                     {u"BorrowQty"_s, ColumnType::Int32, 0},
                     columnOf(u"ReaderInfo"_s, c.heldCount, c.heldCount),
                     columnOf(u"ReaderInfo"_s, c.overdue, c.overdue)};
        r.expressions = {u"a.Code"_s,      u"a.Name"_s,           u"a.SortCode"_s,    u"a.BorrowDate"_s,
                         u"b.BorrowQty"_s, u"a."_s + c.heldCount, u"a."_s + c.overdue};
        where += u" and coalesce(a."_s + c.overdue + u", 0) >= ?"_s;
        r.params << input.minOverdue;
        // Highest number of items held now first, as the library has always ranked.
        r.order = u"coalesce(a."_s + c.heldCount + u", 0) desc"_s;
        r.from = u" from ReaderInfo a"_s;
    } else {
        // The item ranking's columns are Code, Name, the collection's ranking columns, then
        // BookIsbn, BorrowDate and Times, with BorrowQty appended last.
        QStringList fields{u"Code"_s, u"Name"_s};
        fields += c.rankingColumns;
        fields += {u"BookIsbn"_s, u"BorrowDate"_s, u"Times"_s};
        for (const QString &field : std::as_const(fields)) {
            r.columns << columnOf(c.items, field, field);
            r.expressions << u"a."_s + field;
        }
        r.columns << ColumnDef{u"BorrowQty"_s, ColumnType::Int32, 0};
        r.expressions << u"b.BorrowQty"_s;
        // Most loans in the period first; copies not lent in it last.
        r.order = u"coalesce(b.BorrowQty, 0) desc"_s;
        r.from = u" from "_s + c.items + u" a"_s;
    }
    // Both kinds end the same way: table a, then the joined period counts b, then the where with
    // its thresholds.
    r.from += loansOfPeriod + where;
    // Rows that tie keep one order, run after run.
    r.tieBreak = u"a.Code"_s;
    return r;
}

QString QueryDefinition::conditionCaption(const QueryInput &input) const
{
    switch (kind) {
    case Kind::Loans:
    case Kind::ByOperator:
    case Kind::ReaderRanking:
    case Kind::ItemRanking:
        // Date-range kinds show from and to in ISO form; every other kind shows its single date.
        return u"借书日期: 从"_s + isoDate(input.from) + u" 到 "_s + isoDate(input.to);
    case Kind::Returns:
        return u"还书日期: 从"_s + isoDate(input.from) + u" 到 "_s + isoDate(input.to);
    default:
        return u"日期: "_s + isoDate(input.date);
    }
}

QString QueryDefinition::thresholdCaption(const QueryInput &input) const
{
    if (kind == Kind::ReaderRanking)
        return u"借阅本数>=%1 逾期本数>=%2"_s.arg(input.minLoans).arg(input.minOverdue);
    if (kind == Kind::ItemRanking)
        return u"借阅次数>=%1"_s.arg(input.minLoans);
    // Kinds other than the two rankings have no threshold and get an empty caption.
    return {};
}

const QList<QueryDefinition> &QueryDefinition::all()
{
    // Built once on first use: the books' families first, then the magazines'. Book names stay
    // plain and magazine names take a "magazine-" prefix, so loans and magazine-loans.
    static const QList<QueryDefinition> definitions = [] {
        QList<QueryDefinition> list;
        for (const Collection *collection : {&Collection::books(), &Collection::magazines()}) {
            for (const Family &f : kFamilies) {
                const bool books = collection->isBooks();
                list.append({books ? f.name : u"magazine-"_s + f.name, books ? f.bookForm : f.magazineForm, f.caption,
                             collection, f.kind});
            }
        }
        return list;
    }();
    return definitions;
}

const QueryDefinition *QueryDefinition::find(const QString &name)
{
    for (const QueryDefinition &d : all()) {
        // Returns the first definition whose command or form name matches. The pointer stays valid
        // because the list is static.
        if (d.name == name || d.formName == name)
            return &d;
    }
    return nullptr;
}

} // namespace tarvo
