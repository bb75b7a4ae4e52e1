/*
 * Small text helpers shared across the system: the window title, a digit test, Chinese weekday
 * names, and the single yyyy-MM-dd form in which dates are written and read back.
 */
#include "Helpers.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace tarvo {

QString AppTitle()
{
    return u"塔沃图书馆管理系统普及版7"_s;
}

bool IsAllDigits(QStringView text)
{
    for (QChar c : text) {
        // The test compares UTF-16 code units, so only ASCII 0 to 9 pass; full-width or other
        // Unicode digits return false.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString WeekdayName(int dayOfWeek)
{
    static const QString names[] = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"日"_s};
    // An out-of-range number, such as the 0 that an invalid QDate gives as its weekday, yields an
    // empty string.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return names[dayOfWeek - 1];
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy-MM-dd") : QString();
}

QDate dateFromText(QStringView text)
{
    // Only the first ten characters are parsed, so a stored date-and-time text still gives its
    // date; anything not in the form gives an invalid QDate.
    return QDate::fromString(text.left(10).toString(), u"yyyy-MM-dd");
}

QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime().date());
    default:
        return value.toString();
    }
}

} // namespace tarvo
