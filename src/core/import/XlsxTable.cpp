/*
 * Presents one sheet of an .xlsx workbook as rows of text, streamed from the sheet's XML part.
 * open() loads the workbook, then start() reads the sheet's declared size and column styles and
 * reads ahead to the first row holding text. readRow() returns an empty row for each number
 * skipped before the row waiting in m_pending, then that row, then reads ahead to the next filled
 * row. readCell() turns each cell into text, using the workbook's shared strings and number
 * formats.
 */
#include "XlsxTable.h"

#include "WorkbookMessage.h"

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

// "BC12" gives column 55 (counted from 1) and row 12; zero for what is missing.
std::pair<int, qsizetype> cellPosition(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    // Letters are counted in base 26 with A as 1: for "BC", B gives 2, then 2*26+3 = 55.
    // Everything after the letters is parsed as the row, so "12" alone gives column 0.
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
    return {column, reference.mid(i).toLongLong()};
}

} // namespace

XlsxTable::XlsxTable(std::unique_ptr<XlsxWorkbook> workbook)
    : m_workbook(std::move(workbook))
{}

QStringList XlsxTable::sheetNames(const QString &path, QString *error)
{
    const std::unique_ptr<XlsxWorkbook> workbook = XlsxWorkbook::open(path, error);
    return workbook ? workbook->sheetNames() : QStringList();
}

std::unique_ptr<XlsxTable> XlsxTable::open(const QString &path, const QString &sheet, QString *error)
{
    std::unique_ptr<XlsxWorkbook> workbook = XlsxWorkbook::open(path, error);
    if (!workbook)
        return nullptr;
    std::unique_ptr<XlsxTable> table(new XlsxTable(std::move(workbook)));
    if (!table->start(sheet)) {
        if (error)
            *error = table->error();
        return nullptr;
    }
    return table;
}

bool XlsxTable::start(const QString &sheet)
{
    // The sheet is refused as missing only when no part is found and its name is not among the
    // workbook's sheets. When `sheet` is empty, m_sheetName becomes the first sheet's name.
    const QString part = m_workbook->sheetPart(sheet);
    m_sheetName = sheet.isEmpty() ? m_workbook->sheetNames().value(0) : sheet;
    if (part.isEmpty() && !m_workbook->sheetNames().contains(m_sheetName))
        return fail(WorkbookMessage::noSuchSheet(m_workbook->path(), sheet));
    m_sheet = std::make_unique<XlsxPart>(m_workbook->archive(), part);
    // The declared size and the columns' styles come before the rows; the size is
    // the estimate of the row count.
    for (QString name; !(name = m_sheet->findStart({u"dimension"_s, u"col"_s, u"sheetData"_s})).isEmpty();) {
        if (name == u"sheetData"_s)
            break;
        if (name == u"col"_s) {
            // Each <col> covers columns min through max; a missing style attribute gives style 0.
            m_columnStyles.append({m_sheet->attribute(u"min"_s).toInt(), m_sheet->attribute(u"max"_s).toInt(),
                                   m_sheet->attribute(u"style"_s).toLongLong()});
            continue;
        }
        const QString reference = m_sheet->attribute(u"ref"_s).toString();
        // Only the end of the range counts: "A1:D20" gives 4 columns and 20 rows. A single
        // reference such as "B3" is its own end.
        const auto [columns, rows] = cellPosition(reference.section(u':', -1));
        m_columns = columns;
        m_rows = rows;
    }
    // Reading ahead now reveals a sheet with no text at all, and also shows how wide and how far
    // down the first filled row is.
    m_pending = nextFilledRow();
    if (!error().isEmpty())
        return false;
    if (!m_pending)
        return fail(WorkbookMessage::emptySheet(m_workbook->path(), m_sheetName));
    // A first row that is wider or further down than the declared size raises these values; later
    // rows do not change them.
    m_columns = qMax(m_columns, int(m_pending->cells.size()));
    m_rows = qMax(m_rows, m_pending->number);
    return true;
}

std::optional<XlsxTable::SheetRow> XlsxTable::nextFilledRow()
{
    while (m_sheet->nextStart(u"row"_s)) {
        SheetRow row;
        const qsizetype declared = m_sheet->attribute(u"r"_s).toLongLong();
        // A row without an r attribute follows the previous one, so after row 7 it becomes row 8.
        row.number = declared > 0 ? declared : m_lastNumber + 1;
        m_lastNumber = row.number;
        const QStringView customFormat = m_sheet->attribute(u"customFormat"_s);
        // A row's style applies to its cells only when the row marks its format as custom. -1
        // means each cell falls back to its column's style.
        const qsizetype rowStyle =
            customFormat == u"1"_s || customFormat == u"true"_s ? m_sheet->attribute(u"s"_s).toLongLong() : -1;
        int column = 0;
        while (m_sheet->nextStart(u"c"_s)) {
            const int declaredColumn = cellPosition(m_sheet->attribute(u"r"_s)).first;
            // Cells without a reference likewise take the column after the previous cell.
            column = declaredColumn > 0 ? declaredColumn : column + 1;
            const QString text = readCell(rowStyle >= 0 ? rowStyle : columnStyle(column));
            if (!error().isEmpty())
                return std::nullopt;
            if (text.isEmpty())
                continue;
            // Gaps are filled with empty cells: text in D after text in A gives A, two empties,
            // then D. A cell whose column is at or before one already stored is dropped.
            while (row.cells.size() < column - 1)
                row.cells << QString();
            if (row.cells.size() == column - 1)
                row.cells << text;
        }
        // A row with no text is not returned; readRow() later produces its number as an empty row
        // through the numbering gap.
        if (!row.cells.isEmpty())
            return row;
    }
    // Read on to the part's end, where its checksum is checked.
    m_sheet->findStart({});
    // After the last row, a fault anywhere in the part is reported with the workbook's damage
    // message for this sheet.
    if (m_sheet->failed())
        fail(m_workbook->damagedMessage(u"工作表“%1”"_s.arg(m_sheetName)));
    return std::nullopt;
}

// The cell just started, as its text: shared and inline strings, numbers by their
// format, booleans, a formula's last value.
qsizetype XlsxTable::columnStyle(int column) const
{
    // The first range that contains the column wins; a column in no range gets style 0.
    for (const ColumnStyle &c : m_columnStyles) {
        if (column >= c.first && column <= c.last)
            return c.style;
    }
    return 0;
}

QString XlsxTable::readCell(qsizetype inherited)
{
    const QString type = m_sheet->attribute(u"t"_s).toString();
    // The cell's own s attribute takes precedence over the style inherited from the row or column.
    const qsizetype style =
        m_sheet->xml().attributes().hasAttribute(u"s"_s) ? m_sheet->attribute(u"s"_s).toLongLong() : inherited;
    QString value;
    bool hasValue = false;
    QString inlineText;
    // Every child is read to its end, as nextStart() requires. The value <v> and the inline string
    // <is> are kept; any other child, such as a formula <f>, is consumed and discarded.
    while (m_sheet->nextStart()) {
        const QStringView name = m_sheet->xml().name();
        if (name == u"v"_s) {
            value = m_sheet->elementText();
            hasValue = true;
        } else if (name == u"is"_s) {
            inlineText = m_sheet->stringItemText();
        } else {
            m_sheet->elementText();
        }
    }
    if (type == u"inlineStr"_s)
        return inlineText;
    if (!hasValue)
        return QString();
    if (type == u"s"_s) {
        bool ok = false;
        // A shared-string index that does not parse or is not found marks the sheet as damaged but
        // still returns empty text. nextFilledRow() then sees the error and stops.
        const QString *text = m_workbook->sharedString(value.trimmed().toLongLong(&ok));
        if (!ok || !text)
            fail(m_workbook->damagedMessage(u"工作表“%1”"_s.arg(m_sheetName)));
        return text ? *text : QString();
    }
    if (type == u"b"_s)
        return value.trimmed() == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
    if (type == u"str"_s || type == u"e"_s)
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Any other cell is read as a number; text that does not parse as a double is shown unchanged.
    return ok ? XlsxNumber::text(number, m_workbook->numberFormat(style), m_workbook->isDate1904()) : value;
}

bool XlsxTable::readRow(QStringList &row)
{
    row.clear();
    if (!m_pending)
        return false;
    // Row numbers before the pending row come out as empty rows one at a time. Example: with the
    // pending row numbered 5 and m_nextNumber at 3, two calls return empty rows and the third
    // returns row 5.
    if (m_pending->number > m_nextNumber) {
        ++m_nextNumber;
        return true;
    }
    row = std::move(m_pending->cells);
    m_nextNumber = m_pending->number + 1;
    // Reading ahead straight away means the end of the sheet or an error is known before the next
    // call; either leaves m_pending empty.
    m_pending = nextFilledRow();
    return true;
}

} // namespace tarvo
