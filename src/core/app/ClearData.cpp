/*
 * Clears old data for the 清理数据 choices. rowsToClear counts what a choice deletes. confirm names
 * that data and asks with the count. run deletes it inside one Transaction, reporting progress and
 * the outcome through the Prompt. The same table lists, kEverything and kLoans, serve both
 * counting and deleting, so the count the user sees comes from the tables that are cleared. run
 * does not ask on its own; confirm is the step that asks.
 */
#include "ClearData.h"

#include "Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace tarvo::ClearData {

namespace {

// What 清理全部数据资料 empties, in three steps of the progress.
const QList<QStringList> kEverything{
    {u"BookInfo"_s, u"Bookattch"_s, u"Bookgrade"_s, u"BookLang"_s, u"Bookposi"_s, u"BookPrint"_s},
    {u"BookReject"_s, u"BookRemark"_s, u"BookShort"_s, u"BookSize"_s, u"Booksupplier"_s, u"BorrowInfo"_s,
     u"ReaderInfo"_s, u"ReaderAddr"_s},
    {u"Readerdept"_s, u"ReaderRemark"_s, u"ReaderType"_s, u"MagzInfo"_s, u"Magzorder"_s, u"Magzreject"_s,
     u"BorrowInfo1"_s}};
// The two loan tables. Both are emptied for Circulation, and both are searched for
// ReturnedBetween.
const QStringList kLoans{u"BorrowInfo"_s, u"BorrowInfo1"_s};

void deleteAll(Database &db, const QStringList &tables)
{
    for (const QString &table : tables)
        Schema::deleteAllRows(db, table);
}

// Progress goes to 20, 40 and 60 before each of the three steps; run reports 100 after the commit.
void clearEverything(Database &db, const std::function<void(int)> &progress)
{
    for (int step = 0; step < kEverything.size(); ++step) {
        progress(20 * (step + 1));
        deleteAll(db, kEverything.at(step));
    }
}

// The returned loans of the period, both ends included.
QString returnedBetween(Database &db)
{
    const QString date = db.dialect().dateParameter();
    return u" where State = '已还' and ReturnDate >= "_s + date + u" and ReturnDate <= "_s + date;
}

// With every loan gone nobody holds anything: the copies are back in the library
// and the readers' counts of items on loan now are zero. The history counts stay.
void clearCirculation(Database &db, const std::function<void(int)> &progress)
{
    progress(40);
    deleteAll(db, kLoans);
    // Only copies marked 外借 are put back; other IsOut values stay as they are.
    for (const QString &table : {u"BookInfo"_s, u"MagzInfo"_s})
        db.exec(u"update "_s + table + u" set IsOut = '', Borrowman = '' where IsOut = '外借'"_s);
    // Both counts are set to zero for every reader.
    db.exec(u"update ReaderInfo set BookQty = 0, BookQty1 = 0"_s);
}

void clearReturned(Database &db, const Range &range, const std::function<void(int)> &progress)
{
    progress(40);
    for (const QString &table : kLoans)
        db.exec(u"delete from "_s + table + returnedBetween(db), {range.from, range.to});
}

} // namespace

// Stepping back by the day of the month lands on the last day of the previous month. For example,
// 2024-03-15 gives 2024-02-29, and 30 days before that is 2024-01-30.
Range defaultRange(const QDate &businessDate)
{
    const QDate to = businessDate.addDays(-businessDate.day());
    return {to.addDays(-30), to};
}

// Counts rows with the same tables and the same returned-between clause that run deletes from.
// Everything includes both loan tables, because they appear in its steps.
qint64 rowsToClear(Database &db, Choice choice, const Range &range)
{
    qint64 rows = 0;
    switch (choice) {
    case Choice::Everything:
        for (const QStringList &step : kEverything) {
            for (const QString &table : step)
                rows += db.countRows(u"select 1 from "_s + table);
        }
        break;
    case Choice::Circulation:
        for (const QString &table : kLoans)
            rows += db.countRows(u"select 1 from "_s + table);
        break;
    case Choice::ReturnedBetween:
        for (const QString &table : kLoans)
            rows += db.countRows(u"select 1 from "_s + table + returnedBetween(db), {range.from, range.to});
        break;
    }
    return rows;
}

bool confirm(Database &db, Prompt &prompt, Choice choice, const Range &range)
{
    QString what;
    switch (choice) {
    case Choice::Everything:
        what = u"全部数据资料（图书、期刊、读者、征订、报废及借还记录）"_s;
        break;
    case Choice::Circulation:
        what = u"全部借还数据"_s;
        break;
    case Choice::ReturnedBetween:
        what = range.from.toString(u"yyyy-MM-dd"_s) + u"至"_s + range.to.toString(u"yyyy-MM-dd"_s) + u"的还书数据"_s;
        break;
    }
    const qint64 rows = rowsToClear(db, choice, range);
    // When nothing matches, the user is told so and no question is asked.
    if (rows == 0) {
        prompt.info(u"没有要清理的数据。"_s);
        return false;
    }
    // No is the default button, so dismissing the question does not clear anything.
    return prompt.question(u"确定要清理%1吗？\n共有 %2 条记录将被删除，此操作不能撤销。"_s.arg(what).arg(rows),
                           u"询问"_s, Prompt::Button::Yes | Prompt::Button::No,
                           Prompt::Button::No) == Prompt::Button::Yes;
}

bool run(Database &db, Prompt &prompt, Choice choice, const Range &range, const std::function<void(int)> &progress)
{
    progress(0);
    try {
        // A DbError from any statement leaves this scope before the commit, so nothing from the
        // clearing is kept.
        Transaction transaction(db);
        switch (choice) {
        case Choice::Everything:
            clearEverything(db, progress);
            break;
        case Choice::Circulation:
            clearCirculation(db, progress);
            break;
        case Choice::ReturnedBetween:
            clearReturned(db, range, progress);
            break;
        }
        transaction.commit();
    } catch (const DbError &e) {
        prompt.error(e.message());
        return false;
    }
    // Reached only after a commit; a failed run stops before reporting 100.
    progress(100);
    prompt.info(u"清理成功!"_s);
    return true;
}

} // namespace tarvo::ClearData
