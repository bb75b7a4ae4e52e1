#pragma once

#include "GridData.h"

#include <QString>

namespace tarvo {

// Writes what a grid shows to a CSV file: UTF-8 with a byte order mark (so that a
// spreadsheet program reads the Chinese text as such), the column captions first,
// then one line per row with each value as the grid shows it; a value holding a
// comma, a quote or a line break is quoted. Rows are written as they are read.
namespace CsvExport {

// Replaces an existing file; on failure returns false with a message for the
// operator, and no partly written file is left.
bool write(const QString &path, const GridData &grid, QString *error = nullptr);

} // namespace CsvExport
} // namespace tarvo
