/*
 * Queries and checks for the publisher table Bookpub, which is keyed by the name in Code.
 * quickSearch and list drive the list view. CheckData checks the name, then the prefix through
 * checkIsbn and isbnTaken. BeforeSave derives the name's input codes, so that quickSearch's PY, WB
 * and WBH prefixes find the publisher.
 */
#include "Publishers.h"

#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/framework/EditRecord.h"
#include "core/framework/InputCodes.h"

using namespace Qt::StringLiterals;

namespace tarvo::Publishers {

SqlCondition quickSearch(const QString &text)
{
    // The name matches anywhere in Code, the prefix only as a whole, and the input codes only from
    // their start.
    return SqlCondition().anyOf({SqlCondition().contains(u"Code"_s, text), SqlCondition().equals(u"Isbn"_s, text),
                                 SqlCondition().beginsWith(u"PY"_s, text), SqlCondition().beginsWith(u"WB"_s, text),
                                 SqlCondition().beginsWith(u"WBH"_s, text)});
}

ListQuery list(const QString &search)
{
    const SqlCondition condition = quickSearch(search.trimmed());
    // Listed in order of ISBN prefix.
    return {u"select * from Bookpub"_s + condition.whereClause(), condition.params(), u"Isbn"_s, {}};
}

bool CheckDelete(Database &db, Prompt &prompt, const QString &code)
{
    // Books name their publisher by this exact Code value.
    if (!db.exists(u"select 1 from BookInfo where Publisher = ?"_s, {code}))
        return true;
    prompt.info(u"该出版社还有图书数据,不能删除!"_s);
    return false;
}

bool isbnTaken(Database &db, const QString &isbn, const QString &exceptCode)
{
    // The prefix is trimmed both for this test and for the lookups.
    if (isbn.trimmed().isEmpty())
        return false;
    // With no exceptCode, any row holding the prefix counts. With one, that publisher's own row is
    // left out, but rows whose Code is null always count.
    if (exceptCode.isEmpty())
        return db.exists(u"select 1 from Bookpub where Isbn = ?"_s, {isbn.trimmed()});
    return db.exists(u"select 1 from Bookpub where Isbn = ? and (Code is null or Code <> ?)"_s,
                     {isbn.trimmed(), exceptCode});
}

bool checkIsbn(Database &db, Prompt &prompt, const QString &isbn, const QString &exceptCode)
{
    if (!isbnTaken(db, isbn, exceptCode))
        return true;
    prompt.info(u"该出版社Isbn已有重复！请重新录入"_s);
    return false;
}

Refusal CheckData(Database &db, Prompt &prompt, const EditRecord &record)
{
    const QString code = record.text(u"Code"_s);
    if (code.isEmpty()) {
        prompt.info(u"名称必须填写！"_s);
        return Refusal::NoName;
    }
    const bool adding = record.mode() == EditRecord::Mode::Add;
    // Only a new name is checked for duplicates; an edit keeps its key.
    if (adding && db.exists(u"select 1 from Bookpub where Code = ?"_s, {code})) {
        prompt.info(u"该出版社名称已有重复！请重新录入"_s);
        return Refusal::NameTaken;
    }
    // A new publisher passes an empty exceptCode, so any existing holder of the prefix refuses it.
    // An edit passes its own name, so its stored prefix is not counted against it.
    if (!checkIsbn(db, prompt, record.text(u"Isbn"_s), adding ? QString() : code))
        return Refusal::IsbnTaken;
    return Refusal::None;
}

void BeforeSave(EditRecord &record)
{
    const QString code = record.text(u"Code"_s);
    if (code.isEmpty())
        return;
    // The codes are rebuilt from the name on every save, so they follow a renamed publisher.
    const InputCodes codes = MakeInputCodes(code);
    record.setValue(u"PY"_s, codes.Py);
    record.setValue(u"WBH"_s, codes.Wbh);
    record.setValue(u"WB"_s, codes.Wb);
}

} // namespace tarvo::Publishers
