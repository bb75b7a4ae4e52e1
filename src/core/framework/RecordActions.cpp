/*
 * Provides the save and delete actions for edit forms. Each one runs its optional check first and
 * then does its work inside a Transaction. DbError is reported through Prompt and turned into a
 * return value rather than rethrown.
 */
#include "RecordActions.h"

#include "EditRecord.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FailureReason.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace tarvo::RecordActions {

// Returns false when the check refuses or the save fails. Only DbError is caught; other exceptions
// reach the caller.
bool SaveRecord(Database &db, Prompt &prompt, EditRecord &record, const std::function<bool()> &checkData,
                const std::function<void()> &beforeSave)
{
    if (checkData && !checkData())
        return false;
    // The record is snapshotted before beforeSave and post change it, so a failed save can put it
    // back as it was.
    const EditRecord::Snapshot before = record.snapshot();
    try {
        Transaction transaction(db);
        // beforeSave runs inside the same transaction as the post.
        if (beforeSave)
            beforeSave();
        record.post();
        transaction.commit();
        return true;
    } catch (const DbError &e) {
        record.restore(before);
        // With what the librarian can act on: a row deleted meanwhile, a full disk, a
        // value too long for its field.
        prompt.info(withReason(u"存盘失败！"_s, db, e, record.table().name));
        return false;
    }
}

// Results: Refused by the check, Cancelled by the user, NothingToDelete for a null key, Deleted,
// or Failed on DbError. An unknown table or field throws instead.
DeleteResult DeleteRecord(Database &db, Prompt &prompt, const QString &table, const QString &keyField,
                          const QVariant &key, const std::function<bool()> &checkDelete,
                          const std::function<void()> &beforeDelete)
{
    if (checkDelete && !checkDelete())
        return DeleteResult::Refused;
    if (prompt.question(u"是否删除此记录？"_s, u"询问"_s, Prompt::Button::Ok | Prompt::Button::Cancel,
                        Prompt::Button::Ok) != Prompt::Button::Ok)
        return DeleteResult::Cancelled;
    const TableDef *def = Schema::table(table);
    const ColumnDef *column = def ? def->column(keyField) : nullptr;
    // This throw sits outside the try, so it reaches the caller rather than the prompt.
    if (!column)
        throw DbError(u"字段不存在: "_s + table + u'.' + keyField);
    try {
        Transaction transaction(db);
        // A null key is caught only after the user has confirmed, and the empty transaction is
        // committed.
        if (key.isNull()) {
            transaction.commit();
            return DeleteResult::NothingToDelete;
        }
        if (beforeDelete)
            beforeDelete();
        // The statement uses the table and column names as Schema defines them, and the key is
        // bound as a parameter.
        db.exec(u"delete from "_s + def->name + u" where "_s + column->name + u" = ?"_s, {key});
        transaction.commit();
        return DeleteResult::Deleted;
    } catch (const DbError &) {
        prompt.info(u"删除出错！"_s);
        return DeleteResult::Failed;
    }
}

} // namespace tarvo::RecordActions
