#pragma once

#include "core/db/ConnectionTarget.h"
#include "core/db/ResultSet.h"
#include "core/framework/SqlCondition.h"

#include <QString>
#include <QStringList>

namespace tarvo {

class Database;
class EditRecord;
class Prompt;
struct Collection;

// What the book and the magazine catalogue share: how a title and a copy's state
// are searched, whether a number is taken or a copy is out, how a description is
// copied into a record.
namespace CatalogueRules {

// A copy's number or title (fields, of "Code" and "Name") contains the text; prefix
// names the table in a join ("a."). On SQLite, from three characters on, through the
// collection's trigram index of numbers and titles (BookInfoText, MagzInfoText),
// which matches text anywhere and, like the columns, without regard to letter case.
SqlCondition copyTextContains(Engine engine, const Collection &collection, const QString &prefix,
                              const QStringList &fields, const QString &text);
// The quick search of a catalogue list: with text in the number/title box, the
// copy's number or title matches (numberOrTitle), the call number is the text, or
// an input code of the title begins with it; else the class number contains the
// class box's text; else every row.
SqlCondition quickSearch(Engine engine, const SqlCondition &numberOrTitle, const QString &text,
                         const QString &sortCode);
// "field like text%" (prefix) or "%text%", without regard to case, in the form the
// engine's indexes serve: on PostgreSQL the lower-case text its trigram indexes hold,
// on SQLite the column itself (its own index serves a prefix).
SqlCondition textLike(Engine engine, const QString &field, const QString &text, bool prefix);
// A copy's number begins with the text, and the order of numbers, in the form the
// engine's index of numbers serves (PostgreSQL: lower case in byte order, a range).
SqlCondition codeBeginsWith(Engine engine, const QString &field, const QString &text);
QString codeOrder(Engine engine, const QString &field);
// The title contains the text, or one of its input codes begins with it.
SqlCondition titleOrInitials(const QString &text);
// The state box of a search dialog: 在馆, 外借 or 报废; anything else adds nothing.
SqlCondition copyState(const QString &state);

// Another copy of the collection (not the one stored as exceptCode) has the number.
bool codeTaken(Database &db, const Collection &collection, const QString &code, const QString &exceptCode);
// The copy is out: marked 外借, or with an open loan.
bool onLoan(Database &db, const Collection &collection, const QString &code);
// A class of the classification has the number.
bool classExists(Database &db, const QString &sortCode);
// Leaving the number box: false after "该图书已有重码！请重新录入" when another copy of
// the collection (not the one stored as exceptCode) has the number.
bool checkCode(Database &db, Prompt &prompt, const Collection &collection, const QString &code,
               const QString &exceptCode);
// Leaving the class box: a number the classification lacks is offered to be added
// under its nearest class; false after the refusal (each catalogue says it its way)
// when it is not added, an empty box included.
bool checkClass(Database &db, Prompt &prompt, const QString &sortCode, const QString &refusal);

// Why an editor's CheckData refused a record, so that the window puts the cursor
// in the box to correct.
enum class Refusal { None, Missing, CodeTaken, NoSuchClass };

// Copies the fields of the row into the record; prices as numbers.
void copyFields(EditRecord &record, const ResultSet &sources, qsizetype row, const QStringList &fields);
// The title's input codes (Py, Wb, Wbh); an empty title leaves them as they are.
void fillInputCodes(EditRecord &record);
// Inside the save's transaction, for a stored copy: when its number changed, its loans
// and reservations follow the new number; when its class changed, its loans are
// counted under the new class.
void carryLoans(Database &db, const Collection &collection, const EditRecord &record);
// The number the copy has in the table; empty for a copy not yet saved.
QString storedCode(const EditRecord &record);

} // namespace CatalogueRules

} // namespace tarvo
