#pragma once

#include "core/db/ResultSet.h"
#include "core/framework/ListQuery.h"
#include "core/framework/SqlCondition.h"

#include <QString>

namespace tarvo {

class Database;
class EditRecord;
class Prompt;
struct Collection;

// The discards of a collection (报废: BookReject, Magzreject): copies written off for
// wear, or because a reader lost or damaged them and paid an amount. A discarded
// copy is marked 报废; deleting its discard gives it its state back.
namespace Rejects {

// The discards a search finds, with their copies' titles and readers' names, by number.
ListQuery list(const Collection &collection, const SqlCondition &condition = {});
// The copy's number contains the text, else the reader's number does.
SqlCondition quickSearch(const QString &code, const QString &reader);

// The copy a discard is for (Name, Publisher, BookPrice, and for a magazine Writer,
// Orderyear, PeriodNo); empty when no copy has the number.
ResultSet copyOf(Database &db, const Collection &collection, const QString &code);
// The reader's name; empty when no reader has the number.
QString readerName(Database &db, const QString &code);

// The editor's check, before the save's transaction: the copy's number is required
// ("图书编号必须填写！") and must be a copy's ("无此编号图书,请重新输入!"); a copy on loan
// is discarded only when the operator says so (the reader lost it; the loan stays).
bool CheckData(Database &db, Prompt &prompt, const Collection &collection, const EditRecord &record);
// Inside the save's transaction: the copy is marked 报废; a discard moved to another
// copy gives the first its state back.
void BeforeSave(Database &db, const Collection &collection, const EditRecord &record);
// Inside the delete's transaction: the copy gets its state back, 外借 while a loan of
// it is open, else none.
void restoreCopy(Database &db, const Collection &collection, const QString &code);

} // namespace Rejects

} // namespace tarvo
