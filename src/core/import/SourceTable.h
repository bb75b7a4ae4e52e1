#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tarvo {

// A file read as a table of text rows, one row at a time, so that a sheet of a
// hundred thousand rows never has to be held in memory. Cells hold the text a
// spreadsheet shows: numbers without a trailing ".0", dates as yyyy-MM-dd.
//
// Reading stops at the end of the data or at the first fault; a fault leaves
// error() non-empty, so rows read up to it are never taken for the whole file.
class SourceTable
{
public:
    virtual ~SourceTable() = default;
    Q_DISABLE_COPY_MOVE(SourceTable)

    // The widest row; for workbooks the width the sheet declares.
    virtual int columnCount() const = 0;
    // The number of rows, exact when isRowCountExact(), else the sheet's own estimate.
    virtual qsizetype rowCount() const = 0;
    virtual bool isRowCountExact() const = 0;
    // Names the file gives its columns (a DBF's fields); empty when the names are
    // in the rows themselves, as in a spreadsheet's title row.
    virtual QStringList columnNames() const { return {}; }

    // The next row into `row`; false at the end of the data or on a fault.
    virtual bool readRow(QStringList &row) = 0;

    QString error() const { return m_error; }
    // Things the operator should know that do not stop the reading (columns left out).
    QStringList notices() const { return m_notices; }
    void addNotice(const QString &notice) { m_notices << notice; }

protected:
    SourceTable() = default;
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    // Messages name the file as the operator chose it in the file dialog.
    static QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

private:
    QString m_error;
    QStringList m_notices;
};

} // namespace tarvo
