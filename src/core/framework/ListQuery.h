#pragma once

#include <QString>
#include <QVariantList>

namespace tarvo {

// The rows a list window shows: the statement with its parameters, and the column
// the rows are ordered by.
struct ListQuery
{
    QString select;
    QVariantList params;
    QString order;
};

} // namespace tarvo
