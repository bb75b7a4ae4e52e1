#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "core/import/SourceTable.h"

// Files for the import readers: the real ones kept under tests/fixtures/import, and
// small ones a test writes into its own temporary folder.
class ImportFiles
{
public:
    static QString fixture(const QString &name)
    {
        return QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(QStringLiteral("tests/fixtures/import/") + name);
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Every row up to the end; the table's error tells whether the end was the data's.
    static QList<QStringList> readAll(tarvo::SourceTable &table)
    {
        QList<QStringList> rows;
        QStringList row;
        while (table.readRow(row))
            rows << row;
        return rows;
    }

private:
    QTemporaryDir m_dir;
};
