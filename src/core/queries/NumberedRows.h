#pragma once

#include "core/framework/GridData.h"

namespace tarvo {

// Rows with their position in front (1 for the first row), in the order they are
// shown: a ranking's OrderId, renumbered whenever the rows are sorted again.
class NumberedRows : public GridRows
{
public:
    explicit NumberedRows(const GridRows &rows)
        : m_rows(rows)
    {}

    qsizetype count() const override { return m_rows.count(); }
    QVariant value(qsizetype row, int column) const override
    {
        return column == 0 ? QVariant(row + 1) : m_rows.value(row, column - 1);
    }

private:
    const GridRows &m_rows;
};

} // namespace tarvo
