#pragma once

#include "SourceTable.h"
#include "SourceText.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tarvo {

// What a file holds, told by its first bytes rather than by its name, so a workbook
// saved under the wrong extension is still read as what it is.
enum class SourceKind {
    Unknown,
    Csv,
    Dbf,
    Xlsx,
    // An Excel 97-2003 workbook (an OLE compound file).
    Xls,
    // A workbook with an opening password: Excel keeps it in an OLE compound file too.
    EncryptedWorkbook,
};

// Opens a file for import with the reader its content calls for.
class SourceFile
{
public:
    static SourceKind kindOf(const QString &path);

    // The file as a table; for a workbook the sheet named `sheet`, or the first
    // sheet when it is empty. `encoding` forces the text encoding of a CSV or DBF
    // file. Null on failure, with a message for the operator. A file whose name
    // says another kind than its content is read for what it is, with a notice.
    static std::unique_ptr<SourceTable> open(const QString &path, const QString &sheet, QString *error,
                                             std::optional<SourceEncoding> encoding = std::nullopt);

    // A workbook's sheet names in their order; empty for a file that is one table,
    // and for a workbook that cannot be read (with the reason in `error`).
    static QStringList sheetNames(const QString &path, QString *error);
};

} // namespace tarvo
