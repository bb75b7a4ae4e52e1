// ConSQL.ini's bytes as the program reads them at start-up: the text in whichever
// encoding an editor saved it, the [Server] Path value, the database it names and the
// location shown to people. A PostgreSQL URI is taken apart and written back as well.

#include "FuzzCheck.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/PgUri.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Never created: the rule only names the file inside it.
const QString kProgramFolder = u"/nonexistent/tarvo"_s;

void checkTarget(const QString &path, const ConnectionTarget &target)
{
    if (target.engine == Engine::PostgreSQL) {
        FUZZ_CHECK(target.onNetwork && target.location == path.trimmed());
    } else if (target.onNetwork) {
        FUZZ_CHECK(target.location.startsWith(u"//"_s) && !target.location.contains(u'\\'));
    } else {
        FUZZ_CHECK(target.location == kProgramFolder + u"/Data/tarvo.dat"_s);
    }
}

// The options as libpq keywords, key=value;key=value, none of them one of the parts
// kept apart (host, port...). A query item holding ';' cannot be written so: the
// driver splits the options at ';'.
bool keywordOptions(const PgUri &uri)
{
    static const QStringList parts{u"host"_s, u"port"_s, u"user"_s, u"password"_s, u"dbname"_s};
    if (uri.options.isEmpty())
        return true;
    for (const QString &option : uri.options.split(u';')) {
        const qsizetype eq = option.indexOf(u'=');
        if (eq < 0 || parts.contains(option.left(eq)))
            return false;
    }
    return true;
}

// A socket directory, or a name or address that a URI carries as it is written: not
// one a URI holds only in another form (a Chinese name as xn--...), nor an IPv6 zone
// of other than letters, digits and -._~, which a URI cannot hold at all.
bool uriHost(const QString &host)
{
    static const QRegularExpression zone(u"%[A-Za-z0-9._~-]+$"_s);
    if (host.isEmpty() || host.startsWith(u'/'))
        return true;
    if (host.contains(u'%') && !zone.match(host).hasMatch())
        return false;
    QUrl url;
    url.setHost(host);
    return url.isValid() && url.host() == host;
}

// A URI as people write it: printable characters (no control characters, no code
// points left unassigned).
bool printable(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

void checkSameParts(const PgUri &read, const PgUri &expected)
{
    FUZZ_CHECK(read.host == expected.host);
    FUZZ_CHECK(read.port == expected.port);
    FUZZ_CHECK(read.user == expected.user);
    FUZZ_CHECK(read.password == expected.password);
    FUZZ_CHECK(read.database == expected.database);
    FUZZ_CHECK(read.options == expected.options);
}

// Parts a URI can carry are written back so that they read the same, and the location
// shown is the same place without the password.
void checkPostgres(const ConnectionTarget &target)
{
    const PgUri uri = PgUri::parse(target.location);
    const bool portOrNone = uri.port >= -1 && uri.port <= 65535;
    if (!printable(target.location) || !keywordOptions(uri) || !uriHost(uri.host) || !portOrNone)
        return;
    checkSameParts(PgUri::parse(uri.toUri()), uri);
    PgUri hidden = uri;
    hidden.password.clear();
    checkSameParts(PgUri::parse(target.displayLocation()), hidden);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = iniText(bytes);
    const QString path = iniValue(text, u"Server", u"Path");
    const ConnectionTarget target = targetForPath(path, kProgramFolder);
    checkTarget(path, target);
    if (target.engine == Engine::PostgreSQL)
        checkPostgres(target);
    return 0;
}
