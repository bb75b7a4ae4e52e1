#pragma once

#include "GridData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tarvo {

class Database;

// A SELECT too large to hold in memory, as a list window shows it: the engine
// counts it and sorts it, and rows are read a page at a time as they come into
// view, so opening and scrolling a million rows stay fast and memory stays flat.
//
// With a row key (a unique, never empty column such as "Id") the rows are read by
// key: a page continues from the last row of its neighbour through an index in the
// list's order, so no page costs more than reading it, whatever the sort. Text is
// in pinyin order. Empty values come first in ascending order, last in descending.
class PagedResult : public GridRows
{
public:
    // select: the statement without ORDER BY; order: its own order ("Id", "Code",
    // "ReturnDate, Id"); rowKey: the unique key of its rows, or none.
    PagedResult(Database &db, QString select, QVariantList params, QString order, QString rowKey = {});
    ~PagedResult() override;
    PagedResult(const PagedResult &) = delete;
    PagedResult &operator=(const PagedResult &) = delete;

    qsizetype count() const override { return m_count; }
    QVariant value(qsizetype row, int column) const override;
    const QStringList &fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    QVariant value(qsizetype row, const QString &field) const;

    // Orders the rows by a field; equal values keep the order of their row keys
    // (reversed when descending).
    void sortBy(const QString &field, bool descending);
    // The statement's own order again.
    void clearSort();
    // Counts, sorts and reads the rows again (after a change), in the current order.
    void requery();
    // The sum of a field over all rows, for a grid's footer; kept until the next requery.
    double sum(const QString &field) const;
    // The position of the first row whose field equals the value without regard to
    // case, or -1.
    qsizetype locate(const QString &field, const QVariant &value);

    static constexpr int kPageSize = 256;
    // Up to this many rows a keyed list is read sorted as a whole; beyond, through the
    // order's index.
    static constexpr qsizetype kFewRows = 10'000;

private:
    // A run of rows in one order, read by key: with a sort field, its rows with the
    // field empty and those with it set are two segments.
    struct Segment
    {
        QString where;
        QList<int> keyColumns;
        bool descending = false;
        qsizetype start = 0;
        qsizetype count = 0;
    };
    using Rows = QList<QVariantList>;

    bool keyed() const { return !m_segments.isEmpty(); }
    void planSegments();
    void countRows();
    QString keyOrder(const Segment &segment, bool reversed) const;
    // "(key columns) comparison (their values)", for the values bound after it.
    QString keyComparison(const Segment &segment, const QString &comparison) const;
    QString sortExpression(int column) const;
    QVariantList keyOf(const Segment &segment, const QVariantList &row) const;
    std::optional<QVariantList> knownKey(const Segment &segment, qsizetype local) const;
    void remember(const Segment &segment, qsizetype local, const QVariantList &row) const;

    // The key of the row that many rows from the segment's start (or end); empty past it.
    QVariantList keyAt(const Segment &segment, qsizetype skipped, bool fromEnd) const;
    // Rows [from, to) of a segment, counted within it.
    Rows readSegment(const Segment &segment, qsizetype from, qsizetype to) const;
    // Up to n rows next to a key (or from the segment's end), in the segment's order.
    Rows readFromKey(const Segment &segment, const QVariantList *key, const QString &comparison, qsizetype n,
                     bool backward, qsizetype offset = 0) const;
    // Without a row key: the statement's rows in " order by …", skipped by offset.
    QString unkeyedOrder() const;
    Rows readUnkeyed(qsizetype from, qsizetype n) const;
    Rows rowsOf(const QString &sql, const QVariantList &params) const;
    // "select columns from" the statement's rows, as q.
    QString selectFromRows(const QString &columns) const;
    const Rows &page(qsizetype index) const;

    Database &m_db;
    QString m_select;
    QVariantList m_params;
    QString m_order;
    QString m_rowKey;
    QStringList m_fields;
    QList<bool> m_pinyinFields;

    QString m_sortField;
    bool m_sortDescending = false;
    QList<Segment> m_segments;
    qsizetype m_count = 0;

    mutable QHash<qsizetype, Rows> m_pages;
    mutable QList<qsizetype> m_recentPages;
    // The keys of rows read or located so far, by position: where the next read starts.
    mutable QHash<qsizetype, QVariantList> m_keysAt;
    mutable QHash<QString, double> m_sums;
};

} // namespace tarvo
