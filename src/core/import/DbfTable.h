#pragma once

#include "SourceTable.h"
#include "SourceText.h"

#include <QTemporaryDir>

#include <shapefil.h>

#include <memory>
#include <optional>

namespace tarvo {

// A dBase table read through shapelib. Its text is GBK when the header's language
// driver or a .cpg file beside it says so (or UTF-8 when they say that), otherwise
// UTF-8 when every value is valid UTF-8, else GBK. Deleted records are not rows;
// date fields read as yyyy-MM-dd and logical fields as TRUE/FALSE. Memo fields
// live in a separate file and are left out, with a notice naming them.
class DbfTable final : public SourceTable
{
public:
    // `encoding`, when given, is taken instead of the declared or detected one.
    static std::unique_ptr<DbfTable> open(const QString &path, QString *error,
                                          std::optional<SourceEncoding> encoding = std::nullopt);
    ~DbfTable() override;

    int columnCount() const override { return int(m_fields.size()); }
    qsizetype rowCount() const override { return m_rows; }
    bool isRowCountExact() const override { return true; }
    QStringList columnNames() const override { return m_names; }
    bool readRow(QStringList &row) override;

private:
    explicit DbfTable(const QString &path);

    bool load(std::optional<SourceEncoding> encoding);
    bool checkLength();
    // The name shapelib is given: it reads only files named .dbf (and their .cpg).
    QString nameForShapelib();
    std::optional<SourceEncoding> declaredEncoding() const;
    SourceEncoding detectEncoding();
    QString cellText(int record, int field);

    QString m_path;
    std::unique_ptr<QTemporaryDir> m_alias;
    DBFHandle m_dbf = nullptr;
    QList<int> m_fields;
    QStringList m_names;
    std::unique_ptr<SourceText> m_text;
    qsizetype m_rows = 0;
    int m_next = 0;
};

} // namespace tarvo
