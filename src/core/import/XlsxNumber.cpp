#include "XlsxNumber.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

QString numberText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits, as a spreadsheet keeps: 0.1+0.2 shows as 0.3.
    return QString::number(value, 'g', 15);
}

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

} // namespace

XlsxNumber::Kind XlsxNumber::kindOfBuiltIn(int formatId)
{
    // 14-22 and 45-47 in every locale; 27-36 and 50-58 are the Chinese locale's
    // dates (yyyy"年"m"月"d"日" and others) and times (h"时"mm"分").
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
        (formatId >= 50 && formatId <= 58))
        return Kind::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) || (formatId >= 45 && formatId <= 47))
        return Kind::Time;
    if (formatId == 22)
        return Kind::DateTime;
    return Kind::Number;
}

XlsxNumber::Kind XlsxNumber::kindOfCode(const QString &code)
{
    // Only the first section (positive numbers) counts; quoted text, escaped
    // characters and bracketed colours or conditions are not format letters.
    bool date = false;
    bool time = false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u'"') {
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
        } else if (c == u'y' || c == u'd' || c == u'e') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm' && !time) {
            // "m" is a month unless hours or seconds come with it.
            date = date || (!code.contains(u'h', Qt::CaseInsensitive) && !code.contains(u's', Qt::CaseInsensitive));
        }
    }
    if (date && time)
        return Kind::DateTime;
    return date ? Kind::Date : time ? Kind::Time : Kind::Number;
}

QString XlsxNumber::text(double value, Kind kind, bool date1904)
{
    if (kind == Kind::Number || !std::isfinite(value) || value < 0 || value >= 2958466)
        return numberText(value);
    const qint64 seconds = std::llround(value * kSecondsPerDay);
    const qint64 days = seconds / kSecondsPerDay;
    const QString time = QTime(0, 0).addSecs(int(seconds % kSecondsPerDay)).toString(u"HH:mm:ss"_s);
    switch (kind) {
    case Kind::Date:
        return dateText(days, date1904);
    case Kind::Time:
        return time;
    default:
        return seconds % kSecondsPerDay == 0 ? dateText(days, date1904) : dateText(days, date1904) + u' ' + time;
    }
}

} // namespace tarvo
