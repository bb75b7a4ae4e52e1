#pragma once

#include "CatalogueServers.h"
#include "MarcBook.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

namespace tarvo {

// Searches one union catalogue for a book (联机套录) through YAZ's ZOOM API, over
// Z39.50 or SRU, and reads the records it sends with the MARC import's decoding and
// mapping, so that a description found online fills the same columns as one read
// from a file. A call blocks until the server answers or its time-out passes: the
// windows run it off their own thread, one call per server.
namespace Z3950Search {

enum class Kind { Isbn, Title, Author };

struct Options
{
    int timeoutSeconds = 20;
    int maxRecords = 20; // a search that finds more fetches only these
};

struct Answer
{
    QString server;
    qint64 hits = 0;       // as the server counts them
    QList<MarcBook> books; // the records fetched that hold a title
    QStringList skipped;   // records that could not be read, and why
    QString error;         // the search failed; nothing was found
};

// Searches the server; `cancel`, when set meanwhile, stops at the next step and
// the answer is left empty.
Answer search(const CatalogueServer &server, Kind kind, const QString &text, const Options &options = {},
              const std::atomic_bool *cancel = nullptr);

// The query as each protocol writes it: Bib-1 use attributes in prefix notation for
// Z39.50 (ISBN 7, title 4, author 1003), CQL indexes for SRU (bath.isbn, dc.title,
// dc.creator). The text is one quoted term, its quotes and backslashes (and in CQL
// its masking characters) escaped, so it is searched for as typed. Empty when there is
// nothing to search for (an ISBN without digits).
QString prefixQuery(Kind kind, const QString &text);
QString cqlQuery(Kind kind, const QString &text);

// A record as the server sent it, in ISO 2709 or MARCXML; `encoding` is the server's
// character set for ISO 2709 (MARCXML is always Unicode). Nothing when it cannot be
// read or holds no title, with the reason.
std::optional<MarcBook> readRecord(QByteArrayView bytes, MarcEncoding encoding, QString &reason);

} // namespace Z3950Search

} // namespace tarvo
