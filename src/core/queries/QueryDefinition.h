#pragma once

#include "QueryInput.h"

#include "core/db/Schema.h"
#include "core/framework/ListQuery.h"

#include <QList>
#include <QString>

namespace tarvo {

struct Collection;

// A ranking's rows in rank order with each column's type, to be kept while the
// operator looks at them (see RankingTable).
struct RankingStatement
{
    QStringList expressions;  // what each column holds: "a.Code", "b.BorrowQty"
    QList<ColumnDef> columns; // the columns' names and types, one for each expression
    QString from;             // " from … where …"
    QVariantList params;
    QString order;    // the rank order: "coalesce(b.BorrowQty, 0) desc"
    QString tieBreak; // what orders rows that tie: "a.Code"

    // "select <expressions> <from>", the rows before their order.
    QString select() const { return u"select "_qs + expressions.join(u", "_qs) + from; }
    // The rank order on an engine: ties by the bytes of tieBreak.
    QString orderOn(const Dialect &dialect) const { return order + u", "_qs + dialect.byteOrder(tieBreak); }
};

// One of the circulation queries, rankings and daily reports, told once: its
// collection, what it reads, how its condition is asked, its caption and its
// form name, which names the window and, through ModuleTable, its column layout.
// The book and magazine variants are the same definitions over the two collections.
struct QueryDefinition
{
    enum class Kind {
        Loans,         // 借书查询
        Returns,       // 还书查询
        ByOperator,    // 操作员查询
        Overdue,       // 逾期查询
        ReaderRanking, // 读者排行榜
        ItemRanking,   // 借书排行榜
        DailyIntake,   // 每日进书
        DailyLoans,    // 每日借阅
        DailyReturns,  // 每日还书
        DailyDiscards, // 每日报损
    };

    QString name;     // tarvodb's name: loans, magazine-loans, …
    QString formName; // TFrmQryBorrow, TFrmQryBorrow1, …
    QString caption;  // 借书查询
    const Collection *collection = nullptr;
    Kind kind = Kind::Loans;

    // Asked in a condition dialog before the window opens (else the window's own
    // date, and for the overdue list its radio buttons and department).
    bool asksFirst() const;
    bool isRanking() const { return kind == Kind::ReaderRanking || kind == Kind::ItemRanking; }
    // The window's check box (有预约, 未交罚款), or empty.
    QString narrowingCaption() const;
    // What tarvodb --list tells of it.
    QString description() const;

    // The rows for the input, bound as parameters, in the definition's order; a
    // ranking's rows in rank order (the window keeps them, see RankingTable).
    ListQuery statement(const QueryInput &input) const;
    RankingStatement ranking(const QueryInput &input) const;

    // The line above the grid that states the condition ("借书日期: 从… 到 …",
    // "日期: …"), printed in the report's header; and a ranking's thresholds.
    QString conditionCaption(const QueryInput &input) const;
    QString thresholdCaption(const QueryInput &input) const;

    static const QList<QueryDefinition> &all();
    // By tarvodb's name or by form name; null when there is none.
    static const QueryDefinition *find(const QString &name);
};

} // namespace tarvo
