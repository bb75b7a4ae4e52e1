#pragma once

#include "core/framework/GridData.h"

#include <QList>
#include <QVariant>

namespace tarvo::test {

// Rows for a grid, export or report, given whole by the test.
class ListRows : public GridRows
{
public:
    explicit ListRows(QList<QVariantList> rows)
        : m_rows(std::move(rows))
    {}
    qsizetype count() const override { return m_rows.size(); }
    QVariant value(qsizetype row, int column) const override { return m_rows.at(row).at(column); }

private:
    QList<QVariantList> m_rows;
};

} // namespace tarvo::test
