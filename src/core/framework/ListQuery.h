#pragma once

#include <QString>
#include <QVariantList>

namespace tarvo {

// The rows a list window shows: the statement with its parameters, the columns the
// rows are ordered by, and the unique key of each row when it has one (a large list
// is then read page by page by key).
struct ListQuery
{
    QString select;
    QVariantList params;
    QString order;
    QString rowKey;
};

} // namespace tarvo
