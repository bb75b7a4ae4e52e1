#pragma once

#include <QDate>
#include <QString>

namespace tarvo {

// What the operator asked a circulation query for, from a condition dialog, the
// window's own boxes or tarvodb's options. What is left empty adds nothing.
struct QueryInput
{
    enum class LoanState { All, Out, Returned };

    QDate from; // the period, both ends included
    QDate to;
    QDate date;           // the day of a daily report or of the overdue list
    QString reader;       // a reader code contains it
    QString item;         // an item code contains it
    QString department;   // the reader's department is exactly it
    QString operatorName; // the operator's name contains it
    LoanState state = LoanState::All;
    int minLoans = 0;   // rankings: loans in the period at least
    int minOverdue = 0; // reader rankings: late returns so far at least
    // The window's check box: 有预约 on loans, 未交罚款 on returns.
    bool narrowed = false;
    // The overdue list's 今日到期: due on the date rather than before it.
    bool dueOnDate = false;

    // The period a condition dialog offers: the first day of the business date's
    // month to the business date, on the given day.
    static QueryInput forBusinessDate(const QDate &businessDate)
    {
        QueryInput input;
        input.from = QDate(businessDate.year(), businessDate.month(), 1);
        input.to = businessDate;
        input.date = businessDate;
        return input;
    }
};

} // namespace tarvo
