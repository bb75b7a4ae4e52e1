#pragma once

#include "core/app/AppState.h"

#include <QString>
#include <QStringList>

namespace tarvo {

// One of the library's two collections, books and magazines: the tables and
// columns the catalogue, the circulation desk, fines, overdue and reservation
// lists, orders, discards and input codes work on. The code is one; which
// collection it serves is this description.
struct Collection
{
    enum class Kind { Books, Magazines };

    Kind kind;
    QString itemWord;         // 图书 / 期刊, in captions
    QString items;            // BookInfo / MagzInfo: the copies
    QString loans;            // BorrowInfo / BorrowInfo1: loans and reservations
    QString rejects;          // BookReject / Magzreject: discarded copies
    QString rejectList;       // QryReject / QryReject1: discards with their copies and readers
    QString orders;           // BookShort / Magzorder: order lines
    QStringList issueColumns; // the columns that tell one issue of a title from another
    QStringList deskColumns;  // item columns a desk row shows beside the loan's own
    // Item columns the circulation queries show beside a loan, and beside a ranked copy.
    QStringList loanListColumns;
    QStringList rankingColumns;
    // ReaderInfo's counters of this collection.
    QString heldCount; // BookQty / BookQty1: items on loan now
    QString visits;    // Times / Times1: confirmed borrowings
    QString overdue;   // Overdue / Overdue1: late returns
    // ReaderType's limits of this collection.
    QString typeCount;          // CeQty / CeQty1: items a reader may hold
    QString typeDays;           // LimitDay / LimitDay1: loan period
    QString typeLimited;        // IsLimit / IsLimit1: no items marked 限制
    double SysParams::*perFine; // the daily fine
    bool renews;                // whether loans are renewed at the desk
    // TableCode of the desk grid's layout in each mode.
    QString borrowLayout;
    QString renewLayout;
    QString returnLayout;

    bool isBooks() const { return kind == Kind::Books; }
    bool operator==(const Collection &other) const { return kind == other.kind; }

    static const Collection &books();
    static const Collection &magazines();
};

} // namespace tarvo
