/*
 * Keeps the reader register in ReaderInfo. It builds list and search conditions over the number,
 * the name and the name's input codes Py, Wb and Wbh. It runs the checks a reader dialog needs on
 * leaving a box and on saving. Its save hook refreshes the input codes and moves loans to a
 * changed number. It also links and loads photos, and deletes a reader together with the reader's
 * rows in BorrowInfo and BorrowInfo1. storedCode, the number as loaded in edit mode, is what tells
 * a renumbered reader from a new one.
 */
#include "Readers.h"

#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "core/framework/EditRecord.h"
#include "core/framework/InputCodes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo::Readers {

namespace {

// Whether a reader other than exceptCode already has the number.
bool codeTaken(Database &db, const QString &code, const QString &exceptCode)
{
    // A new reader has no row of its own to exclude, so any row with the number counts. When
    // editing, a number equal to exceptCode never counts as taken: with code A1 and exceptCode A1,
    // the second query can match nothing.
    if (exceptCode.isEmpty())
        return db.exists(u"select 1 from ReaderInfo where Code = ?"_s, {code});
    return db.exists(u"select 1 from ReaderInfo where Code = ? and Code <> ?"_s, {code, exceptCode});
}

// The name, or one of its initials beginning with the text.
QList<SqlCondition> nameOrInitials(const QString &text)
{
    // Callers combine these as alternatives through anyOf. The name matches anywhere, while the
    // initials match only at their start, so "zs" matches a Py beginning with zs.
    return {SqlCondition().contains(u"Name"_s, text), SqlCondition().beginsWith(u"Py"_s, text),
            SqlCondition().beginsWith(u"Wb"_s, text), SqlCondition().beginsWith(u"Wbh"_s, text)};
}

// Why the reader cannot go, or nothing.
QString openLoans(Database &db, const QString &code)
{
    // Books are checked before magazines, so a reader who holds both hears only the book message.
    if (db.exists(u"select 1 from BorrowInfo where Rcode = ? and State = '未还'"_s, {code}))
        return u"该读者还有未还图书,不能删除!"_s;
    if (db.exists(u"select 1 from BorrowInfo1 where Rcode = ? and State = '未还'"_s, {code}))
        return u"该读者还有未还期刊,不能删除!"_s;
    return {};
}

} // namespace

ListQuery list(const SqlCondition &condition)
{
    return {u"select * from ReaderInfo"_s + condition.whereClause(), condition.params(), u"Code"_s, u"Code"_s};
}

SqlCondition quickSearch(const QString &text)
{
    const QString t = text.trimmed();
    // The number is one more alternative beside the name ones, so a single box searches both.
    return SqlCondition().anyOf(QList<SqlCondition>{SqlCondition().contains(u"Code"_s, t)} + nameOrInitials(t));
}

SqlCondition searchCondition(const SearchInput &input)
{
    const QString tel = input.tel.trimmed();
    // Each chained field is a separate restriction. The three telephone columns are alternatives,
    // so a number found in any one of them matches.
    return SqlCondition()
        .contains(u"Code"_s, input.code.trimmed())
        .anyOf(nameOrInitials(input.name.trimmed()))
        .equals(u"SortCode"_s, input.sortCode.trimmed())
        .equals(u"Department"_s, input.department.trimmed())
        .anyOf({SqlCondition().contains(u"TelDay"_s, tel), SqlCondition().contains(u"TelNight"_s, tel),
                SqlCondition().contains(u"HandTel"_s, tel)})
        .contains(u"Addr"_s, input.addr.trimmed());
}

QString storedCode(const EditRecord &record)
{
    // The number is read from the snapshot's loaded values under lower-case "code" rather than
    // from the current box, so a number typed over still yields the old one.
    return record.mode() == EditRecord::Mode::Edit ? record.snapshot().loaded.value(u"code"_s).toString() : QString();
}

bool checkCode(Database &db, Prompt &prompt, const QString &code, const QString &exceptCode)
{
    // A blank number passes here because CheckData refuses it; the trimmed number is what gets
    // looked up.
    if (code.trimmed().isEmpty() || !codeTaken(db, code.trimmed(), exceptCode))
        return true;
    prompt.info(u"该读者已有重码！请重新录入"_s);
    return false;
}

bool checkType(Database &db, Prompt &prompt, const QString &sortCode)
{
    // Unlike checkCode, an empty type fails and is reported.
    if (!sortCode.trimmed().isEmpty() && db.exists(u"select 1 from ReaderType where Code = ?"_s, {sortCode.trimmed()}))
        return true;
    prompt.info(u"无此类别!"_s);
    return false;
}

Refusal CheckData(Database &db, Prompt &prompt, const EditRecord &record)
{
    const QString code = record.text(u"Code"_s);
    // Any of the three missing fields gives the same message and the same refusal.
    if (code.isEmpty() || record.text(u"Name"_s).isEmpty() || record.text(u"SortCode"_s).isEmpty()) {
        prompt.info(u"读者编号、姓名和类别必须填写！"_s);
        return Refusal::Missing;
    }
    // Checked again here: another desk may have taken the number since the box was left.
    if (!checkCode(db, prompt, code, storedCode(record)))
        return Refusal::CodeTaken;
    // checkType trims the type before looking it up.
    if (!checkType(db, prompt, record.text(u"SortCode"_s)))
        return Refusal::NoSuchType;
    return Refusal::None;
}

void BeforeSave(Database &db, EditRecord &record)
{
    const QString name = record.text(u"Name"_s);
    if (!name.isEmpty()) {
        // The input codes follow the name. An emptied name leaves the old codes in place.
        const InputCodes codes = MakeInputCodes(name);
        record.setValue(u"Py"_s, codes.Py);
        record.setValue(u"Wb"_s, codes.Wb);
        record.setValue(u"Wbh"_s, codes.Wbh);
    }
    // Only a new reader's empty counters are zeroed; an edited reader's counters are left as they
    // are.
    if (record.mode() == EditRecord::Mode::Add)
        record.zeroIfEmpty({u"Times"_s, u"BookQty"_s, u"Overdue"_s, u"Times1"_s, u"BookQty1"_s, u"Overdue1"_s});
    // The number as stored, not as last typed: every loan of the reader follows.
    const QString stored = storedCode(record);
    const QString code = record.text(u"Code"_s);
    // New readers and unchanged numbers stop here, so only a renumbered reader touches the loan
    // tables.
    if (stored.isEmpty() || stored == code)
        return;
    // Book loans, then magazine loans, move from the old number to the new one. The reader row
    // itself is written by the save that calls this.
    db.exec(u"update BorrowInfo set Rcode = ? where Rcode = ?"_s, {code, stored});
    db.exec(u"update BorrowInfo1 set Rcode = ? where Rcode = ?"_s, {code, stored});
}

bool linkPhoto(EditRecord &record, const QString &file)
{
    QFile photo(file);
    // An unreadable or empty file leaves the record unchanged, because both values are set only
    // after a successful read.
    if (!photo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = photo.readAll();
    if (picture.isEmpty())
        return false;
    // Both the path and the bytes are kept, so photo() can use the bytes even when the file is
    // gone.
    record.setValue(u"Photo"_s, file);
    record.setValue(u"PhotoBmp"_s, picture);
    return true;
}

void removePhoto(EditRecord &record)
{
    record.setValue(u"Photo"_s, QVariant());
    record.setValue(u"PhotoBmp"_s, QVariant());
}

QByteArray photo(const QByteArray &stored, const QString &path, const QString &programFolder)
{
    // Stored bytes win. With neither bytes nor a path, the empty stored bytes are returned.
    if (!stored.isEmpty() || path.trimmed().isEmpty())
        return stored;
    // Takes the last segment after either kind of slash, so C:\Pics\r01.jpg gives r01.jpg.
    const QString name = path.trimmed().section(QRegularExpression(u"[/\\\\]"_s), -1);
    const QDir folder(programFolder);
    // The candidates are tried in order: the path as given, then the path inside the program
    // folder, then Bmp/name there. The first file that opens is returned, even if it is empty.
    for (const QString &candidate :
         {path.trimmed(), folder.filePath(path.trimmed()), folder.filePath(u"Bmp/"_s + name)}) {
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

bool CheckDelete(Database &db, Prompt &prompt, const QString &code)
{
    const QString refusal = openLoans(db, code);
    if (refusal.isEmpty())
        return true;
    prompt.info(refusal);
    return false;
}

DeleteResult DeleteReader(Database &db, Prompt &prompt, const QString &code)
{
    // The check runs before the question, so a reader with loans is refused without being asked.
    if (!CheckDelete(db, prompt, code))
        return DeleteResult::Refused;
    if (prompt.question(u"是否删除此记录,连同读者借书数据一起删除？"_s, u"询问"_s,
                        Prompt::Button::Ok | Prompt::Button::Cancel, Prompt::Button::Ok) != Prompt::Button::Ok)
        return DeleteResult::Cancelled;
    try {
        Transaction transaction(db);
        // Another desk may have lent to the reader while the question was open.
        const QString refusal = openLoans(db, code);
        // This second check runs inside the transaction, so a loan made in the meantime still
        // stops the delete.
        if (!refusal.isEmpty()) {
            transaction.rollback();
            prompt.info(refusal);
            return DeleteResult::Refused;
        }
        // The loan rows go first and the reader last, and the work is committed only after all
        // three deletes succeed.
        db.exec(u"delete from BorrowInfo where Rcode = ?"_s, {code});
        db.exec(u"delete from BorrowInfo1 where Rcode = ?"_s, {code});
        db.exec(u"delete from ReaderInfo where Code = ?"_s, {code});
        transaction.commit();
        return DeleteResult::Deleted;
    } catch (const DbError &) {
        prompt.info(u"删除出错！"_s);
        return DeleteResult::Failed;
    }
}

QStringList departments(Database &db)
{
    return WordList::words(db, u"Readerdept"_s);
}

const QList<WordList::Table> &wordTables()
{
    // The list is built once on the first call, in the order of the form's buttons.
    static const QList<WordList::Table> tables{
        {u"部门"_s, u"Readerdept"_s}, {u"地址"_s, u"ReaderAddr"_s}, {u"备注"_s, u"BookRemark"_s}};
    return tables;
}

} // namespace tarvo::Readers
