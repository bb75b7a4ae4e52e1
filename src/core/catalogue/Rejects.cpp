/*
 * Queries and save and delete steps for a collection's discards, with table names taken from the
 * Collection. CheckData runs before the save and asks the operator about a copy on loan.
 * BeforeSave and restoreCopy then set the copy's IsOut inside the save's or the delete's
 * transaction, so a discard and its copy's mark change together.
 */
#include "Rejects.h"

#include "CatalogueRules.h"
#include "Collection.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/framework/EditRecord.h"

using namespace Qt::StringLiterals;

namespace tarvo::Rejects {

ListQuery list(const Collection &collection, const SqlCondition &condition)
{
    return {u"select * from "_s + collection.rejectList + condition.whereClause(), condition.params(), u"Code"_s, {}};
}

SqlCondition quickSearch(const QString &code, const QString &reader)
{
    // The copy number wins: the reader number is ignored whenever a copy number is given.
    if (!code.trimmed().isEmpty())
        return SqlCondition().contains(u"Code"_s, code.trimmed());
    return SqlCondition().contains(u"RCode"_s, reader.trimmed());
}

ResultSet copyOf(Database &db, const Collection &collection, const QString &code)
{
    const QString columns = collection.isBooks() ? u"Name, Publisher, BookPrice"_s
                                                 : u"Name, Publisher, BookPrice, Writer, Orderyear, PeriodNo"_s;
    // limitClause(1) keeps the result to at most one row.
    return db.query(u"select "_s + columns + u" from "_s + collection.items + u" where Code = ?"_s +
                        db.dialect().limitClause(1),
                    {code.trimmed()});
}

QString readerName(Database &db, const QString &code)
{
    // When no reader matches, the empty scalar gives an empty string.
    return db.scalar(u"select Name from ReaderInfo where Code = ?"_s, {code.trimmed()}).toString();
}

bool CheckData(Database &db, Prompt &prompt, const Collection &collection, const EditRecord &record)
{
    const QString code = record.text(u"Code"_s);
    if (code.isEmpty()) {
        prompt.info(u"图书编号必须填写！"_s);
        return false;
    }
    if (copyOf(db, collection, code).isEmpty()) {
        prompt.info(u"无此编号图书,请重新输入!"_s);
        return false;
    }
    // A copy lent and lost: written off, its loan left for the desk.
    if (CatalogueRules::onLoan(db, collection, code) &&
        prompt.question(u"该%1正在外借，是否报废？"_s.arg(collection.itemWord), u"询问"_s,
                        Prompt::Button::Yes | Prompt::Button::No, Prompt::Button::No) != Prompt::Button::Yes)
        return false;
    // Reached only for a copy not on loan, or for one the operator answered Yes for; No is the
    // default answer.
    return true;
}

void BeforeSave(Database &db, const Collection &collection, const EditRecord &record)
{
    const QString code = record.text(u"Code"_s);
    // When the discard's stored copy number differs from the new one, the old copy gets its state
    // back before the new copy is marked.
    const QString stored = CatalogueRules::storedCode(record);
    if (!stored.isEmpty() && stored != code)
        restoreCopy(db, collection, stored);
    // The mark is written even when the copy already has it, as after an edit that keeps the
    // number.
    db.exec(u"update "_s + collection.items + u" set IsOut = '报废' where Code = ?"_s, {code});
}

void restoreCopy(Database &db, const Collection &collection, const QString &code)
{
    // An open loan is one with State '未还'. Then IsOut goes back to 外借; otherwise it becomes null.
    const bool lent =
        db.exists(u"select 1 from "_s + collection.loans + u" where Code = ? and State = '未还'"_s, {code});
    db.exec(u"update "_s + collection.items + u" set IsOut = ? where Code = ?"_s,
            {lent ? QVariant(u"外借"_s) : QVariant(), code});
}

} // namespace tarvo::Rejects
