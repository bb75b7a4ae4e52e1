#pragma once

#include "GridData.h"

#include <QString>
#include <QVariant>

namespace tarvo {

// A value as a grid shows it, and as text files of the grid write it: dates as
// yyyy-MM-dd, reals with two decimals (whole for whole-number columns), Booleans as
// 是/否, nothing for a null.
QString cellText(const QVariant &value, ValueKind kind = ValueKind::Text);

} // namespace tarvo
