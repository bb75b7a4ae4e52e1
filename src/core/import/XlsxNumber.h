#pragma once

#include <QString>

namespace tarvo {

// A number cell's text as a spreadsheet shows it: a date, a time or both when its
// number format says so; fixed decimals, thousands separators, leading zeros and
// percentages as the format asks; else the number without a trailing ".0" and
// without the noise of binary fractions (0.1+0.2 shows as 0.3).
class XlsxNumber
{
public:
    enum class Kind { Number, Date, Time, DateTime };

    // What a cell format does to a number. A format with no digit placeholders
    // (General, text "@", scientific) shows the number in general form.
    struct Format
    {
        Kind kind = Kind::Number;
        bool general = true;
        int integerDigits = 1;    // zeros before the point: "000000" shows 12 as 000012
        int decimals = 0;         // zeros after the point: always shown
        int optionalDecimals = 0; // "#" after the point: shown when not zero
        bool grouping = false;    // "#,##0": thousands separated by commas
        int percent = 0;          // each "%" multiplies by 100 and is shown
    };

    // The format of a built-in format number, or of a custom format's code.
    static Format builtIn(int formatId);
    static Format ofCode(const QString &code);

    // `date1904`: the workbook counts days from 1904-01-01 (older Mac workbooks).
    static QString text(double value, const Format &format, bool date1904);
    // General form: whole numbers without a point, others to 15 significant digits.
    static QString generalText(double value);
};

} // namespace tarvo
