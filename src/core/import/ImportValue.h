#pragma once

#include "core/db/Dialect.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvo {

// A cell's text as the value of the column it is imported into.
namespace ImportValue {

// The value for a column of `type`, from a text that is not blank (numbers as a
// spreadsheet shows them: thousands separated by commas, percentages); an invalid
// QVariant when the text is not of the column's kind, with what it should have been
// in `expected` ("数字", "日期" ...).
QVariant convert(const QString &text, ColumnType type, QString *expected);

// A date written as spreadsheets store it (a whole number of days from 1899-12-30),
// as yyyy-MM-dd, yyyy/M/d, yyyy.M.d or yyyyMMdd; invalid when it is none of these.
QDate dateOf(const QString &text);

} // namespace ImportValue

} // namespace tarvo
