#pragma once

#include <QString>
#include <QStringView>

class QSqlDatabase;

namespace tarvo {

// The order a Chinese reader expects of text: digits, then Latin letters, then Chinese
// by pinyin; numbers within text by value ("A9" before "A10"); letter case ignored
// (text differing only in case is equal, as PostgreSQL's citext holds it: a list
// orders such rows by its row key).
// Both engines sort by the same ICU collator, named "pinyin" in SQL: a collation
// registered on every SQLite connection, an ICU collation made in PostgreSQL.
namespace PinyinOrder {

// "expression COLLATE pinyin": ORDER BY, comparisons and indexes in that order.
QString collated(const QString &expression);

// <0, 0 or >0 as a sorts before, with or after b (memory sorts keep the same order).
int compare(QStringView a, QStringView b);

// Registers the collation on an open SQLite connection.
void registerOn(const QSqlDatabase &db);
// The statement that makes the collation in a PostgreSQL database (idempotent).
QString createPostgresCollation();

} // namespace PinyinOrder
} // namespace tarvo
