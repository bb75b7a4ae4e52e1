/*
 * Builds the magazine catalogue's list and search conditions and applies its editor rules: the
 * delete and save checks, numbering a copy within its class, copying an issue's description from
 * another copy, and the writes that go with a save. Every query is built on the items table name
 * held in kItems. In the editor, numberCopy takes its number from nextSortNum, and CheckData runs
 * checkCode and checkClass so a save re-checks what leaving the boxes checked. BeforeSave uses the
 * record's mode to tell an edit from an add, and only an add touches the subscription lines.
 */
#include "Magazines.h"

#include "CatalogueRules.h"
#include "Collection.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/framework/EditRecord.h"

using namespace Qt::StringLiterals;

namespace tarvo::Magazines {

namespace {

// Bound once to the collection's items table name; every query in this file is built from it.
const QString &kItems = Collection::magazines().items;

} // namespace

ListQuery list(const SqlCondition &condition)
{
    return {u"select * from "_s + kItems + condition.whereClause(), condition.params(), u"Code"_s, u"Id"_s};
}

SqlCondition quickSearch(Engine engine, const QString &codeOrName, const QString &sortCode)
{
    // Trimmed once so the contains condition and the quick search get the same text.
    const QString text = codeOrName.trimmed();
    return CatalogueRules::quickSearch(
        engine, CatalogueRules::copyTextContains(engine, Collection::magazines(), {}, {u"Code"_s, u"Name"_s}, text),
        text, sortCode);
}

SqlCondition searchCondition(const SearchInput &in)
{
    SqlCondition c;
    c.contains(u"Code"_s, in.code.trimmed());
    // The title condition is built only for a non-blank name, unlike the plain contains and equals
    // calls.
    if (!in.name.trimmed().isEmpty())
        c.also(CatalogueRules::titleOrInitials(in.name.trimmed()));
    c.contains(u"Scode"_s, in.scode.trimmed())
        .contains(u"Publisher"_s, in.publisher.trimmed())
        .contains(u"BookIsbn"_s, in.isbn.trimmed())
        .contains(u"SortCode"_s, in.sortCode.trimmed())
        .contains(u"Writer"_s, in.writer.trimmed())
        .equals(u"BookPosi"_s, in.bookPosi.trimmed())
        .equals(u"Orderyear"_s, in.year.trimmed())
        .equals(u"PeriodNo"_s, in.periodNo.trimmed())
        .also(CatalogueRules::copyState(in.state.trimmed()))
        .contains(u"Remarks"_s, in.remarks.trimmed());
    // A copy saved before the radios existed counts as a back issue.
    c.also(in.currentIssues ? SqlCondition(u"IsNew = ?"_s, {true})
                            : SqlCondition(u"(IsNew = ? or IsNew is null)"_s, {false}));
    return c;
}

bool CheckDelete(Database &db, Prompt &prompt, const QString &code)
{
    if (!CatalogueRules::onLoan(db, Collection::magazines(), code))
        return true;
    prompt.info(u"该书籍正在外借,不能删除!"_s);
    return false;
}

bool checkCode(Database &db, Prompt &prompt, const QString &code, const QString &exceptCode)
{
    return CatalogueRules::checkCode(db, prompt, Collection::magazines(), code, exceptCode);
}

bool checkClass(Database &db, Prompt &prompt, const QString &sortCode)
{
    return CatalogueRules::checkClass(db, prompt, sortCode, u"无此类别!"_s);
}

QString nextSortNum(Database &db, const QString &sortCode)
{
    // The call numbers of the class: "G2/" begins them, so G21/40 is not among them.
    // Only the text after the first "/" counts, and only when it is a whole number.
    const QString prefix = sortCode + u'/';
    // Starting at zero makes a class with no numbered copies give "1".
    qint64 largest = 0;
    const ResultSet rows =
        db.query(u"select Scode from "_s + kItems + u" where substr(Scode, 1, ?) = ?"_s, {prefix.size(), prefix});
    for (qsizetype row = 0; row < rows.count(); ++row) {
        bool whole = false;
        // "G2/15" gives 15 and "G2/ 7 " gives 7, while "G2/3a" or "G2/15/2" fail toLongLong and
        // are skipped.
        const qint64 number = rows.at(row, 0).toString().mid(prefix.size()).trimmed().toLongLong(&whole);
        if (whole && number > largest)
            largest = number;
    }
    return QString::number(largest + 1);
}

void numberCopy(Database &db, EditRecord &record)
{
    const QString sortCode = record.text(u"SortCode"_s);
    // Without a class no number can be chosen, so the record is left untouched.
    if (sortCode.isEmpty())
        return;
    const QString number = nextSortNum(db, sortCode);
    record.setValue(u"SortNum"_s, number);
    // For class "G2" whose largest number is 15 this sets SortNum "16" and Scode "G2/16".
    record.setValue(u"Scode"_s, QString(sortCode + u'/' + number));
}

void startYear(EditRecord &record, const QDate &businessDate)
{
    // Only an added copy with no year yet gets one, so an edited copy or a typed year is kept.
    if (record.mode() == EditRecord::Mode::Add && record.text(u"Orderyear"_s).isEmpty())
        record.setValue(u"Orderyear"_s, QString::number(businessDate.year()));
}

const QStringList &copyFields()
{
    // Built on first use and shared by later calls; Code is not among the 27, so a copy's own
    // number is never overwritten.
    static const QStringList fields{
        u"Name"_s,     u"Scode"_s,    u"SortCode"_s,  u"Publisher"_s, u"Writer"_s,   u"PubDate"_s, u"BookPrice"_s,
        u"AvePrice"_s, u"BookPage"_s, u"BookIsbn"_s,  u"Attach"_s,    u"language"_s, u"Print"_s,   u"Size"_s,
        u"Grade"_s,    u"Supplier"_s, u"RegDate"_s,   u"Remarks"_s,   u"BookPosi"_s, u"IsLimit"_s, u"Pubfreq"_s,
        u"PubNo"_s,    u"PeriodNo"_s, u"ZPeriodNo"_s, u"Orderyear"_s, u"PeriodSt"_s, u"SortNum"_s};
    return fields;
}

bool copyByIssn(Database &db, const QString &issn, EditRecord &record)
{
    const QString typed = issn.trimmed();
    if (typed.isEmpty())
        return false;
    // Ordering by Id with a one-row limit takes the earliest saved copy that has this ISSN.
    const ResultSet first = db.query(
        u"select * from "_s + kItems + u" where BookIsbn = ? order by Id"_s + db.dialect().limitClause(1), {typed});
    if (first.isEmpty())
        return false;
    CatalogueRules::copyFields(record, first, 0, copyFields());
    return true;
}

bool copySaved(Database &db, qint64 id, EditRecord &record)
{
    const ResultSet saved = db.query(u"select * from "_s + kItems + u" where Id = ?"_s, {id});
    if (saved.isEmpty())
        return false;
    CatalogueRules::copyFields(record, saved, 0, copyFields());
    return true;
}

CatalogueRules::Refusal CheckData(Database &db, Prompt &prompt, const EditRecord &record)
{
    if (record.text(u"Code"_s).isEmpty() || record.text(u"Name"_s).isEmpty() || record.text(u"SortCode"_s).isEmpty()) {
        prompt.info(u"期刊编号、名称和分类号必须填写！"_s);
        return CatalogueRules::Refusal::Missing;
    }
    // Checked again here: another desk may have taken the number since the box was left.
    if (!checkCode(db, prompt, record.text(u"Code"_s), CatalogueRules::storedCode(record)))
        return CatalogueRules::Refusal::CodeTaken;
    if (!checkClass(db, prompt, record.text(u"SortCode"_s)))
        return CatalogueRules::Refusal::NoSuchClass;
    return CatalogueRules::Refusal::None;
}

void BeforeSave(Database &db, EditRecord &record)
{
    CatalogueRules::fillInputCodes(record);
    if (record.mode() == EditRecord::Mode::Edit) {
        // An edit returns here, so neither Times nor the subscription counts change when a copy is
        // re-saved.
        CatalogueRules::carryLoans(db, Collection::magazines(), record);
        return;
    }
    record.zeroIfEmpty({u"Times"_s});
    const QString issn = record.text(u"BookIsbn"_s);
    db.exec(u"update "_s + Collection::magazines().orders +
                u" set BeBuy = coalesce(BeBuy, 0) + 1 where Name = ? or BookIsbn = ?"_s,
            {record.text(u"Name"_s), issn.isEmpty() ? QVariant() : QVariant(issn)});
}

} // namespace tarvo::Magazines
