/*
 * Builds the list query and the SQL conditions of the book list windows from what the operator
 * typed, mostly through SqlCondition and the shared CatalogueRules builders, and holds the delete
 * check. Typed text is trimmed before it becomes a condition, except the code range. The search
 * dialog's boxes are chained onto one condition in a fixed order.
 */
#include "Books.h"

#include "CatalogueRules.h"
#include "Collection.h"
#include "Isbn.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"

using namespace Qt::StringLiterals;

namespace tarvo::Books {

namespace {

// An ISBN is found with or without its hyphens.
SqlCondition isbnContains(const QString &typed)
{
    const QString isbn = typed.trimmed();
    if (isbn.isEmpty())
        return {};
    const QString compact = Isbn::compact(isbn);
    // When compacting changes nothing, one test on the stored ISBN with its hyphens removed is
    // enough; otherwise the typed spelling is also looked for as stored.
    if (compact == isbn)
        return SqlCondition().contains(u"replace(BookIsbn, '-', '')"_s, compact);
    return SqlCondition().anyOf({SqlCondition().contains(u"BookIsbn"_s, isbn),
                                 SqlCondition().contains(u"replace(BookIsbn, '-', '')"_s, compact)});
}

} // namespace

ListQuery list(BookTable table, const SqlCondition &condition)
{
    return {u"select * from "_s + tableName(table) + condition.whereClause(), condition.params(), u"Id"_s, u"Id"_s};
}

SqlCondition quickSearch(Engine engine, BookTable table, const QString &codeOrName, const QString &sortCode)
{
    const QString text = codeOrName.trimmed();
    // The catalogue searches number and title through copyTextContains with no table prefix; the
    // pre-catalogue, without numbers, searches its title only.
    return CatalogueRules::quickSearch(
        engine,
        table == BookTable::Catalogue
            ? CatalogueRules::copyTextContains(engine, Collection::books(), {}, {u"Code"_s, u"Name"_s}, text)
            : SqlCondition().contains(u"Name"_s, text),
        text, sortCode);
}

SqlCondition searchCondition(const SearchInput &in, const QDate &businessDate, int newBookDays)
{
    SqlCondition c;
    c.contains(u"Code"_s, in.code.trimmed());
    // The title test is added only for a non-empty title, since titleOrInitials uses the text as
    // given.
    if (!in.name.trimmed().isEmpty())
        c.also(CatalogueRules::titleOrInitials(in.name.trimmed()));
    c.contains(u"YName"_s, in.yName.trimmed())
        .contains(u"Scode"_s, in.scode.trimmed())
        .contains(u"Publisher"_s, in.publisher.trimmed())
        .also(isbnContains(in.isbn))
        .contains(u"SortCode"_s, in.sortCode.trimmed())
        .contains(u"Writer"_s, in.writer.trimmed())
        .contains(u"Translator"_s, in.translator.trimmed())
        .equals(u"BookPosi"_s, in.bookPosi.trimmed())
        .also(CatalogueRules::copyState(in.state.trimmed()))
        .contains(u"Remarks"_s, in.remarks.trimmed())
        .contains(u"Remarks1"_s, in.remarks1.trimmed());
    if (in.newBooksOnly)
        c.also(SqlCondition(u"RegDate >= ?"_s, {businessDate.addDays(-newBookDays)}));
    if (in.codeRange)
        c.also(SqlCondition(u"Code >= ? and Code <= ?"_s, {in.codeFrom, in.codeTo}));
    return c;
}

bool CheckDelete(Database &db, Prompt &prompt, const QString &code)
{
    // A copy flagged out or with an open loan row cannot be deleted; the operator is told why and
    // false is returned.
    if (!CatalogueRules::onLoan(db, Collection::books(), code))
        return true;
    prompt.info(u"该书籍正在外借,不能删除!"_s);
    return false;
}

} // namespace tarvo::Books
