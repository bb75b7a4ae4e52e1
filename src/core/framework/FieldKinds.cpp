#include "FieldKinds.h"

#include "core/db/Schema.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

ValueKind kindOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Int16:
    case ColumnType::Int32:
    case ColumnType::AutoNumber:
        return ValueKind::Integer;
    case ColumnType::Double:
    case ColumnType::Money:
        return ValueKind::Float;
    case ColumnType::Date:
        return ValueKind::Date;
    case ColumnType::Bool:
        return ValueKind::Bool;
    default:
        return ValueKind::Text;
    }
}

} // namespace

ValueKind kindOfField(const QString &field, const QString &table)
{
    // Overdue days are counted whole, though the column keeps a real; so are the
    // counts of the statistics and rankings, and a ranking's place, which no table keeps.
    for (const QString &count : {u"ExceedDay"_s, u"BeQty"_s, u"NotQty"_s, u"BorrowQty"_s, u"OrderId"_s}) {
        if (field.compare(count, Qt::CaseInsensitive) == 0)
            return ValueKind::Integer;
    }
    if (field.compare(u"BookSum", Qt::CaseInsensitive) == 0)
        return ValueKind::Float;
    if (const TableDef *def = Schema::table(table)) {
        if (const ColumnDef *column = def->column(field))
            return kindOf(column->type);
    }
    for (const TableDef &def : Schema::tables()) {
        if (const ColumnDef *column = def.column(field))
            return kindOf(column->type);
    }
    return ValueKind::Text;
}

} // namespace tarvo
