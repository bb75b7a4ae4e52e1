/*
 * Maps a source table's rows onto named columns: the constructor finds the header, picks the
 * column range and keeps named columns, and next maps each later row onto them.
 */
#include "ImportSource.h"

#include "SourceTable.h"

using namespace Qt::StringLiterals;

namespace tarvo {

ImportSource::ImportSource(SourceTable &table, int headerRow, qint64 rowCount, int firstColumn, int columnCount)
    : m_table(table)
{
    QStringList headers = table.columnNames();
    if (headers.isEmpty()) {
        QStringList row;
        // After the loop `row` holds row `headerRow`, and m_row counts the rows read so rowNumber
        // matches the sheet's numbering.
        while (m_row < headerRow && table.readRow(row))
            ++m_row;
        if (m_row < headerRow) {
            if (table.error().isEmpty())
                m_error = u"源文件不到%1行，没有可作列名的行"_s.arg(headerRow);
            return;
        }
        headers = row;
    }
    const qsizetype first = qMax(firstColumn, 1) - 1;
    // firstColumn counts from 1; e.g. 10 headers with firstColumn 3 and columnCount 4 keep indices
    // 2 to 5.
    const qsizetype end = columnCount > 0 ? qMin(headers.size(), first + columnCount) : headers.size();
    const QStringList names = columnNames(headers.mid(first, qMax<qsizetype>(end - first, 0)));
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!names.at(i).isEmpty()) {
            m_columns << names.at(i);
            m_cells << int(first + i);
        }
    }
    if (rowCount > 0)
        m_lastRow = m_row + rowCount;
}

QStringList ImportSource::columnNames(const QStringList &headers)
{
    QStringList names;
    for (const QString &header : headers) {
        QString name = header.trimmed();
        // Without regard to case, a repeat grows a 1 until unique: A, a, A become A, a1, A11;
        // blank names stay blank.
        while (!name.isEmpty() && names.contains(name, Qt::CaseInsensitive))
            name += u'1';
        names << name;
    }
    return names;
}

bool ImportSource::next(QStringList &values)
{
    if (!m_error.isEmpty() || (m_lastRow > 0 && m_row >= m_lastRow))
        return false;
    QStringList row;
    if (!m_table.readRow(row))
        return false;
    ++m_row;
    values.clear();
    for (int cell : std::as_const(m_cells))
        values << row.value(cell);
    return true;
}

QString ImportSource::error() const
{
    return m_error.isEmpty() ? m_table.error() : m_error;
}

} // namespace tarvo
