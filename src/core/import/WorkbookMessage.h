#pragma once

#include <QString>

namespace tarvo {

// What the operator is told about a workbook that cannot be read, the same for
// .xlsx and .xls workbooks; each text names the file as chosen in the file dialog.
namespace WorkbookMessage {

QString invalid(const QString &path);
QString encrypted(const QString &path);
// `part`: where the damage was found (a sheet, a part of the workbook).
QString damaged(const QString &path, const QString &part);
QString noSheets(const QString &path);
QString noSuchSheet(const QString &path, const QString &sheet);
QString emptySheet(const QString &path, const QString &sheet);

} // namespace WorkbookMessage

} // namespace tarvo
