/*
 * Reads one sheet of a legacy Excel workbook through FreeXL and returns it as rows of text. open()
 * creates the table, then load() opens and checks the FreeXL handle, then start() selects the
 * sheet and scans every cell to find the last row and column that hold a value. Only after that
 * does readRow() return rows, starting from the top. Failures are reported through fail(), and
 * readRow() stops once error() holds text. The handle stays in m_handle from load() until the
 * destructor.
 */
#include "XlsTable.h"

#include "WorkbookMessage.h"
#include "XlsxNumber.h"

#include <QFile>

#include <freexl.h>

namespace tarvo {

using namespace Qt::StringLiterals;

XlsTable::XlsTable(const QString &path)
    : m_path(path)
{}

XlsTable::~XlsTable()
{
    // FreeXL wants its handle closed even when opening failed.
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<XlsTable> XlsTable::open(const QString &path, const QString &sheet, QString *error)
{
    std::unique_ptr<XlsTable> table(new XlsTable(path));
    // The order matters because start() needs the handle that load() opened. On either failure the
    // table is dropped, and its destructor closes the handle.
    if (!table->load() || !table->start(sheet)) {
        if (error)
            *error = table->error();
        return nullptr;
    }
    return table;
}

QStringList XlsTable::sheetNames(const QString &path, QString *error)
{
    // Listing sheets only needs load(); no sheet is selected or scanned.
    XlsTable table(path);
    if (!table.load()) {
        if (error)
            *error = table.error();
        return {};
    }
    return table.names();
}

bool XlsTable::load()
{
    // FreeXL takes a narrow path, so the name is converted by QFile::encodeName to the file
    // system's encoding.
    const int status = freexl_open(QFile::encodeName(m_path).constData(), &m_handle);
    if (status == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        return fail(
            u"文件“%1”不是Excel工作簿：其中没有工作表数据（可能是Word等其他程序的文件）。"_s.arg(fileNameOf(m_path)));
    if (status == FREEXL_INVALID_CFBF_HEADER || status == FREEXL_CFBF_INVALID_SIGNATURE)
        return fail(WorkbookMessage::invalid(m_path));
    if (status != FREEXL_OK)
        return fail(WorkbookMessage::damaged(m_path, u"FreeXL错误代码%1"_s.arg(status)));
    // The cells of an encrypted workbook would be read as garbage.
    unsigned int password = 0;
    // A failed password query is treated like an encrypted workbook, so the workbook is refused
    // rather than read.
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK || password == FREEXL_BIFF_OBFUSCATED)
        return fail(WorkbookMessage::encrypted(m_path));
    // Rejecting a workbook with no sheets here guarantees that start() has a sheet at index 0.
    if (names().isEmpty())
        return fail(WorkbookMessage::noSheets(m_path));
    return true;
}

QStringList XlsTable::names() const
{
    QStringList list;
    unsigned int count = 0;
    // If the count query fails, count stays 0 and the list comes back empty.
    freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK)
            list << QString::fromUtf8(name);
    }
    return list;
}

bool XlsTable::start(const QString &sheet)
{
    const QStringList sheets = names();
    // An empty name selects the first sheet; a name not in the list gives -1. Names are compared
    // exactly, including case.
    const qsizetype index = sheet.isEmpty() ? 0 : sheets.indexOf(sheet);
    if (index < 0)
        return fail(WorkbookMessage::noSuchSheet(m_path, sheet));
    m_sheetName = sheets.at(index);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        return fail(WorkbookMessage::damaged(m_path, u"工作表“%1”"_s.arg(m_sheetName)));
    // The sheet's declared size may take in blank rows and columns at its end.
    QString text;
    // Example: a declared size of 10 rows by 8 columns, with values only in A1 and C4, gives
    // m_rows 4 and m_columns 3. m_columns is the widest column found across all rows.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            // An unreadable cell stops the scan; cellText() has already recorded the fault.
            if (!cellText(r, c, text))
                return false;
            if (!text.isEmpty()) {
                m_rows = r + 1;
                m_columns = qMax(m_columns, c + 1);
            }
        }
    }
    if (m_rows == 0)
        return fail(WorkbookMessage::emptySheet(m_path, m_sheetName));
    return true;
}

bool XlsTable::cellText(unsigned int row, unsigned short column, QString &text)
{
    FreeXL_CellValue value;
    if (freexl_get_cell_value(m_handle, row, column, &value) != FREEXL_OK) {
        text.clear();
        // The row in the message is counted from 1, as the sheet shows it.
        return fail(WorkbookMessage::damaged(m_path, u"工作表“%1”第%2行"_s.arg(m_sheetName).arg(row + 1)));
    }
    switch (value.type) {
    case FREEXL_CELL_INT:
        text = QString::number(value.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        text = XlsxNumber::generalText(value.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // FreeXL already delivers dates and times as text, so they are taken as they are.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        text = QString::fromUtf8(value.value.text_value);
        break;
    case FREEXL_CELL_DATETIME:
        // A date and time at midnight is shown as the date, as in .xlsx workbooks.
        text = QString::fromUtf8(value.value.text_value);
        // The check matches the nine characters of " 00:00:00" and removes them, leaving only the
        // date part.
        if (text.endsWith(u" 00:00:00"_s))
            text.chop(9);
        break;
    // Empty, null and any other cell types read as empty text.
    default:
        text.clear();
        break;
    }
    return true;
}

bool XlsTable::readRow(QStringList &row)
{
    row.clear();
    // Rows stop after the last row with a value, and also after any earlier fault, so a failed
    // read is never retried.
    if (m_next >= m_rows || !error().isEmpty())
        return false;
    QString text;
    for (unsigned short c = 0; c < m_columns; ++c) {
        if (!cellText(m_next, c, text))
            return false;
        row << text;
    }
    // Trailing empty cells are dropped, so a blank row comes out as an empty list and a row can be
    // shorter than columnCount().
    while (!row.isEmpty() && row.last().isEmpty())
        row.removeLast();
    // The position advances only after the whole row has been read without a fault.
    ++m_next;
    return true;
}

} // namespace tarvo
