#include "CellText.h"

#include "core/app/Helpers.h"

using namespace Qt::StringLiterals;

namespace tarvo {

QString cellText(const QVariant &value, ValueKind kind)
{
    if (value.isNull())
        return {};
    // The column's kind wins over how the engine returned the value: SQLite gives
    // Booleans as 0/1, and days kept in a real column are whole days.
    if (kind == ValueKind::Bool)
        return value.toBool() ? u"是"_s : u"否"_s;
    if (kind == ValueKind::Integer && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float))
        return QString::number(qRound64(value.toDouble()));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', 2);
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime().date());
    case QMetaType::Bool:
        return value.toBool() ? u"是"_s : u"否"_s;
    default:
        return value.toString();
    }
}

} // namespace tarvo
