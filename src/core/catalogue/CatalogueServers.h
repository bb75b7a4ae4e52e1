#pragma once

#include "MarcDecoder.h"

#include <QList>
#include <QString>

namespace tarvo {

// A union catalogue the library copies descriptions from (联机套录): where it is, how
// it is asked (Z39.50 or SRU), which MARC it sends and in which character set.
struct CatalogueServer
{
    enum class Protocol { Z3950, Sru };
    enum class Syntax { Unimarc, Marc21 };

    QString name;
    QString host;
    int port = 210;
    QString database;
    Protocol protocol = Protocol::Z3950;
    Syntax syntax = Syntax::Unimarc;
    MarcEncoding encoding = MarcEncoding::Utf8;
    QString user;
    QString password;

    bool operator==(const CatalogueServer &) const = default;
};

// The servers of this desk, kept in Z3950.ini beside ConSQL.ini in the program folder:
// like the connection, they say how this desk reaches the outside, and a desk may sit
// where only some catalogues can be reached.
namespace CatalogueServers {

QString fileName(const QString &programFolder);

// The servers in the order the operator listed them; none when the file is missing.
QList<CatalogueServer> load(const QString &programFolder);
// Writes the list whole; the reason when the file cannot be written, else empty.
QString save(const QString &programFolder, const QList<CatalogueServer> &servers);

// Why the list cannot be kept as it is (a server without name or address, a port out
// of range, a name used twice); empty when it can.
QString check(const QList<CatalogueServer> &servers);

// The names the operator chooses from.
QString protocolName(CatalogueServer::Protocol protocol);
QString syntaxName(CatalogueServer::Syntax syntax);
QString encodingName(MarcEncoding encoding);

} // namespace CatalogueServers

} // namespace tarvo
