/*
 * Serves a large SELECT to a grid a page at a time. The constructor reads the column names and
 * marks text columns other than dates for pinyin collation. requery then splits the rows into
 * segments and counts them. With a row key, a page is read by keyset: it continues from the
 * remembered key of a neighbouring row, first reading keys in order and then the full rows by key.
 * Without a row key, pages are read by limit and offset in unkeyedOrder. Up to kPagesKept pages
 * are cached in least-recently-used order, and requery (called by sortBy and clearSort) clears the
 * cache, the remembered keys and the sums.
 */
#include "PagedResult.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/PinyinOrder.h"
#include "core/db/Schema.h"

#include <QSqlField>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {
// At most 12 cached pages of kPageSize rows each, so 3072 rows are held at most.
constexpr int kPagesKept = 12;

} // namespace

PagedResult::PagedResult(Database &db, QString select, QVariantList params, QString order, QString rowKey)
    : m_db(db)
    , m_select(std::move(select))
    , m_params(std::move(params))
    , m_order(std::move(order))
    , m_rowKey(std::move(rowKey))
{
    const QSqlRecord record = m_db.columns(m_select, m_params);
    for (int i = 0; i < record.count(); ++i) {
        m_fields << record.fieldName(i);
        // Dates are text in SQLite: they sort as they are, through their own indexes.
        m_pinyinFields << (record.field(i).metaType().id() == QMetaType::QString &&
                           !Schema::isDateColumn(record.fieldName(i)));
    }
    // m_fields must be filled first, because planSegments and countRows look up the sort and key
    // fields by name.
    requery();
}

PagedResult::~PagedResult() = default;

// Compares names without regard to case, so "id" finds "Id". Returns -1 when no field matches.
int PagedResult::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString PagedResult::sortExpression(int column) const
{
    const QString field = u"q."_s + m_fields.at(column);
    // Expects a valid column index; text columns get the collated expression, so they sort in
    // pinyin order.
    return m_pinyinFields.at(column) ? PinyinOrder::collated(field) : field;
}

void PagedResult::planSegments()
{
    m_segments.clear();
    // With no row key, or with a key that is not in the result, no segment is planned and the list
    // is read unkeyed.
    const int keyColumn = m_rowKey.isEmpty() ? -1 : fieldIndex(m_rowKey);
    if (keyColumn < 0)
        return;
    int sortColumn = -1;
    bool descending = m_sortDescending;
    if (!m_sortField.isEmpty()) {
        sortColumn = fieldIndex(m_sortField);
    } else {
        // The statement's own order is read by key when it is one field, the row key
        // following or not.
        QStringList parts = m_order.split(u',', Qt::SkipEmptyParts);
        for (QString &part : parts)
            part = part.simplified();
        // The key is dropped here because every segment adds it again as the final tiebreaker.
        if (!parts.isEmpty() && fieldIndex(parts.last()) == keyColumn)
            parts.removeLast();
        if (parts.size() > 1)
            return;
        descending = false;
        if (parts.size() == 1) {
            const QStringList words = parts.first().split(u' ');
            sortColumn = fieldIndex(words.first());
            // A term with more than two words, or a field not in the result, cannot be mirrored by
            // key comparison, so the list falls back to unkeyed reading.
            if (sortColumn < 0 || words.size() > 2)
                return;
            // Only a second word of "desc" reads descending; any other second word reads
            // ascending.
            descending = words.size() == 2 && words.at(1).compare(u"desc", Qt::CaseInsensitive) == 0;
        }
    }
    const Segment byKey{{}, {keyColumn}, descending};
    // Sorting by the key itself needs no split, since the key is never empty.
    if (sortColumn < 0 || sortColumn == keyColumn) {
        m_segments << byKey;
        return;
    }
    const QString field = u"q."_s + m_fields.at(sortColumn);
    Segment empty = byKey;
    empty.where = field + u" is null"_s;
    const Segment set{field + u" is not null"_s, {sortColumn, keyColumn}, descending};
    // Null sort values sit in their own key-only segment, because a row-value comparison involving
    // null never holds. Ascending puts that segment first; descending puts it last.
    m_segments = descending ? QList<Segment>{set, empty} : QList<Segment>{empty, set};
}

QString PagedResult::selectFromRows(const QString &columns) const
{
    // A few rows out of many, found through other indexes than the order's: read once
    // and sorted, where an engine might rather walk the order's index past every row
    // that does not match.
    if (m_count <= kFewRows) {
        // Only what the segments order and compare by is kept.
        QStringList kept;
        // Columns are gathered across all segments, so the empty segment's "is null" filter still
        // finds the sort column in q. Duplicates are skipped.
        for (const Segment &segment : m_segments) {
            for (int column : segment.keyColumns) {
                if (!kept.contains(u"q."_s + m_fields.at(column)))
                    kept << u"q."_s + m_fields.at(column);
            }
        }
        return u"with q as materialized (select "_s + kept.join(u", "_s) + u" from ("_s + m_select + u") q) select "_s +
               columns + u" from q"_s;
    }
    return u"select "_s + columns + u" from ("_s + m_select + u") q"_s;
}

void PagedResult::countRows()
{
    // A result without a row key (a costly grouping, perhaps) is read from its start
    // at once: when it is shorter than a page, that read is its count too.
    if (!keyed()) {
        // Reading the first page of an unkeyed result: if it comes back short, it is the whole
        // result, so its size is the count and it is cached as page 0.
        Rows first = readUnkeyed(0, kPageSize);
        if (first.size() < kPageSize) {
            m_count = first.size();
            m_recentPages.append(0);
            m_pages.insert(0, std::move(first));
            return;
        }
    }
    m_count = m_db.countRows(m_select, m_params);
    // Of two segments, one holds the rows with the sort field empty.
    qsizetype empty = 0;
    // Example: 1000 rows, 40 of them with no sort value, ascending. The empty segment then covers
    // 0..40 and the set segment covers 40..1000; descending, the set segment comes first at
    // 0..960.
    if (m_segments.size() == 2 && m_count > 0) {
        // Which of the two segments holds "is null" depends on the sort direction.
        const QString where =
            m_segments.first().where.endsWith(u" is null"_s) ? m_segments.first().where : m_segments.last().where;
        empty = m_db.scalar(u"select count(*) from ("_s + m_select + u") q where "_s + where, m_params).toLongLong();
    }
    qsizetype start = 0;
    for (Segment &segment : m_segments) {
        const bool emptyRows = m_segments.size() == 2 && segment.where.endsWith(u" is null"_s);
        segment.count = m_segments.size() == 1 ? m_count : (emptyRows ? empty : m_count - empty);
        segment.start = start;
        start += segment.count;
    }
}

QString PagedResult::keyOrder(const Segment &segment, bool reversed) const
{
    // Every key column gets the same direction, so the order agrees with the tuple comparison in
    // keyComparison. Example: a descending segment read in reverse uses " asc".
    const QString direction = segment.descending != reversed ? u" desc"_s : u" asc"_s;
    QStringList terms;
    for (int column : segment.keyColumns)
        terms << sortExpression(column) + direction;
    return terms.join(u", "_s);
}

QString PagedResult::keyComparison(const Segment &segment, const QString &comparison) const
{
    // The collation goes with the values: SQLite reads a range of an index only for
    // a row of plain columns on the left.
    QStringList columns, values;
    for (int column : segment.keyColumns) {
        columns << u"q."_s + m_fields.at(column);
        values << (m_pinyinFields.at(column) ? PinyinOrder::collated(u"?"_s) : u"?"_s);
    }
    // The result looks like "(q.SortCode, q.Id) > (collated ?, ?)". Its values must be bound in
    // keyColumns order, which is the order keyOf returns.
    return u"("_s + columns.join(u", "_s) + u") "_s + comparison + u" ("_s + values.join(u", "_s) + u')';
}

QVariantList PagedResult::keyOf(const Segment &segment, const QVariantList &row) const
{
    QVariantList key;
    for (int column : segment.keyColumns)
        key << row.at(column);
    return key;
}

std::optional<QVariantList> PagedResult::knownKey(const Segment &segment, qsizetype local) const
{
    // Keys are stored under absolute positions (segment.start plus local), so one map serves both
    // segments. Positions outside this segment give nothing.
    if (local < 0 || local >= segment.count)
        return std::nullopt;
    const auto it = m_keysAt.constFind(segment.start + local);
    return it == m_keysAt.cend() ? std::nullopt : std::optional<QVariantList>(*it);
}

void PagedResult::remember(const Segment &segment, qsizetype local, const QVariantList &row) const
{
    // The method is const but writes the mutable key map, so reads made through const methods
    // still leave anchors behind.
    m_keysAt.insert(segment.start + local, keyOf(segment, row));
}

PagedResult::Rows PagedResult::rowsOf(const QString &sql, const QVariantList &params) const
{
    const ResultSet rs = m_db.query(sql, params);
    Rows rows;
    rows.reserve(rs.count());
    // Copies each result row into a list of m_fields.size() values by column index. This relies on
    // "select * from (statement) q" returning the statement's columns in order.
    for (qsizetype r = 0; r < rs.count(); ++r) {
        QVariantList row;
        row.reserve(m_fields.size());
        for (int c = 0; c < m_fields.size(); ++c)
            row << rs.at(r, c);
        rows << std::move(row);
    }
    return rows;
}

PagedResult::Rows PagedResult::readFromKey(const Segment &segment, const QVariantList *key, const QString &comparison,
                                           qsizetype n, bool backward, qsizetype offset) const
{
    QStringList conditions;
    // The segment's own filter (null or not null) always applies, and the key comparison is added
    // only when a key is given.
    if (!segment.where.isEmpty())
        conditions << segment.where;
    QVariantList params = m_params;
    if (key) {
        conditions << keyComparison(segment, comparison);
        params += *key;
    }
    // The page's keys first, then its rows by row key: a column the engine computes for
    // each row (a name read by code) is then computed for the page alone, not for every
    // row the order passes over.
    QStringList columns;
    for (int column : segment.keyColumns)
        columns << u"q."_s + m_fields.at(column);
    const QString sql = selectFromRows(columns.join(u", "_s)) +
                        (conditions.isEmpty() ? QString() : u" where "_s + conditions.join(u" and "_s)) +
                        u" order by "_s + keyOrder(segment, backward) + m_db.dialect().limitClause(n, offset);
    const ResultSet keys = m_db.query(sql, params);
    if (keys.isEmpty())
        return {};
    // planSegments always puts the row key last among the key columns, so it is the last selected
    // column.
    const int rowKey = segment.keyColumns.last();
    QVariantList rowKeys;
    for (qsizetype r = 0; r < keys.count(); ++r)
        rowKeys << keys.at(r, int(columns.size()) - 1);
    const Rows found = rowsOf(u"select * from ("_s + m_select + u") q where q."_s + m_fields.at(rowKey) + u" in ("_s +
                                  QStringList(rowKeys.size(), u"?"_s).join(u", "_s) + u')',
                              m_params + rowKeys);
    QHash<QString, qsizetype> foundAt;
    for (qsizetype r = 0; r < found.size(); ++r)
        foundAt.insert(found.at(r).at(rowKey).toString(), r);
    Rows rows;
    rows.reserve(rowKeys.size());
    for (const QVariant &key : std::as_const(rowKeys)) {
        // A row another desk deleted between the two reads is left out.
        if (const auto it = foundAt.constFind(key.toString()); it != foundAt.cend())
            rows << found.at(*it);
    }
    // A backward read returns keys nearest the anchor first; reversing restores the segment's
    // order.
    if (backward)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

QVariantList PagedResult::keyAt(const Segment &segment, qsizetype skipped, bool fromEnd) const
{
    QStringList columns;
    for (int column : segment.keyColumns)
        columns << u"q."_s + m_fields.at(column);
    // The row that many places from the start (or, in reverse order, from the end) is found with a
    // limit of 1 at that offset. An empty key means the segment is shorter than that.
    const QString sql = selectFromRows(columns.join(u", "_s)) +
                        (segment.where.isEmpty() ? QString() : u" where "_s + segment.where) + u" order by "_s +
                        keyOrder(segment, fromEnd) + m_db.dialect().limitClause(1, skipped);
    const ResultSet rs = m_db.query(sql, m_params);
    QVariantList key;
    for (int c = 0; !rs.isEmpty() && c < columns.size(); ++c)
        key << rs.at(0, c);
    return key;
}

PagedResult::Rows PagedResult::readSegment(const Segment &segment, qsizetype from, qsizetype to) const
{
    // In the segment's order a later row has a greater key (a smaller one, descending).
    const QString after = segment.descending ? u"<"_s : u">"_s;
    const QString before = segment.descending ? u">"_s : u"<"_s;
    const qsizetype n = to - from;
    Rows rows;
    // Cases are tried in order: start of segment, previous row's key known (scrolling down), page
    // ending at segment end (read backward), next row's key known (scrolling up), a known key
    // inside the page, and otherwise a position lookup.
    if (from == 0) {
        rows = readFromKey(segment, nullptr, {}, n, false);
    } else if (const auto previous = knownKey(segment, from - 1)) {
        rows = readFromKey(segment, &*previous, after, n, false);
    } else if (to == segment.count) {
        rows = readFromKey(segment, nullptr, {}, n, true);
    } else if (const auto next = knownKey(segment, to)) {
        rows = readFromKey(segment, &*next, before, n, true);
    } else {
        qsizetype anchor = from + 1;
        // Looks through the page's positions for a key remembered from an earlier read or a
        // locate.
        while (anchor < to && !knownKey(segment, anchor))
            ++anchor;
        if (anchor < to) {
            // A located row within the page: the rows before it and from it on.
            const QVariantList key = *knownKey(segment, anchor);
            // Example: from 512, to 768 and a known key at 600 give 88 rows read backward below
            // the key. Then 168 rows are read from the key on, the key's own row included through
            // ">=" or "<=".
            rows = readFromKey(segment, &key, before, anchor - from, true) +
                   readFromKey(segment, &key, after + u'=', to - anchor, false);
        } else {
            // Nothing read nearby: the key at the page's first (or last) row, counted
            // from the nearer end through the index alone, then the page by key.
            const bool fromEnd = from > segment.count - to;
            const QVariantList key = keyAt(segment, fromEnd ? segment.count - to : from, fromEnd);
            rows = key.isEmpty() ? Rows() : readFromKey(segment, &key, (fromEnd ? before : after) + u'=', n, fromEnd);
        }
    }
    if (!rows.isEmpty()) {
        // The first and last keys are remembered so the neighbouring pages can continue from them
        // by key.
        remember(segment, from, rows.first());
        remember(segment, from + rows.size() - 1, rows.last());
    }
    return rows;
}

QString PagedResult::unkeyedOrder() const
{
    QStringList order;
    if (!m_sortField.isEmpty())
        order << sortExpression(fieldIndex(m_sortField)) + (m_sortDescending ? u" desc"_s : u" asc"_s);
    for (const QString &part : m_order.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        const int column = fieldIndex(words.first());
        order << (column < 0 ? part.simplified() : sortExpression(column) + u' ' + words.mid(1).join(u' '));
    }
    return order.isEmpty() ? QString() : u" order by "_s + order.join(u", "_s);
}

PagedResult::Rows PagedResult::readUnkeyed(qsizetype from, qsizetype n) const
{
    // Offset reading: each page's cost grows with how far into the result it starts.
    return rowsOf(u"select * from ("_s + m_select + u") q"_s + unkeyedOrder() + m_db.dialect().limitClause(n, from),
                  m_params);
}

const PagedResult::Rows &PagedResult::page(qsizetype index) const
{
    auto it = m_pages.find(index);
    if (it != m_pages.end()) {
        // A cache hit moves the page to the end of the recency list, so the least recently used
        // page is the one evicted.
        m_recentPages.removeOne(index);
        m_recentPages.append(index);
        return *it;
    }
    // The oldest page is evicted before the new one is added, so at most kPagesKept pages are
    // held.
    if (m_recentPages.size() >= kPagesKept)
        m_pages.remove(m_recentPages.takeFirst());
    const qsizetype from = index * kPageSize;
    const qsizetype to = std::min<qsizetype>(m_count, from + kPageSize);
    Rows rows;
    if (!keyed()) {
        rows = readUnkeyed(from, to - from);
    } else {
        for (const Segment &segment : m_segments) {
            // A page can span two segments. Example: with the empty segment at 0..40, page 0 reads
            // its 40 rows, then local rows 0..216 of the set segment.
            const qsizetype first = std::max(from, segment.start);
            const qsizetype last = std::min(to, segment.start + segment.count);
            if (first < last)
                rows += readSegment(segment, first - segment.start, last - segment.start);
        }
    }
    m_recentPages.append(index);
    return *m_pages.insert(index, std::move(rows));
}

QVariant PagedResult::value(qsizetype row, int column) const
{
    // Out-of-range rows or columns give a null QVariant.
    if (row < 0 || row >= m_count || column < 0 || column >= m_fields.size())
        return {};
    const Rows &rows = page(row / kPageSize);
    // Example: row 600 lies on page 2 at offset 88. A page that came back short, after rows were
    // deleted meanwhile, gives null past its end.
    const qsizetype offset = row % kPageSize;
    return offset < rows.size() ? rows.at(offset).at(column) : QVariant();
}

QVariant PagedResult::value(qsizetype row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

void PagedResult::sortBy(const QString &field, bool descending)
{
    // An unknown field throws DbError and leaves the current sort unchanged.
    if (fieldIndex(field) < 0)
        throw DbError(u"字段不存在: "_s + field);
    m_sortField = field;
    m_sortDescending = descending;
    requery();
}

void PagedResult::clearSort()
{
    m_sortField.clear();
    m_sortDescending = false;
    requery();
}

void PagedResult::requery()
{
    // Cached pages, keys and sums describe positions in the old order, so they are cleared before
    // the segments are planned and counted again.
    m_pages.clear();
    m_recentPages.clear();
    m_keysAt.clear();
    m_sums.clear();
    planSegments();
    // Planning comes first because countRows fills in the counts and starts of the planned
    // segments.
    countRows();
}

double PagedResult::sum(const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(u"字段不存在: "_s + field);
    // Sums are cached under the field's name as stored, so case variants of a name share one
    // entry.
    if (const auto it = m_sums.constFind(m_fields.at(column)); it != m_sums.cend())
        return *it;
    double total = 0;
    // A result within one page is summed where it is.
    if (m_count <= kPageSize) {
        // Reads page 0 if it is not cached yet. A null SQL sum of an empty column converts to 0.
        for (const QVariantList &row : page(0))
            total += row.at(column).toDouble();
    } else {
        total = m_db.scalar(u"select sum(q."_s + m_fields.at(column) + u") from ("_s + m_select + u") q"_s, m_params)
                    .toDouble();
    }
    m_sums.insert(m_fields.at(column), total);
    return total;
}

qsizetype PagedResult::locate(const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    // Returns -1 for an unknown field or a null value.
    if (column < 0 || value.isNull())
        return -1;
    // Look in the pages read already before asking the engine.
    const QString wanted = value.toString();
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        for (qsizetype r = 0; r < it->size(); ++r) {
            if (it->at(r).at(column).toString().compare(wanted, Qt::CaseInsensitive) == 0)
                return it.key() * kPageSize + r;
        }
    }
    const QString match = u"q."_s + m_fields.at(column) + u" = ?"_s;
    if (!keyed()) {
        const QVariant position =
            m_db.scalar(u"select min(n) - 1 from (select row_number() over ("_s + unkeyedOrder().trimmed() +
                            u") as n, q.* from ("_s + m_select + u") q) q where "_s + match,
                        m_params + QVariantList{value});
        return position.isNull() ? -1 : position.toLongLong();
    }
    // The first matching row in list order; its position is the rows before its key.
    for (const Segment &segment : m_segments) {
        const QString where = segment.where.isEmpty() ? QString() : segment.where + u" and "_s;
        const Rows found = rowsOf(u"select * from ("_s + m_select + u") q where "_s + where + match + u" order by "_s +
                                      keyOrder(segment, false) + m_db.dialect().limitClause(1),
                                  m_params + QVariantList{value});
        if (found.isEmpty())
            continue;
        const QVariantList key = keyOf(segment, found.first());
        const QString before = segment.descending ? u">"_s : u"<"_s;
        const qsizetype local = m_db.scalar(u"select count(*) from ("_s + m_select + u") q where "_s + where +
                                                keyComparison(segment, before),
                                            m_params + key)
                                    .toLongLong();
        // A row added since the count (by another desk) is past the end: not in this list.
        if (local >= segment.count)
            return -1;
        // The located key becomes an anchor, so readSegment can read the page around it by key.
        remember(segment, local, found.first());
        return segment.start + local;
    }
    return -1;
}

} // namespace tarvo
