#pragma once

#include <QStringList>

namespace tarvo {

// A SQLite library file held by this program alone while it is compacted or
// replaced. Every open connection (another desk's included, idle or not) holds
// a shared lock on a file in WAL mode, so getting the exclusive lock proves that
// nobody has the file open, and keeps everybody out until this object goes.
// The program's own connection must be closed first.
class ExclusiveSqliteFile
{
public:
    // Throws DbError (of kind InUse when another connection has the file open).
    explicit ExclusiveSqliteFile(const QString &file);
    ~ExclusiveSqliteFile();
    ExclusiveSqliteFile(const ExclusiveSqliteFile &) = delete;
    ExclusiveSqliteFile &operator=(const ExclusiveSqliteFile &) = delete;

    // A compacted copy in a new file. A file left at that place by an interrupted
    // run goes first: while this object lives nobody else can be writing it.
    void snapshot(const QString &newFile);
    // What integrity_check finds wrong in the file; empty when it is sound.
    QStringList integrityProblems() const;
    // The rows still readable, rebuilt into a new file with its indexes; returns what
    // could not be saved. A leftover file at that place goes first, as for snapshot.
    QStringList rescueInto(const QString &newFile);
    // Keeps the file as it is now (with its write-ahead log) under another name.
    void copyTo(const QString &file) const;
    // Puts a complete database file in place of this one, which is given up.
    void replaceWith(const QString &newFile);

private:
    void exec(const QString &sql, const QVariant &value = {});

    QString m_file;
    QString m_connectionName;
};

} // namespace tarvo
