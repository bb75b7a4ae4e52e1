#pragma once

#include "TableImport.h"

#include <QList>
#include <QString>

namespace tarvo {

// A mapping of the import wizard kept for the next import into the same list: the file
// bmp/<form>-<grid> under the program folder, offered again when the wizard opens.
class ImportTemplate
{
public:
    static QString path(const QString &programFolder, const QString &table, const QString &grid);
    // The saved mapping; empty when there is none or the file cannot be read, with the
    // reason in `error` when it is asked for (a missing file is one).
    static QList<FieldMapping> load(const QString &path, QString *error = nullptr);
    // False with the reason in `error`.
    static bool save(const QString &path, const QList<FieldMapping> &mapping, QString *error);
};

} // namespace tarvo
