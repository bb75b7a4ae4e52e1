/*
 * Carries out the book editors' rules, mostly by passing the books collection or the book field
 * list to the shared checks and copying in CatalogueRules. A new copy gets its class number and
 * call number from nextSortNum through numberCopy. A description reaches the record from an ISBN
 * match (copySources, then copyDescription), an online MARC record or a saved row. Before a save
 * the window calls CheckData, which stops at the first refusal, and then BeforeSave inside the
 * transaction, where the record's mode decides what else is written.
 */
#include "BookRecords.h"

#include "CatalogueRules.h"
#include "Collection.h"
#include "Isbn.h"
#include "MarcBook.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/framework/EditRecord.h"

using namespace Qt::StringLiterals;

namespace tarvo::BookRecords {

namespace {

// Builds the placeholder list of an SQL in clause, one ? per value: n = 3 gives "(?, ?, ?)".
QString inList(qsizetype n)
{
    QStringList marks(n, u"?"_s);
    return u"("_s + marks.join(u", "_s) + u")"_s;
}

} // namespace

bool checkCode(Database &db, Prompt &prompt, const QString &code, const QString &exceptCode)
{
    return CatalogueRules::checkCode(db, prompt, Collection::books(), code, exceptCode);
}

bool checkClass(Database &db, Prompt &prompt, const QString &sortCode)
{
    return CatalogueRules::checkClass(db, prompt, sortCode, u"无此分类号!"_s);
}

QString nextSortNum(Database &db, BookTable table, const QString &sortCode)
{
    // Numbers that are digits only count; anything else a person typed is passed over.
    const QString number =
        db.engine() == Engine::SQLite
            ? u"case when trim(SortNum) <> '' and trim(SortNum) not glob '*[^0-9]*' then cast(trim(SortNum) as integer) end"_s
            : u"case when trim(SortNum) ~ '^[0-9]+$' then cast(trim(SortNum) as numeric) end"_s;
    // The case expression gives null for any number that is not digits only, and max ignores
    // nulls. With SortNum values "3", "12" and "A1" in the class, max is 12 and "13" is returned;
    // with no numbered copy max is null, so "1".
    const QVariant largest = db.scalar(u"select max("_s + number + u") from "_s + tableName(table) +
                                           u" where SortCode = ? and SortNum is not null"_s,
                                       {sortCode});
    return QString::number((largest.isNull() ? 0 : largest.toLongLong()) + 1);
}

void numberCopy(Database &db, BookTable table, EditRecord &record)
{
    const QString sortCode = record.text(u"SortCode"_s);
    if (sortCode.isEmpty())
        return;
    const QString number = nextSortNum(db, table, sortCode);
    record.setValue(u"SortNum"_s, number);
    // Class "I247" with next number 13 gives the call number "I247/13"; without a class the record
    // was left unchanged above.
    record.setValue(u"Scode"_s, QString(sortCode + u'/' + number));
}

QString publisherByIsbn(Database &db, const QString &isbn)
{
    // The 978 form first (the form prefixes are kept in), then the older 10-digit form.
    QStringList forms;
    // A form already listed is dropped so its prefixes are not queried twice, and an empty form is
    // skipped.
    for (const QString &form : {Isbn::toIsbn13(isbn), Isbn::toIsbn10(isbn), Isbn::compact(isbn)}) {
        if (!form.isEmpty() && !forms.contains(form))
            forms << form;
    }
    for (const QString &form : forms) {
        // Prefixes grow from 4 characters up to 10 or the form's length, and are compared with the
        // stored ISBN stripped of hyphens. A limit of 2 is enough to tell one match from several,
        // so a prefix shared by publishers moves on to the next longer one.
        for (int n = 4; n <= 10 && n <= form.size(); ++n) {
            const ResultSet rows =
                db.query(u"select Code from Bookpub where replace(Isbn, '-', '') = ?"_s + db.dialect().limitClause(2),
                         {form.left(n)});
            if (rows.count() == 1)
                return rows.at(0, 0).toString();
        }
    }
    return {};
}

ResultSet copySources(Database &db, BookTable source, const QString &isbn)
{
    const QStringList spellings = Isbn::storedSpellings(isbn);
    if (spellings.isEmpty())
        return {};
    QVariantList params;
    for (const QString &s : spellings)
        params << s;
    // Each stored spelling of the ISBN is bound as one parameter of the in list; rows come in Id
    // order.
    return db.query(u"select * from "_s + tableName(source) + u" where BookIsbn in "_s + inList(params.size()) +
                        u" order by Id"_s,
                    params);
}

const QStringList &copyFields()
{
    static const QStringList fields{
        u"Name"_s,     u"YName"_s,     u"CodeSet"_s,  u"Scode"_s,    u"SortCode"_s, u"Publisher"_s,  u"Writer"_s,
        u"PubDate"_s,  u"BookPrice"_s, u"AvePrice"_s, u"BookPage"_s, u"BookIsbn"_s, u"Translator"_s, u"Attach"_s,
        u"language"_s, u"Print"_s,     u"Size"_s,     u"Grade"_s,    u"Supplier"_s, u"RegDate"_s,    u"Remarks"_s,
        u"BookPosi"_s, u"IsLimit"_s,   u"SortNum"_s,  u"PubNum"_s,   u"Remarks1"_s};
    return fields;
}

void copyDescription(EditRecord &record, const ResultSet &sources, qsizetype row)
{
    CatalogueRules::copyFields(record, sources, row, copyFields());
}

void copyMarc(EditRecord &record, const MarcBook &book)
{
    for (qsizetype i = 0; i < MarcBook::kTextCount; ++i) {
        // Only non-empty MARC texts are written, so a box the operator filled survives a blank in
        // the MARC record; the price is set only when the book yields one.
        if (!book.texts()[i].isEmpty())
            record.setValue(MarcBook::textColumns()[i], book.texts()[i]);
    }
    if (const std::optional<double> price = book.bookPrice())
        record.setValue(u"BookPrice"_s, *price);
}

bool copySaved(Database &db, BookTable table, qint64 id, EditRecord &record)
{
    const ResultSet saved = db.query(u"select * from "_s + tableName(table) + u" where Id = ?"_s, {id});
    // A vanished row returns false with the record untouched; otherwise the first row is copied
    // with the same field list as an ISBN match.
    if (saved.isEmpty())
        return false;
    copyDescription(record, saved, 0);
    return true;
}

CatalogueRules::Refusal CheckData(Database &db, Prompt &prompt, BookTable table, const EditRecord &record)
{
    const bool catalogue = table == BookTable::Catalogue;
    // The pre-catalogue needs no number; title and class are required for both, checked before any
    // lookup.
    if ((catalogue && record.text(u"Code"_s).isEmpty()) || record.text(u"Name"_s).isEmpty() ||
        record.text(u"SortCode"_s).isEmpty()) {
        prompt.info(u"图书编号、中文名称和类别必须填写！"_s);
        return CatalogueRules::Refusal::Missing;
    }
    if (!catalogue)
        return CatalogueRules::Refusal::None;
    // Checked again here: another desk may have taken the number since the box was left.
    if (!checkCode(db, prompt, record.text(u"Code"_s), CatalogueRules::storedCode(record)))
        return CatalogueRules::Refusal::CodeTaken;
    if (!checkClass(db, prompt, record.text(u"SortCode"_s)))
        return CatalogueRules::Refusal::NoSuchClass;
    return CatalogueRules::Refusal::None;
}

void BeforeSave(Database &db, BookTable table, EditRecord &record)
{
    CatalogueRules::fillInputCodes(record);
    if (table != BookTable::Catalogue)
        return;
    // An edited copy only carries its loans to a changed number or class; the order-line count
    // below is for new copies only.
    if (record.mode() == EditRecord::Mode::Edit) {
        CatalogueRules::carryLoans(db, Collection::books(), record);
        return;
    }
    record.zeroIfEmpty({u"Times"_s});
    const QString isbn = record.text(u"BookIsbn"_s);
    // Every BookShort row with the same title or ISBN gets one more BeBuy, a null count taken as
    // 0. An empty ISBN is bound as null, and "= null" is never true in SQL, so only the title can
    // match then.
    db.exec(u"update BookShort set BeBuy = coalesce(BeBuy, 0) + 1 where Name = ? or BookIsbn = ?"_s,
            {record.text(u"Name"_s), isbn.isEmpty() ? QVariant() : QVariant(isbn)});
}

} // namespace tarvo::BookRecords
