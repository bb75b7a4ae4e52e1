/*
 * Builds the search conditions and runs the checks and record updates that the book and magazine
 * catalogues share, each taking a Collection that names its copy and loan tables. The engine
 * argument chooses between PostgreSQL's lower-cased forms and SQLite's plain columns or trigram
 * index. codeTaken, onLoan and classExists answer with exists queries, which checkCode and
 * checkClass wrap with a prompt. copyFields, fillInputCodes and carryLoans write into an
 * EditRecord or the loans table.
 */
#include "CatalogueRules.h"

#include "ClassOffer.h"
#include "Collection.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/Dialect.h"
#include "core/framework/EditRecord.h"
#include "core/framework/InputCodes.h"

using namespace Qt::StringLiterals;

namespace tarvo::CatalogueRules {

namespace {

// Price columns, matched without regard to case, that copyFields stores as numbers.
const QStringList kMoneyFields{u"BookPrice"_s, u"AvePrice"_s};

} // namespace

SqlCondition quickSearch(Engine engine, const SqlCondition &numberOrTitle, const QString &typed,
                         const QString &sortCode)
{
    const QString text = typed.trimmed();
    // With an empty number/title box only the class box counts.
    if (text.isEmpty())
        return SqlCondition().contains(u"SortCode"_s, sortCode.trimmed());
    return SqlCondition().anyOf({numberOrTitle, SqlCondition().equals(u"Scode"_s, text),
                                 textLike(engine, u"Py"_s, text, true), textLike(engine, u"Wb"_s, text, true),
                                 textLike(engine, u"Wbh"_s, text, true)});
}

QString codeOrder(Engine engine, const QString &field)
{
    // Lower case under the "C" collation compares byte by byte, the form a prefix range on
    // PostgreSQL's index can use; SQLite gets the column as is.
    return engine == Engine::PostgreSQL ? u"lower("_s + field + u"::text) COLLATE \"C\""_s : field;
}

SqlCondition codeBeginsWith(Engine engine, const QString &field, const QString &text)
{
    // The text is lowered on PostgreSQL only, to match the lowered column that codeOrder gives.
    return SqlCondition().beginsWith(codeOrder(engine, field), engine == Engine::PostgreSQL ? text.toLower() : text);
}

SqlCondition textLike(Engine engine, const QString &field, const QString &text, bool prefix)
{
    const bool lower = engine == Engine::PostgreSQL;
    const QString column = lower ? u"lower("_s + field + u"::text)"_s : field;
    const QString value = lower ? text.toLower() : text;
    return prefix ? SqlCondition().beginsWith(column, value) : SqlCondition().contains(column, value);
}

SqlCondition titleOrInitials(const QString &text)
{
    return SqlCondition().anyOf({SqlCondition().contains(u"Name"_s, text), SqlCondition().beginsWith(u"Py"_s, text),
                                 SqlCondition().beginsWith(u"Wb"_s, text), SqlCondition().beginsWith(u"Wbh"_s, text)});
}

SqlCondition copyState(const QString &state)
{
    if (state == u"在馆")
        return SqlCondition().fixed(u"(IsOut is null or (IsOut <> '外借' and IsOut <> '报废'))"_s);
    if (state == u"外借" || state == u"报废")
        return SqlCondition().equals(u"IsOut"_s, state);
    return {};
}

SqlCondition copyTextContains(Engine engine, const Collection &collection, const QString &prefix,
                              const QStringList &fields, const QString &typed)
{
    // Counted as the database will see it: without the control characters it never keeps.
    const QString text = Dialect::withoutControlCharacters(typed);
    if (text.isEmpty())
        return {};
    // PostgreSQL's trigram indexes serve any length.
    if (engine == Engine::PostgreSQL) {
        QList<SqlCondition> alternatives;
        for (const QString &field : fields)
            alternatives << textLike(engine, prefix + field, text, false);
        return SqlCondition().anyOf(alternatives);
    }
    // The trigram index needs three characters; an emoji or a rare ideograph is one
    // character in two UTF-16 units.
    if (text.toUcs4().size() < 3) {
        QList<SqlCondition> alternatives;
        for (const QString &field : fields)
            alternatives << SqlCondition().contains(prefix + field, text);
        return SqlCondition().anyOf(alternatives);
    }
    QString phrase = text;
    // Inside an FTS5 string a double quote is written twice.
    phrase.replace(u'"', u"\"\""_s);
    const QString index = collection.items + u"Text"_s;
    // An FTS5 column filter such as {Code Name} : "abc" matches the phrase only in the listed
    // columns; the index's rowid is compared with the copy's Id.
    return SqlCondition(prefix + u"Id in (select rowid from %1 where %1 match ?)"_s.arg(index),
                        {QString(u'{' + fields.join(u' ') + u"} : \""_s + phrase + u'"')});
}

bool codeTaken(Database &db, const Collection &collection, const QString &code, const QString &exceptCode)
{
    const QString select = u"select 1 from "_s + collection.items + u" where Code = ?"_s;
    // With exceptCode, the row whose number equals it is ignored, so a stored copy keeping "B001"
    // is not its own duplicate.
    return exceptCode.isEmpty() ? db.exists(select, {code})
                                : db.exists(select + u" and Code <> ?"_s, {code, exceptCode});
}

bool onLoan(Database &db, const Collection &collection, const QString &code)
{
    // Either test suffices: the copy's own flag, or a loan row still open.
    return db.exists(u"select 1 from "_s + collection.items + u" where Code = ? and IsOut = '外借'"_s, {code}) ||
           db.exists(u"select 1 from "_s + collection.loans + u" where Code = ? and State = '未还'"_s, {code});
}

bool classExists(Database &db, const QString &sortCode)
{
    return !sortCode.isEmpty() && db.exists(u"select 1 from Type where SortCode = ?"_s, {sortCode});
}

bool checkCode(Database &db, Prompt &prompt, const Collection &collection, const QString &code,
               const QString &exceptCode)
{
    const QString c = code.trimmed();
    // An empty number passes here; requiring one is left to the caller.
    if (c.isEmpty() || !codeTaken(db, collection, c, exceptCode))
        return true;
    prompt.info(u"该图书已有重码！请重新录入"_s);
    return false;
}

bool checkClass(Database &db, Prompt &prompt, const QString &sortCode, const QString &refusal)
{
    // The offer runs only for a missing class, and the refusal shows only when the offer does not
    // add it.
    if (classExists(db, sortCode.trimmed()) || ClassOffer::offer(db, prompt, sortCode))
        return true;
    prompt.info(refusal);
    return false;
}

void copyFields(EditRecord &record, const ResultSet &sources, qsizetype row, const QStringList &fields)
{
    for (const QString &field : fields) {
        const int column = sources.fieldIndex(field);
        // A column the source lacks is skipped, leaving the record's value as it was.
        if (column < 0)
            continue;
        const QVariant value = sources.at(row, column);
        if (kMoneyFields.contains(field, Qt::CaseInsensitive))
            record.setValue(field, value.isNull() ? QVariant() : QVariant(value.toDouble()));
        else
            record.setValue(field, value);
    }
}

void fillInputCodes(EditRecord &record)
{
    const QString name = record.text(u"Name"_s);
    if (name.isEmpty())
        return;
    const InputCodes codes = MakeInputCodes(name);
    record.setValue(u"Py"_s, codes.Py);
    record.setValue(u"Wb"_s, codes.Wb);
    record.setValue(u"Wbh"_s, codes.Wbh);
}

QString storedCode(const EditRecord &record)
{
    return record.mode() == EditRecord::Mode::Edit ? record.snapshot().loaded.value(u"code"_s).toString() : QString();
}

void carryLoans(Database &db, const Collection &collection, const EditRecord &record)
{
    const QString stored = storedCode(record);
    const QString code = record.text(u"Code"_s);
    // Loans of every state, reservations included, move to the new number; nothing happens for an
    // unsaved copy or an unchanged number.
    if (!stored.isEmpty() && stored != code)
        db.exec(u"update "_s + collection.loans + u" set Code = ? where Code = ?"_s, {code, stored});
    const QString sortCode = record.text(u"SortCode"_s);
    // Runs after the number move, so matching the new number finds the moved rows too;
    // reservations keep their class, and an empty class is stored as null.
    if (sortCode != record.snapshot().loaded.value(u"sortcode"_s).toString())
        db.exec(u"update "_s + collection.loans + u" set SortCode = ? where Code = ? and State <> '预约'"_s,
                {sortCode.isEmpty() ? QVariant() : QVariant(sortCode), code});
}

} // namespace tarvo::CatalogueRules
