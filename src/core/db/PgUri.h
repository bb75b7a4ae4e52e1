#pragma once

#include <QString>

namespace tarvo {

// The parts of a postgresql://user:password@host:port/database?options URI.
// host and port may also come as query options (host=/run/socket/dir), as libpq allows.
struct PgUri
{
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString database;
    // The remaining query options as libpq keywords, "key=value;key=value".
    QString options;

    static PgUri parse(const QString &uri);
    QString toUri() const;
    QString withoutPassword() const;
};

} // namespace tarvo
