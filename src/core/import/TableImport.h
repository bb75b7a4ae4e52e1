#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace tarvo {

class Database;
class ImportSource;
struct TableDef;

// One row of the mapping: where a field of the target table takes its value from.
struct FieldMapping
{
    QString field;        // FieldName
    QString column;       // SFieldName: a source column; empty for none
    QString prefix;       // PreValue, put in front of a value that is not blank
    QString defaultValue; // DefaultValue, written when the value is blank
};

// The rows of a source written into one of the tables the import wizard serves:
// BookInfo, BookInfoPre, MagzInfo or ReaderInfo. Each row is matched by the table's
// key (Code; Name in BookInfoPre): a new key adds a row; an existing one is left
// alone, or with `overwrite` has its mapped fields (not the key) replaced. Blank
// values are never written. A reader whose type is blank or not a reader type is
// skipped, with the reason in the result. Rows are written in transactions of kBatchSize; a value
// of the wrong kind stops the import at its row, with the rows before it written.
class TableImport
{
public:
    // Large enough that a page of the catalogue's indexes is written once for many rows
    // (500 rows a batch imported 2,900 rows/s into a million copies, 5,000 rows 5,000/s),
    // small enough that another desk waits about a second at most.
    static constexpr int kBatchSize = 5000;

    struct Skipped
    {
        qint64 row; // as the sheet numbers it
        QString reason;
    };
    struct Result
    {
        qint64 added = 0;
        qint64 changed = 0;
        QList<Skipped> skipped;
        QStringList cut; // values cut to the size of their column
        bool cancelled = false;
        QString error; // why the import stopped before the end; the rows before stay
        bool finished() const { return error.isEmpty() && !cancelled; }
    };
    // Called after each batch with the number of rows read; false stops the import there.
    using ProgressFunction = std::function<bool(qint64 rows)>;

    // The table's key field; empty for a table the import does not serve.
    static QString keyField(const QString &table);
    // The fields an import can write: every column but the row number and the photo.
    static QStringList importableFields(const QString &table);
    struct TargetField
    {
        QString field;
        QString title; // the column's title in the list window, else the field's name
    };
    // The importable fields with their titles, for the mapping grid.
    static QList<TargetField> targetFields(Database &db, const QString &table);
    // The list window that imports into the table (its form name), whose layout titles the fields.
    static QString formOf(const QString &table);

    // What is wrong with a mapping before any row is read: an unknown table, field or
    // source column, a field mapped twice, a key without a source column. Empty when
    // it can be run.
    static QString check(const QString &table, const QList<FieldMapping> &mapping, const QStringList &columns);
    // The fields whose name, or title in the list window, is the header of a source column;
    // `unmatched` gets the columns that name no field.
    static QList<FieldMapping> mappingByHeaders(Database &db, const QString &table, const QStringList &columns,
                                                QStringList *unmatched = nullptr);
    // A workbook this program exported from a list window (本系统格式) has the list's column
    // titles in its first row; what is wrong when the file is no workbook or the mapping by
    // its titles lacks the key.
    static QString checkOwnFormat(Database &db, const QString &table, const QString &path,
                                  const QList<FieldMapping> &mapping);

    // `mapping` must have passed check().
    TableImport(Database &db, const QString &table, const QList<FieldMapping> &mapping, bool overwrite);

    Result run(ImportSource &source, const ProgressFunction &progress = {});

    // "新增 N 条，更新 N 条，跳过 N 条", the skipped rows, the cut values and why it stopped.
    static QString summary(const Result &result);

private:
    struct Row
    {
        qint64 number;
        QVariantMap values; // by field; only the values to write
    };
    // A row's values from the source; false when one is of the wrong kind (the reason in error).
    bool makeRow(const QStringList &cells, qint64 number, Row &row, Result &result);
    // One batch in one transaction; the counts are added once it is committed.
    void write(const QList<Row> &rows, Result &result);
    void writeRow(const Row &row, qint64 &added, qint64 &changed, QList<Skipped> &skipped);
    // Why a row cannot be written because a field names no row of its table (a reader's
    // type); a new row needs the field, an existing one keeps its own when it is blank.
    QString refusedReference(const Row &row, bool adding);

    Database &m_db;
    const TableDef *m_def;
    QString m_key;
    bool m_overwrite;
    QList<FieldMapping> m_mapping;
    QList<int> m_cells; // source cell of each mapping row, -1 for none
};

} // namespace tarvo
