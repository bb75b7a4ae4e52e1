#pragma once

#include "SourceTable.h"

#include <memory>

namespace tarvo {

// One sheet of an Excel 97-2003 workbook (.xls, and the older BIFF versions) read
// through FreeXL, which gives every text in UTF-8 whatever the workbook's code page
// and tells date cells by their format. Rows come in sheet order from row 1, a blank
// row as an empty one, each ending at its last cell with a value; numbers show in
// general form, since FreeXL does not tell the other number formats.
class XlsTable final : public SourceTable
{
public:
    // `sheet` names the sheet; the first sheet when empty.
    static std::unique_ptr<XlsTable> open(const QString &path, const QString &sheet, QString *error);
    static QStringList sheetNames(const QString &path, QString *error);
    ~XlsTable() override;

    int columnCount() const override { return m_columns; }
    qsizetype rowCount() const override { return m_rows; }
    bool isRowCountExact() const override { return true; }
    bool readRow(QStringList &row) override;

private:
    explicit XlsTable(const QString &path);

    // Opens the workbook; false with the reason in error().
    bool load();
    QStringList names() const;
    // Chooses the sheet and finds its last row and column with a value.
    bool start(const QString &sheet);
    // A cell's text; false, with the fault in error(), when FreeXL cannot read it.
    bool cellText(unsigned row, unsigned short column, QString &text);

    QString m_path;
    const void *m_handle = nullptr;
    QString m_sheetName;
    int m_columns = 0;
    qsizetype m_rows = 0;
    unsigned m_next = 0;
};

} // namespace tarvo
