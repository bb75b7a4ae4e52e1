#pragma once

#include "SourceTable.h"
#include "SourceText.h"

#include <QFile>

#include <memory>
#include <optional>

namespace tarvo {

// A comma-separated text file (tab-separated when its first line holds more tabs
// than commas), in UTF-8 with or without a byte-order mark, or GBK when it is not valid
// UTF-8. Fields may be quoted; a quoted field may hold separators, doubled quotes
// and line breaks.
//
// Opening reads the file once to learn its encoding, width and length and to find
// a quote left open; rows are then read as they are asked for.
class CsvTable final : public SourceTable
{
public:
    // `encoding`, when given, is taken instead of the one the bytes suggest.
    static std::unique_ptr<CsvTable> open(const QString &path, QString *error,
                                          std::optional<SourceEncoding> encoding = std::nullopt);

    int columnCount() const override { return m_columns; }
    qsizetype rowCount() const override { return m_rows; }
    bool isRowCountExact() const override { return true; }
    bool readRow(QStringList &row) override;

private:
    explicit CsvTable(const QString &path);

    bool scan(std::optional<SourceEncoding> encoding);
    bool rewind();
    std::optional<char> nextByte();
    std::optional<char> peekByte();
    void endLine(char lineEnd);
    // The next record's fields as bytes; false at the end of the file or on a fault.
    bool nextRecord(QList<QByteArray> &fields);
    char detectSeparator();

    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_line = 1;
    char m_separator = ',';
    bool m_hasBom = false;
    Utf8Probe *m_probe = nullptr;
    std::unique_ptr<SourceText> m_text;
    int m_columns = 0;
    qsizetype m_rows = 0;
};

} // namespace tarvo
