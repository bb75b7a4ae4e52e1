/*
 * Builds the queries and checks behind a collection's order-line screens, taking the table name
 * from the Collection's orders field. list and quickSearch feed the list view, and searchCondition
 * turns the search dialog's entries into one condition. amount gives a line's money value.
 * checkCode runs when the number box is left and again from CheckData on save, so a number taken
 * in between is still refused.
 */
#include "Orders.h"

#include "Collection.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/framework/EditRecord.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace tarvo::Orders {

ListQuery list(const Collection &collection, const SqlCondition &condition)
{
    // Sorted by Code. The where clause and its parameters come from the same condition, so they
    // always match each other.
    return {u"select * from "_s + collection.orders + condition.whereClause(), condition.params(), u"Code"_s, {}};
}

SqlCondition quickSearch(const Collection &collection, const QString &typed)
{
    const QString text = typed.trimmed();
    // Blank input gives an empty condition.
    if (text.isEmpty())
        return {};
    QList<SqlCondition> alternatives{SqlCondition().contains(u"Code"_s, text),
                                     SqlCondition().contains(u"Name"_s, text)};
    // Only the books table is searched on YName.
    if (collection.isBooks())
        alternatives << SqlCondition().contains(u"YName"_s, text);
    return SqlCondition().anyOf(alternatives);
}

SqlCondition searchCondition(const Collection &collection, const SearchInput &in)
{
    SqlCondition c;
    // Order matters: c.isEmpty() below is tested after these entries, so only the number, names,
    // publisher and ISBN decide how the class number is matched.
    c.contains(u"Code"_s, in.code.trimmed()).contains(u"Name"_s, in.name.trimmed());
    if (collection.isBooks())
        c.contains(u"YName"_s, in.yName.trimmed());
    c.contains(u"Publisher"_s, in.publisher.trimmed()).equals(u"BookIsbn"_s, in.isbn.trimmed());
    // A class number alone finds its subclasses too; with other entries, the class itself.
    if (c.isEmpty())
        c.contains(u"SortCode"_s, in.sortCode.trimmed());
    else
        c.equals(u"SortCode"_s, in.sortCode.trimmed());
    // Writer and the entries after it come after the class test, so they never change how SortCode
    // is matched.
    c.contains(u"Writer"_s, in.writer.trimmed());
    if (collection.isBooks()) {
        c.contains(u"Translator"_s, in.translator.trimmed());
    } else {
        c.contains(u"PostNo"_s, in.postNo.trimmed())
            .contains(u"PubNo"_s, in.pubNo.trimmed())
            .contains(u"Pubfreq"_s, in.pubfreq.trimmed())
            .contains(u"Tel"_s, in.tel.trimmed())
            .contains(u"LinkMan"_s, in.linkMan.trimmed());
    }
    return c;
}

int clearDelivered(Database &db, const Collection &collection)
{
    // Only lines where BeBuy equals RegQty are deleted; a line with more or fewer arrived copies
    // stays. The count is what exec reports.
    return db.exec(u"delete from "_s + collection.orders + u" where BeBuy = RegQty"_s);
}

bool checkCode(Database &db, Prompt &prompt, const Collection &collection, const QString &code)
{
    const QString c = code.trimmed();
    // An empty number passes here; CheckData refuses it separately.
    if (c.isEmpty() || !db.exists(u"select 1 from "_s + collection.orders + u" where Code = ?"_s, {c}))
        return true;
    prompt.info(u"该编号已有重码！请重新录入"_s);
    return false;
}

QVariant amount(const QString &quantity, const QString &price)
{
    bool wholeQuantity = false;
    bool numericPrice = false;
    // The quantity must be a whole number, so "2.5" gives no amount. The C locale makes '.' the
    // only decimal point, whatever the system locale.
    const qint64 qty = quantity.trimmed().toLongLong(&wholeQuantity);
    const double each = QLocale::c().toDouble(price.trimmed(), &numericPrice);
    // Example: quantity 7 and price 1.999 give 13.993, which is 1399.3 cents, rounded to 1399, so
    // the amount is 13.99.
    if (!wholeQuantity || !numericPrice)
        return {};
    // To the cent, as money is written.
    return double(qRound64(qty * each * 100)) / 100;
}

Refusal CheckData(Database &db, Prompt &prompt, const Collection &collection, const EditRecord &record)
{
    // Missing is returned before any database lookup.
    if (record.text(u"Code"_s).isEmpty() || record.text(u"Name"_s).isEmpty()) {
        prompt.info(u"编号和中文名称必须填写！"_s);
        return Refusal::Missing;
    }
    // Checked again here: another desk may have taken the number since the box was left.
    if (record.mode() == EditRecord::Mode::Add && !checkCode(db, prompt, collection, record.text(u"Code"_s)))
        return Refusal::CodeTaken;
    return Refusal::None;
}

} // namespace tarvo::Orders
