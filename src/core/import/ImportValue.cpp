/*
 * Turns one cell's text into a QVariant of a column's type, as TableImport::makeRow calls it for
 * each mapped value. convert picks the parse by ColumnType: the C locale for numbers, dateOf for
 * dates and boolOf for yes/no words. When the text does not fit the type, convert returns an
 * invalid QVariant and puts the kind of value it wanted into `expected`.
 */
#include "ImportValue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// 9999-12-31: a larger day number is no date a spreadsheet can show.
constexpr qint64 kLastSerialDay = 2958465;

// Words are compared without regard to case, so "YES" is true and "N" is false; any other text,
// such as "2", gives an invalid QVariant, which convert reports as a failure.
QVariant boolOf(const QString &text)
{
    static const QStringList yes{u"1"_s, u"是"_s, u"true"_s, u"y"_s, u"yes"_s};
    static const QStringList no{u"0"_s, u"否"_s, u"false"_s, u"n"_s, u"no"_s};
    if (yes.contains(text, Qt::CaseInsensitive))
        return true;
    if (no.contains(text, Qt::CaseInsensitive))
        return false;
    return {};
}

} // namespace

QDate ImportValue::dateOf(const QString &text)
{
    static const QRegularExpression digits(u"^\\d+$"_s);
    static const QRegularExpression separated(u"^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"_s);
    if (digits.match(text).hasMatch()) {
        // Eight digits are always read as yyyyMMdd, so "20240105" is 2024-01-05 and never a serial
        // day; this costs nothing, since the largest serial day has seven digits.
        if (text.size() == 8)
            return QDate::fromString(text, u"yyyyMMdd"_s);
        const qint64 days = text.toLongLong();
        // Day 0 is rejected; day 1 is 1899-12-31 and 45000 is 2023-03-15.
        return days >= 1 && days <= kLastSerialDay ? QDate(1899, 12, 30).addDays(days) : QDate();
    }
    const QRegularExpressionMatch m = separated.match(text);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}

QVariant ImportValue::convert(const QString &text, ColumnType type, QString *expected)
{
    bool ok = true;
    QVariant value;
    switch (type) {
    case ColumnType::Int16:
    case ColumnType::Int32: {
        const int number = QLocale::c().toInt(text, &ok);
        // Int16 reuses the Int32 parse and then checks the range, so "40000" fails for Int16 but
        // passes for Int32.
        ok = ok && (type == ColumnType::Int32 || (number >= -32768 && number <= 32767));
        *expected = u"整数"_s;
        value = number;
        break;
    }
    case ColumnType::Double:
    case ColumnType::Money: {
        // A percentage reads as the number it shows: 85% is 0.85.
        QStringView digits(text);
        double scale = 1;
        // Each trailing '%' divides by 100 once more, so "85%%" gives 0.0085.
        while (digits.endsWith(u'%')) {
            digits.chop(1);
            scale /= 100;
        }
        const double number = QLocale::c().toDouble(digits, &ok) * scale;
        // A text that parses to infinity or NaN is refused as well.
        ok = ok && std::isfinite(number);
        value = number;
        *expected = u"数字"_s;
        break;
    }
    case ColumnType::Date: {
        const QDate date = dateOf(text);
        ok = date.isValid();
        *expected = u"日期"_s;
        value = date;
        break;
    }
    case ColumnType::Bool:
        value = boolOf(text);
        ok = value.isValid();
        *expected = u"“是”或“否”"_s;
        break;
    case ColumnType::Text:
    case ColumnType::Memo:
        // Text and Memo return the text as it is and never fail, so `expected` is left untouched.
        return text;
    case ColumnType::AutoNumber:
    case ColumnType::Blob:
        ok = false;
        *expected = u"可导入的值"_s;
        break;
    }
    // `expected` is written for every type but Text and Memo, so callers must pass a valid
    // pointer.
    return ok ? value : QVariant();
}

} // namespace tarvo
