/*
 * Writes a grid to an Excel workbook through libxlsxwriter: column titles in row 0 and each record
 * in the row below. write checks the sheet limits and that the path is writable before building
 * anything, then streams cells in constant-memory mode and lets writeCell pick a cell type and one
 * of the shared Formats from each column's kind. A failure or a cancel from the progress callback
 * still closes the workbook, then deletes the file and reports why.
 */
#include "XlsxExport.h"

#include "core/app/Helpers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Excel refuses longer cell texts.
constexpr qsizetype maxCellText = 32767;
// Records between two calls to the progress callback; a callback returning false at one of these
// points cancels the export.
constexpr qsizetype progressStep = 4096;

// Formats made once per workbook and shared by every cell; the workbook owns them and frees them
// when it is closed.
struct Formats
{
    lxw_format *title = nullptr;
    lxw_format *text = nullptr;
    lxw_format *floating = nullptr;
    lxw_format *date = nullptr;
};

Formats makeFormats(lxw_workbook *workbook)
{
    Formats f;
    f.title = workbook_add_format(workbook);
    format_set_bold(f.title);
    format_set_align(f.title, LXW_ALIGN_CENTER);
    // Every data cell gets its column's format, even an empty one, so that what the
    // operator types into it later is read the same way.
    f.text = workbook_add_format(workbook);
    format_set_num_format(f.text, "@");
    f.floating = workbook_add_format(workbook);
    format_set_num_format(f.floating, "#,##0.00_ ");
    f.date = workbook_add_format(workbook);
    format_set_num_format(f.date, "yyyy-mm-dd");
    return f;
}

// Cuts to Excel's limit in UTF-16 units; if the cut would end on a high surrogate, that unit goes
// too so no half pair is written, e.g. a 32767-unit cut ending in one keeps 32766.
QByteArray cellText(const QString &text)
{
    qsizetype length = qMin(text.size(), maxCellText);
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length).toUtf8();
}

bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

lxw_error writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
{
    return worksheet_write_string(sheet, row, col, cellText(text).constData(), format);
}

QDate dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        // Any other value is read as text by dateFromText; a result that is not a usable date
        // makes the caller write the text itself.
        return dateFromText(value.toString());
    }
}

QString boolText(const QVariant &value)
{
    // Text already holding one of the two answers is kept as it is; any other value is shown by
    // its truth as QVariant converts it.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == u"是" || text == u"否")
            return text;
    }
    return value.toBool() ? u"是"_s : u"否"_s;
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, ValueKind kind, const QVariant &value,
                    const Formats &f)
{
    switch (kind) {
    case ValueKind::Text:
        if (isBlank(value))
            return worksheet_write_blank(sheet, row, col, f.text);
        return writeText(sheet, row, col, valueText(value), f.text);
    case ValueKind::Integer:
    case ValueKind::Float: {
        // Integers get no format, so Excel shows them in its general format; floats get two
        // decimals with thousands grouping.
        lxw_format *format = kind == ValueKind::Float ? f.floating : nullptr;
        if (isBlank(value))
            return worksheet_write_blank(sheet, row, col, format);
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that is not a number is still shown, as the text it is.
        if (!ok)
            return writeText(sheet, row, col, valueText(value), format);
        return worksheet_write_number(sheet, row, col, number, format);
    }
    case ValueKind::Date: {
        if (isBlank(value))
            return worksheet_write_blank(sheet, row, col, f.date);
        const QDate date = dateOf(value);
        // Excel's calendar starts in 1900; anything it cannot hold stays readable as text.
        if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
            return writeText(sheet, row, col, valueText(value), f.date);
        lxw_datetime excelDate{date.year(), date.month(), date.day(), 0, 0, 0.0};
        return worksheet_write_datetime(sheet, row, col, &excelDate, f.date);
    }
    case ValueKind::Bool:
        // Only a null bool is blank; an empty string goes on to boolText and, converting to false,
        // reads as the no answer.
        if (value.isNull())
            return worksheet_write_blank(sheet, row, col, nullptr);
        return writeText(sheet, row, col, boolText(value), nullptr);
    }
    return LXW_NO_ERROR;
}

QString cannotWrite(const QString &path)
{
    return u"无法写入Excel文件：%1\n请检查文件是否正被其他程序打开，以及该文件夹是否可以写入。"_s.arg(path);
}

} // namespace

bool XlsxExport::write(const QString &path, const GridData &grid, QString *error, const Progress &progress)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    const qsizetype records = grid.rows ? grid.rows->count() : 0;
    if (records > maxRecords)
        return fail(
            u"共%1条记录，超过Excel一张工作表的上限（%2条），请缩小查询范围后再导出。"_s.arg(records).arg(maxRecords));
    if (grid.columns.size() > maxColumns)
        return fail(u"列数超过Excel一张工作表的上限（%1列）。"_s.arg(maxColumns));

    // The workbook only touches its file when it is closed; find out now, not after
    // a million rows, that the file cannot be written.
    {
        // Opening for writing creates or empties the file; the probe closes at the end of the
        // block so the workbook can open the path itself.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return fail(cannotWrite(path));
    }

    lxw_workbook_options options{};
    // Constant-memory mode keeps little more than the current row in memory, which is why cells
    // are written strictly row by row below.
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new_opt(fileName.constData(), &options);
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
    if (!sheet) {
        if (workbook)
            workbook_close(workbook);
        // Removes whatever the probe or the failed workbook left at the path.
        QFile::remove(path);
        return fail(cannotWrite(path));
    }
    const Formats formats = makeFormats(workbook);

    // Row 0 holds the titles at height 15; each column's width is its grid width divided by 6,
    // e.g. 90 gives 15, a negative width counting as 0.
    lxw_error status = worksheet_set_row(sheet, 0, 15, nullptr);
    for (int c = 0; c < grid.columns.size() && status == LXW_NO_ERROR; ++c) {
        const GridColumn &column = grid.columns.at(c);
        status = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(0, column.width) / 6, nullptr);
        if (status == LXW_NO_ERROR)
            status = writeText(sheet, 0, lxw_col_t(c), column.title, formats.title);
    }

    bool cancelled = false;
    // Data rows start at sheet row 1, below the titles; the first cell that fails stops both loops
    // and its status is kept.
    for (qsizetype r = 0; r < records && status == LXW_NO_ERROR; ++r) {
        const auto sheetRow = lxw_row_t(r + 1);
        for (int c = 0; c < grid.columns.size() && status == LXW_NO_ERROR; ++c)
            status = writeCell(sheet, sheetRow, lxw_col_t(c), grid.columns.at(c).kind, grid.rows->value(r, c), formats);
        if (progress && (r + 1) % progressStep == 0 && !progress(r + 1, records)) {
            cancelled = true;
            break;
        }
    }
    // A finished run reports its full count once more, so the caller sees completion even when the
    // count is not a multiple of progressStep.
    if (status == LXW_NO_ERROR && !cancelled && progress)
        progress(records, records);

    // Closing writes the file and frees the workbook, whatever happened before.
    const lxw_error closed = workbook_close(workbook);
    // Reasons are reported in this order: a cancel, then the first layout or cell error, then a
    // failure only of closing, which means the file could not be written.
    if (status != LXW_NO_ERROR || closed != LXW_NO_ERROR || cancelled) {
        QFile::remove(path);
        if (cancelled)
            return fail(u"导出已取消。"_s);
        if (status != LXW_NO_ERROR)
            return fail(u"导出Excel出错：%1"_s.arg(QString::fromUtf8(lxw_strerror(status))));
        return fail(cannotWrite(path));
    }
    return true;
}

} // namespace tarvo
