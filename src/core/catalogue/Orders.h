#pragma once

#include "core/framework/ListQuery.h"
#include "core/framework/SqlCondition.h"

#include <QString>

namespace tarvo {

class Database;
class EditRecord;
class Prompt;
struct Collection;

// The order lines of a collection (征订: BookShort, Magzorder): titles ordered from a
// supplier, how many and at what price, and how many have arrived (BeBuy, counted
// by cataloguing).
namespace Orders {

// The lines a search finds (every line without a condition), by order number.
ListQuery list(const Collection &collection, const SqlCondition &condition = {});
// "登记编号/名称": the number or a title contains the text (the original title too,
// for books).
SqlCondition quickSearch(const Collection &collection, const QString &text);

// The entries of the search dialog; those of the other collection stay empty.
struct SearchInput
{
    QString code;
    QString name;
    QString yName; // books
    QString publisher;
    QString isbn;
    QString sortCode;
    QString writer;
    QString translator; // books
    QString postNo;     // magazines
    QString pubNo;      // magazines
    QString pubfreq;    // magazines
    QString tel;        // magazines
    QString linkMan;    // magazines
};
// Every entry filled restricts the lines; the ISBN is matched whole, and the class
// number contains the text when it is the only entry before it, else is it.
SqlCondition searchCondition(const Collection &collection, const SearchInput &input);

// "清除购齐": the lines whose copies have all arrived (no more, no fewer) go; how many.
int clearDelivered(Database &db, const Collection &collection);

// Leaving the number box of a new line: false after "该编号已有重码！请重新录入" when a
// line has the number.
bool checkCode(Database &db, Prompt &prompt, const Collection &collection, const QString &code);
// The amount of a line: quantity × price, to the cent; nothing while either is missing.
QVariant amount(const QString &quantity, const QString &price);

enum class Refusal { None, Missing, CodeTaken };
// The editor's check: number and title required ("编号和中文名称必须填写！"), a new
// line's number its own.
Refusal CheckData(Database &db, Prompt &prompt, const Collection &collection, const EditRecord &record);

} // namespace Orders

} // namespace tarvo
