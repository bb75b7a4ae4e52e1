#pragma once

#include "XlsxNumber.h"
#include "ZipArchive.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace tarvo {

// An .xlsx workbook's directory: its sheets in order, the shared strings the
// sheets point into, and which cell formats show numbers as dates or times.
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
    XlsxNumber::Kind numberKind(qsizetype style) const { return m_styles.value(style, XlsxNumber::Kind::Number); }
    bool isDate1904() const { return m_date1904; }

    static QString encryptedMessage(const QString &path);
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
    QList<XlsxNumber::Kind> m_styles;
    bool m_date1904 = false;
    QString m_failedPart;
};

} // namespace tarvo
