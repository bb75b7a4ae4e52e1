#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {

class SourceTable;

// The rows of a source as the import reads them: named columns and the data rows
// under them. A file that names its columns itself (a DBF) has every record as a
// data row; in a sheet the row `headerRow` holds the names and the rows below it
// are the data. Columns with a blank header are left out.
class ImportSource
{
public:
    // rowCount > 0 reads at most that many data rows (the wizard's estimated rows);
    // columns are taken from firstColumn on, at most columnCount of them when it is > 0.
    ImportSource(SourceTable &table, int headerRow = 1, qint64 rowCount = 0, int firstColumn = 1, int columnCount = 0);

    // The column names as the mapping uses them: a name met before gets "1" appended.
    const QStringList &columns() const { return m_columns; }
    static QStringList columnNames(const QStringList &headers);

    // The next data row, one value per column; false at the end or on a fault.
    bool next(QStringList &values);
    // The last row read, numbered as the sheet numbers its rows (a DBF's record number).
    qint64 rowNumber() const { return m_row; }
    // Why reading stopped early; empty at the end of the data.
    QString error() const;

private:
    SourceTable &m_table;
    QStringList m_columns;
    QList<int> m_cells; // the file's column of each named column
    qint64 m_row = 0;
    qint64 m_lastRow = 0; // 0: up to the end
    QString m_error;
};

} // namespace tarvo
