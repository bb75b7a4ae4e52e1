/*
 * Collects a reader's fines for late returns. loadReader finds the reader and fills the list of
 * unpaid fines, select turns one list row into a Selection priced at today's daily fine,
 * applyDeduction waives days of it, and collect writes the amount paid. The reader, the list, the
 * selection and the running total are shared state. loadReader resets the selection and the total,
 * and a collect whose update ran clears the selection and reloads the list, so the next fine has
 * to be picked again. Every amount passes through roundMoney.
 */
#include "FineDesk.h"

#include "core/app/AppState.h"
#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FailureReason.h"
#include "core/db/Transaction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Money is kept to four decimals, as the database stores it.
double roundMoney(double amount)
{
    // Rounds half away from zero at the fourth decimal: 2.5 days at 0.15 gives 0.375, which stays
    // 0.375, while 0.123456 becomes 0.1235.
    return std::round(amount * 10000.0) / 10000.0;
}

} // namespace

FineDesk::FineDesk(Database &db, Prompt &prompt, const SysParams &params, const Collection &collection)
    : m_db(db)
    , m_prompt(prompt)
    , m_params(params)
    , m_collection(collection)
{}

bool FineDesk::loadReader(const QString &code)
{
    ResultSet rs = m_db.query(u"select Code, Name, Sax, SortCode, TelDay, Department from ReaderInfo where Code = ?"_s,
                              {code.trimmed()});
    // An unknown number clears the reader, the selection, the total and the list together, so no
    // collect can run against an earlier reader.
    if (rs.isEmpty()) {
        // Nothing of the reader shown before may be collected under a mistyped number.
        m_reader.reset();
        m_selection.reset();
        m_total.reset();
        m_fines = ResultSet();
        m_prompt.info(u"没有此读者,请重新输入!"_s);
        return false;
    }
    m_reader = Reader{rs.text(u"Code"),     rs.text(u"Name"),   rs.text(u"Sax"),
                      rs.text(u"SortCode"), rs.text(u"TelDay"), rs.text(u"Department")};
    // The selection and the total are dropped before the reload, because the list rows they refer
    // to change.
    m_selection.reset();
    m_total.reset();
    reloadFines();
    return true;
}

void FineDesk::reloadFines()
{
    // Each issue column comes out as "b.<column>, " so that it fits between b.Name and
    // a.BorrowDate in the select list.
    QString issue;
    for (const QString &column : m_collection.issueColumns)
        issue += u"b."_s + column + u", "_s;
    // Only returned loans whose IsPay is false or null and whose ExceedFund is nonzero are listed.
    // They are ordered by ReturnDate and then Id, and select reads row indexes in this same order.
    m_fines =
        m_db.query(u"select a.Id, a.Code, b.Name, "_s + issue +
                       u"a.BorrowDate, a.ReturnDate, a.ExceedDay, a.ExceedFund from "_s + m_collection.loans +
                       u" a left join "_s + m_collection.items + u" b"_s +
                       u" on a.Code = b.Code where a.Rcode = ? and a.State = '已还'"
                       " and (a.IsPay = ? or a.IsPay is null) and a.ExceedFund <> 0 order by a.ReturnDate, a.Id"_s,
                   {m_reader->Code, false});
}

bool FineDesk::select(qsizetype row)
{
    if (row < 0 || row >= m_fines.count())
        return false;
    // The row's fields are read at this position. Orderyear and PeriodNo are read only when the
    // collection's issue columns put them in the result.
    m_fines.setPosition(row);
    Selection s;
    s.Id = m_fines.integer(u"Id");
    s.Code = m_fines.text(u"Code");
    s.Name = m_fines.text(u"Name");
    if (m_fines.hasField(u"Orderyear")) {
        s.Orderyear = m_fines.text(u"Orderyear");
        s.PeriodNo = m_fines.text(u"PeriodNo");
    }
    s.ExceedDay = m_fines.real(u"ExceedDay");
    // Offered at today's daily fine; the stored amount is only shown in the list.
    s.Price = m_params.*m_collection.perFine;
    s.ExceedFund = roundMoney(s.ExceedDay * s.Price);
    s.RealFund = s.ExceedFund;
    m_selection = s;
    return true;
}

bool FineDesk::applyDeduction(double days)
{
    if (!m_selection)
        return false;
    Selection &s = *m_selection;
    // The deduction is priced at the same daily fine. Two days at 0.1 takes 0.2 off 0.3, which
    // leaves RealFund at 0.1. Waiving every overdue day leaves 0.
    const double deduction = roundMoney(days * s.Price);
    if (days < 0 || deduction > s.ExceedFund) {
        m_prompt.info(u"扣减天数不能超过逾期天数，也不能为负数！"_s);
        return false;
    }
    s.MinDay = days;
    s.MinFund = deduction;
    s.RealFund = roundMoney(s.ExceedFund - deduction);
    return true;
}

FineDesk::CollectResult FineDesk::collect()
{
    if (!m_reader) {
        m_prompt.info(u"会员卡号必须填写！"_s);
        return CollectResult::Refused;
    }
    if (!m_selection) {
        m_prompt.info(u"书籍编码必须填写！"_s);
        return CollectResult::Refused;
    }
    // A zero amount due is refused, while a RealFund of zero after a full waiver is still written.
    if (m_selection->ExceedFund == 0) {
        m_prompt.info(u"应罚金额不能为空或零！"_s);
        return CollectResult::Refused;
    }
    const double paid = m_selection->RealFund;
    int changed = 0;
    try {
        Transaction transaction(m_db);
        // Only an unpaid fine of this reader changes: a fine collected meanwhile at
        // another desk changes no row and is not taken twice.
        changed = m_db.exec(u"update "_s + m_collection.loans +
                                u" set IsPay = ?, ExceedFund = ? where Id = ? and Rcode = ? and State = '已还'"
                                " and (IsPay = ? or IsPay is null)"_s,
                            {true, paid, m_selection->Id, m_reader->Code, false});
        // The transaction is committed only when exactly one row matched.
        if (changed == 1)
            transaction.commit();
    } catch (const DbError &e) {
        // A database failure keeps the selection and the list, so the same fine can be collected
        // again.
        m_prompt.info(withReason(u"存盘失败！"_s, m_db, e));
        return CollectResult::Failed;
    }
    m_selection.reset();
    reloadFines();
    // The list is reloaded in both cases, so a fine collected elsewhere drops out of it.
    if (changed != 1) {
        m_prompt.info(u"这笔罚款已在别处收取，本次未收款！"_s);
        return CollectResult::AlreadyCollected;
    }
    m_prompt.info(u"罚款成功!"_s);
    // The first payment turns the empty total into a number. Later payments add to it, rounded
    // again each time.
    m_total = roundMoney(m_total.value_or(0) + paid);
    return CollectResult::Collected;
}

QString FineDesk::amountText(double amount)
{
    // Two decimals are shown when the amount has no more than cents. 1.5 shows as "1.50", and
    // 0.375 shows as "0.3750".
    const double cents = std::round(amount * 100.0) / 100.0;
    return QString::number(amount, 'f', std::abs(amount - cents) < 1e-9 ? 2 : 4);
}

} // namespace tarvo
