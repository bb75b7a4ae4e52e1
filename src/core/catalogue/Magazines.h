#pragma once

#include "CatalogueRules.h"
#include "core/db/ConnectionTarget.h"
#include "core/framework/ListQuery.h"
#include "core/framework/SqlCondition.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo {

class Database;
class EditRecord;
class Prompt;

// The magazine catalogue (MagzInfo, one row per copy of an issue): what its list
// window searches and what its editor checks, numbers, copies and writes besides
// the record.
namespace Magazines {

// Without a condition every copy, as the list opens.
ListQuery list(const SqlCondition &condition = {});

// "条形码/名称/索刊号": a copy's number or title contains the text (through the
// trigram index on SQLite), the call number is the text, or an input code of the
// title begins with it; else "分类号": the class number contains the text.
SqlCondition quickSearch(Engine engine, const QString &codeOrName, const QString &sortCode = {});

// The boxes of the search dialog; every one filled restricts the result, and the
// radios always choose current or back issues.
struct SearchInput
{
    QString code;
    QString name;
    QString periodNo;
    QString scode;
    QString publisher;
    QString isbn;
    QString sortCode;
    QString writer;
    QString bookPosi;
    QString year;
    QString state; // 在馆 / 外借 / 报废; anything else adds nothing
    QString remarks;
    bool currentIssues = true;
};
SqlCondition searchCondition(const SearchInput &input);

// A copy on loan cannot go: "该书籍正在外借,不能删除!".
bool CheckDelete(Database &db, Prompt &prompt, const QString &code);

// Leaving the number box: false after "该图书已有重码！请重新录入" when a copy other
// than exceptCode (the copy's own stored number) has the number.
bool checkCode(Database &db, Prompt &prompt, const QString &code, const QString &exceptCode = {});
// Leaving the class box: false after "无此类别!" when no class has the number.
bool checkClass(Database &db, Prompt &prompt, const QString &sortCode);

// The next number within a class, from the call numbers "class/number" of the
// class's copies: one more than the largest whole number after the first "/"
// ("1" when there is none). A call number of another class that merely begins the
// same (G21/40 for G2) takes no part, nor does one whose number is not whole.
QString nextSortNum(Database &db, const QString &sortCode);
// A new copy's number within its class and its call number SortCode/SortNum.
void numberCopy(Database &db, EditRecord &record);

// A new copy is subscribed in the business date's year (not the clock's), unless
// it was given a year already.
void startYear(EditRecord &record, const QDate &businessDate);

// The 27 fields an issue's description is copied by (from the previous copy
// saved, or from an issue with the same ISSN); never the number of a copy.
const QStringList &copyFields();
// Leaving the ISSN box: the fields of the first copy with this ISSN, copied into
// the record; false when no copy has it.
bool copyByIssn(Database &db, const QString &issn, EditRecord &record);
// The description of the copy saved under the Id; false when it is gone.
bool copySaved(Database &db, qint64 id, EditRecord &record);

// The editor's CheckData: number, title and class are required, the number must be
// the copy's own and the class must exist. Says why.
CatalogueRules::Refusal CheckData(Database &db, Prompt &prompt, const EditRecord &record);

// Inside the save's transaction: the title's input codes; a copy whose number
// changed takes its loans and reservations along; a new copy is counted as bought
// against the subscription lines of its title or ISSN.
void BeforeSave(Database &db, EditRecord &record);

} // namespace Magazines

} // namespace tarvo
