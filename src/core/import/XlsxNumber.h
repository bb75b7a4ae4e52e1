#pragma once

#include <QString>

namespace tarvo {

// A number cell's text as a spreadsheet shows it: a date, a time or both when its
// number format says so, else the number without a trailing ".0".
class XlsxNumber
{
public:
    enum class Kind { Number, Date, Time, DateTime };

    // The kind of a cell format: a built-in format's number, or a custom format's code.
    static Kind kindOfBuiltIn(int formatId);
    static Kind kindOfCode(const QString &code);

    // `date1904`: the workbook counts days from 1904-01-01 (older Mac workbooks).
    static QString text(double value, Kind kind, bool date1904);
};

} // namespace tarvo
