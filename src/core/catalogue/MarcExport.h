#pragma once

#include "BookTable.h"
#include "MarcDecoder.h"
#include "core/framework/SqlCondition.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {

class Database;
class MarcBook;

// Writes book descriptions (BookInfo or BookInfoPre rows) as CNMARC records, in ISO
// 2709 (UTF-8 or GBK) or MARCXML (UTF-8), with the fields the MARC import reads, so
// that importing the file gives the same descriptions back. Field 001 holds the
// barcode number of a copy or the Id of a pre-catalogue row. Rows are read a page at
// a time, so a large catalogue is never held whole.
class MarcExport
{
public:
    enum class Format { Iso2709, MarcXml };

    struct Options
    {
        BookTable table = BookTable::PreCatalogue;
        Format format = Format::Iso2709;
        MarcEncoding encoding = MarcEncoding::Utf8; // Utf8 or Gbk
    };
    // The rows whose barcode number lies between `codeFrom` and `codeTo` (the catalogue
    // only) and whose class number begins with `sortCode`, for whichever is given.
    static SqlCondition range(const QString &codeFrom, const QString &codeTo, const QString &sortCode);

    struct Result
    {
        qint64 written = 0;
        QStringList warnings; // values cut to fit a field, characters GBK lacks
        QString error;        // nothing was written
    };

    MarcExport(Database &db, const Options &options);

    // Writes the rows the condition selects (the rows a window lists, a range), in Id
    // order; the file is written whole or not at all: an earlier file of that name
    // stays when anything fails.
    Result writeFile(const QString &path, const SqlCondition &rows = {});

    // One record in ISO 2709; `record` numbers it in the warnings.
    QByteArray isoRecord(const MarcBook &book, const QString &id, qint64 record, QStringList &warnings);

    // "导出 N 条", then the warnings, for the operator.
    static QString summary(const Result &result);

private:
    struct Field;
    QList<Field> fieldsOf(const MarcBook &book, const QString &id) const;
    QByteArray encoded(const QString &text, qint64 record, QStringList &warnings);

    Database &m_db;
    const Options m_options;
    const MarcEncoding m_encoding; // of the ISO 2709 records
    GbkCodec m_gbk;
};

} // namespace tarvo
