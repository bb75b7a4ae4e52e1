#pragma once

#include "SourceTable.h"
#include "XlsxPart.h"
#include "XlsxWorkbook.h"

#include <memory>
#include <optional>

namespace tarvo {

// One sheet of an .xlsx workbook, streamed row by row from its XML. Rows come in
// sheet order from row 1, a row the sheet leaves out as a blank row, so row n here
// is row n in the spreadsheet; a row ends at its last cell with a value. Merged
// cells hold their value in the first cell only, as in the sheet itself. A cell
// that names no style shows numbers in its row's or its column's format, as the
// spreadsheet shows them (some programs format whole columns only).
class XlsxTable final : public SourceTable
{
public:
    // `sheet` names the sheet; the first sheet when empty.
    static std::unique_ptr<XlsxTable> open(const QString &path, const QString &sheet, QString *error);
    static QStringList sheetNames(const QString &path, QString *error);

    int columnCount() const override { return m_columns; }
    qsizetype rowCount() const override { return m_rows; }
    bool isRowCountExact() const override { return false; }
    bool readRow(QStringList &row) override;

private:
    struct SheetRow
    {
        qsizetype number = 0;
        QStringList cells;
    };

    explicit XlsxTable(std::unique_ptr<XlsxWorkbook> workbook);

    bool start(const QString &sheet);
    // The next row holding a value, or nothing at the end of the sheet or on a fault.
    std::optional<SheetRow> nextFilledRow();
    // `inherited`: the style of a cell that names none, its row's or its column's.
    QString readCell(qsizetype inherited);
    // The style the column (counted from 1) gives its cells; 0 for none.
    qsizetype columnStyle(int column) const;

    std::unique_ptr<XlsxWorkbook> m_workbook;
    std::unique_ptr<XlsxPart> m_sheet;
    QString m_sheetName;
    struct ColumnStyle
    {
        int first;
        int last;
        qsizetype style;
    };
    QList<ColumnStyle> m_columnStyles;
    std::optional<SheetRow> m_pending;
    qsizetype m_nextNumber = 1;
    qsizetype m_lastNumber = 0;
    int m_columns = 0;
    qsizetype m_rows = 0;
};

} // namespace tarvo
