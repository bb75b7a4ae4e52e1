#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <shapefil.h>

namespace tarvo::test {

struct DbfField
{
    const char *name;
    char type; // C text, N number, D date (yyyyMMdd)
    int width;
    int decimals = 0;
};

// Writes a dBase table through shapelib, as other programs write them, with the
// language driver of `codePage` (LDID/77 is code page 936, GBK). `row(r)` gives
// the raw bytes of record r, one value per field. False when it cannot be written.
inline bool writeDbf(const QString &path, const QList<DbfField> &fields, int rows,
                     const std::function<QList<QByteArray>(int)> &row, const char *codePage = "LDID/77")
{
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(path).constData(), codePage);
    if (!dbf)
        return false;
    bool written = true;
    for (const DbfField &f : fields)
        written = written && DBFAddNativeFieldType(dbf, f.name, f.type, f.width, f.decimals) >= 0;
    for (int r = 0; written && r < rows; ++r) {
        const QList<QByteArray> values = row(r);
        for (int f = 0; written && f < fields.size(); ++f) {
            const QByteArray &value = values.value(f);
            // shapelib writes numbers and dates from a double, text as it is.
            written = fields.at(f).type == 'C' ? DBFWriteStringAttribute(dbf, r, f, value.constData())
                                               : DBFWriteDoubleAttribute(dbf, r, f, value.toDouble());
        }
    }
    DBFClose(dbf);
    return written;
}

} // namespace tarvo::test
