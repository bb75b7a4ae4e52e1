#pragma once

#include "XlsxNumber.h"
#include "ZipArchive.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace tarvo {

// An .xlsx workbook's directory: its sheets in order, the shared strings the
// sheets point into, and how each cell format shows numbers.
class XlsxWorkbook
{
public:
    static std::unique_ptr<XlsxWorkbook> open(const QString &path, QString *error);

    QStringList sheetNames() const;
    // The part holding the sheet named `name` (the first sheet when empty); empty
    // when there is no such sheet.
    QString sheetPart(const QString &name) const;

    ZipArchive &archive() { return m_archive; }
    const QString &path() const { return m_path; }
    // Null when the index is out of range: the cell is then not a valid reference.
    const QString *sharedString(qsizetype index) const;
    XlsxNumber::Format numberFormat(qsizetype style) const { return m_styles.value(style); }
    bool isDate1904() const { return m_date1904; }

    QString damagedMessage(const QString &part) const;

private:
    explicit XlsxWorkbook(const QString &path);

    bool load(QString *error);
    bool readSheets();
    QHash<QString, QString> readRelationships();
    bool readSharedStrings(const QString &part);
    bool readStyles(const QString &part);

    QString m_path;
    ZipArchive m_archive;
    QList<std::pair<QString, QString>> m_sheets;
    QStringList m_sharedStrings;
    QList<XlsxNumber::Format> m_styles;
    bool m_date1904 = false;
    QString m_failedPart;
};

} // namespace tarvo
