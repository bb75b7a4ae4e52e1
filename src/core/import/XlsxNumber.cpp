#include "XlsxNumber.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
// A double holds 15 significant decimal digits; spreadsheets show no more.
constexpr int kSignificantDigits = 15;

QString dateText(qint64 days, bool date1904)
{
    if (date1904)
        return QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd"_s);
    // Day 60 of the 1900 system is 29 February 1900, a day that never was, kept
    // for Lotus 1-2-3; the days before it count from 31 December 1899.
    if (days == 60)
        return u"1900-02-29"_s;
    return QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(u"yyyy-MM-dd"_s);
}

QString dateTimeText(double value, XlsxNumber::Kind kind, bool date1904)
{
    const qint64 seconds = std::llround(value * kSecondsPerDay);
    const qint64 days = seconds / kSecondsPerDay;
    const QString time = QTime(0, 0).addSecs(int(seconds % kSecondsPerDay)).toString(u"HH:mm:ss"_s);
    switch (kind) {
    case XlsxNumber::Kind::Date:
        return dateText(days, date1904);
    case XlsxNumber::Kind::Time:
        return time;
    default:
        return seconds % kSecondsPerDay == 0 ? dateText(days, date1904) : dateText(days, date1904) + u' ' + time;
    }
}

// |value| rounded to `places` decimals as decimal digits, not binary ones: the
// 15 significant digits the spreadsheet keeps are rounded half up, so 12.345 with
// two decimals is 12.35 as the spreadsheet shows it. Gives the integer digits and
// the `places` decimal digits.
std::pair<QString, QString> roundedDigits(double value, int places)
{
    const QString scientific = QString::number(std::fabs(value), 'e', kSignificantDigits - 1);
    QString digits = scientific.left(1) + scientific.mid(2, kSignificantDigits - 1);
    int integerLength = scientific.mid(kSignificantDigits + 2).toInt() + 1;
    const int keep = integerLength + places;
    if (keep < 0)
        return {u"0"_s, QString(places, u'0')};
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
        for (qsizetype i = digits.size() - 1; up && i >= -1; --i) {
            if (i < 0) {
                digits.prepend(u'1');
                ++integerLength;
            } else if (digits[i] == u'9') {
                digits[i] = u'0';
                continue;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
            }
            break;
        }
    }
    digits = digits.leftJustified(integerLength + places, u'0');
    if (integerLength <= 0)
        return {u"0"_s, digits.rightJustified(places, u'0')};
    return {digits.left(integerLength), digits.mid(integerLength)};
}

QString grouped(const QString &integer)
{
    QString text;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text += u',';
        text += integer.at(i);
    }
    return text;
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'?';
}

// Built-in number formats by their number, currency symbols and colours left out:
// the formats of the other numbers are the locale's dates and times, or General.
QString builtInCode(int formatId)
{
    switch (formatId) {
    case 1:
        return u"0"_s;
    case 2:
        return u"0.00"_s;
    case 3:
    case 5:
    case 6:
    case 37:
    case 38:
    case 41:
    case 42:
        return u"#,##0"_s;
    case 4:
    case 7:
    case 8:
    case 39:
    case 40:
    case 43:
    case 44:
        return u"#,##0.00"_s;
    case 9:
        return u"0%"_s;
    case 10:
        return u"0.00%"_s;
    default:
        return QString();
    }
}

} // namespace

XlsxNumber::Format XlsxNumber::builtIn(int formatId)
{
    Format format;
    // 14-22 and 45-47 in every locale; 27-36 and 50-58 are the Chinese locale's
    // dates (yyyy"年"m"月"d"日" and others) and times (h"时"mm"分").
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
        (formatId >= 50 && formatId <= 58))
        format.kind = Kind::Date;
    else if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) ||
             (formatId >= 45 && formatId <= 47))
        format.kind = Kind::Time;
    else if (formatId == 22)
        format.kind = Kind::DateTime;
    else
        return ofCode(builtInCode(formatId));
    return format;
}

XlsxNumber::Format XlsxNumber::ofCode(const QString &code)
{
    // Only the first section (positive numbers) counts; quoted text, escaped
    // characters and bracketed colours or conditions are not format letters.
    Format format;
    bool date = false;
    bool time = false;
    bool quoted = false;
    bool scientific = false;
    bool afterPoint = false;
    int zeros = 0;
    int placeholders = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (!quoted && QStringView(code).mid(i, 7).compare(u"general"_s, Qt::CaseInsensitive) == 0) {
            i += 6;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time.
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                time = true;
            i = end < 0 ? code.size() : end;
        } else if (c == u';') {
            break;
        } else if (c == u'e' && (next == u'+' || next == u'-')) {
            scientific = true;
        } else if (c == u'y' || c == u'd' || c == u'e') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm' && !time) {
            // "m" is a month unless hours or seconds come with it.
            date = date || (!code.contains(u'h', Qt::CaseInsensitive) && !code.contains(u's', Qt::CaseInsensitive));
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            format.integerDigits = qMax(zeros, 1);
        } else if (isPlaceholder(c)) {
            ++placeholders;
            if (!afterPoint)
                zeros += c == u'0' ? 1 : 0;
            else if (c == u'#')
                ++format.optionalDecimals;
            else
                ++format.decimals;
        } else if (c == u',' && !afterPoint && placeholders > 0 && isPlaceholder(next)) {
            format.grouping = true;
        } else if (c == u'%') {
            ++format.percent;
        }
    }
    if (date || time) {
        format.kind = date && time ? Kind::DateTime : date ? Kind::Date : Kind::Time;
        return format;
    }
    if (!afterPoint)
        format.integerDigits = qMax(zeros, 1);
    format.general = placeholders == 0 || scientific;
    return format;
}

QString XlsxNumber::generalText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', kSignificantDigits);
}

QString XlsxNumber::text(double value, const Format &format, bool date1904)
{
    if (!std::isfinite(value))
        return generalText(value);
    if (format.kind != Kind::Number)
        return value < 0 || value >= 2958466 ? generalText(value) : dateTimeText(value, format.kind, date1904);
    if (format.general)
        return generalText(value);
    const double shown = value * std::pow(100.0, format.percent);
    auto [integer, fraction] = roundedDigits(shown, format.decimals + format.optionalDecimals);
    while (fraction.size() > format.decimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    integer = integer.rightJustified(format.integerDigits, u'0');
    QString text = format.grouping ? grouped(integer) : integer;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    // The minus sign is kept whatever the format's negative section shows instead.
    const bool zero = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (shown < 0 && !zero ? u"-"_s : QString()) + text + QString(format.percent, u'%');
}

} // namespace tarvo
