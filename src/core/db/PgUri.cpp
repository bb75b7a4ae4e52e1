#include "PgUri.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Percent sequences are taken as such only when every % starts one.
bool percentEncoded(const QString &text)
{
    static const QRegularExpression stray(u"%(?![0-9A-Fa-f]{2})"_s);
    return text.contains(u'%') && !stray.match(text).hasMatch();
}

// A password written as typed ("pa#ss/w@rd"), not percent-encoded, would end the
// user part early or start a fragment: the user part runs to the last @ before the
// host and is encoded here, so that QUrl reads every character of it.
QString withEncodedUserInfo(const QString &uri)
{
    static const QString scheme = u"://"_s;
    const qsizetype start = uri.indexOf(scheme);
    const qsizetype at = uri.lastIndexOf(u'@');
    if (start < 0 || at < start)
        return uri;
    const qsizetype from = start + scheme.size();
    const QString userInfo = uri.mid(from, at - from);
    const qsizetype colon = userInfo.indexOf(u':');
    const auto encoded = [](const QString &part) {
        const QString plain = percentEncoded(part) ? QUrl::fromPercentEncoding(part.toUtf8()) : part;
        return QString::fromUtf8(QUrl::toPercentEncoding(plain));
    };
    QString rebuilt = encoded(userInfo.left(colon < 0 ? userInfo.size() : colon));
    if (colon >= 0)
        rebuilt += u':' + encoded(userInfo.mid(colon + 1));
    return uri.left(from) + rebuilt + uri.mid(at);
}

// Qt hands the options to libpq as "key=value key=value" without quoting: a value
// with a ';', a space, a quote or a backslash would be read as further settings (a
// password among them), so such an option is left out.
bool isPlainOption(const QString &key, const QString &value)
{
    const auto plain = [](const QString &text) {
        return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c == u';' || c == u'=' || c == u'\'' || c == u'\\' || c.isSpace() || c.unicode() < 0x20;
        });
    };
    return !key.isEmpty() && plain(key) && plain(value);
}

} // namespace

PgUri PgUri::parse(const QString &uri)
{
    const QUrl url(withEncodedUserInfo(uri.trimmed()));
    PgUri result;
    result.host = url.host();
    result.port = url.port(-1);
    result.user = url.userName(QUrl::FullyDecoded);
    result.password = url.password(QUrl::FullyDecoded);
    result.database = url.path(QUrl::FullyDecoded).mid(1);

    QStringList options;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items) {
        if (key == u"host")
            result.host = value;
        else if (key == u"port")
            result.port = value.toInt();
        else if (key == u"user")
            result.user = value;
        else if (key == u"password")
            result.password = value;
        else if (key == u"dbname")
            result.database = value;
        else if (isPlainOption(key, value))
            options << key + u'=' + value;
    }
    result.options = options.join(u';');
    return result;
}

QString PgUri::toUri() const
{
    // A socket directory cannot stand in the authority; libpq takes it as a query option.
    const bool socket = host.startsWith(u'/');
    QString text = u"postgresql://"_s;
    // A password without a user name is libpq's as well: the user is the system's.
    if (!user.isEmpty() || !password.isEmpty()) {
        text += QString::fromUtf8(QUrl::toPercentEncoding(user));
        if (!password.isEmpty())
            text += u':' + QString::fromUtf8(QUrl::toPercentEncoding(password));
        text += u'@';
    }
    QStringList query;
    if (socket) {
        query << u"host="_s + QString::fromUtf8(QUrl::toPercentEncoding(host));
        if (port >= 0)
            query << u"port="_s + QString::number(port);
    } else {
        // An IPv6 address stands in brackets, the % before its zone (fe80::1%eth0)
        // written %25, as a URI writes it.
        text += host.contains(u':') ? u'[' + QString(host).replace(u'%', u"%25"_s) + u']' : host;
        if (port >= 0)
            text += u':' + QString::number(port);
    }
    text += u'/' + QString::fromUtf8(QUrl::toPercentEncoding(database));
    if (!options.isEmpty()) {
        for (const QString &option : options.split(u';')) {
            const qsizetype eq = option.indexOf(u'=');
            query << QString::fromUtf8(QUrl::toPercentEncoding(option.left(eq))) + u'=' +
                         QString::fromUtf8(QUrl::toPercentEncoding(option.mid(eq + 1)));
        }
    }
    if (!query.isEmpty())
        text += u'?' + query.join(u'&');
    return text;
}

QString PgUri::withoutPassword() const
{
    PgUri copy = *this;
    copy.password.clear();
    return copy.toUri();
}

} // namespace tarvo
