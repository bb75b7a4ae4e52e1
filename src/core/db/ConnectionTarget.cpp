/*
 * Decides which database to open from ConSQL.ini. The file's bytes are decoded by iniText,
 * [Server] Path is picked out by iniValue, and targetForPath turns the value into an engine, a
 * location and a network flag. A missing key gives an empty value, which leads to the local
 * default file.
 */
#include "ConnectionTarget.h"

#include "PgUri.h"
#include "core/framework/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace tarvo {

bool isPostgresUri(QStringView location)
{
    // The scheme is matched without regard to case.
    return location.startsWith(u"postgresql://", Qt::CaseInsensitive) ||
           location.startsWith(u"postgres://", Qt::CaseInsensitive);
}

QString ConnectionTarget::displayLocation() const
{
    // Only a PostgreSQL URI can carry a password, so a SQLite path is shown as it is.
    return engine == Engine::PostgreSQL ? PgUri::parse(location).withoutPassword() : location;
}

ConnectionTarget targetForPath(const QString &pathValue, const QString &programFolder)
{
    const QString path = pathValue.trimmed();
    if (isPostgresUri(path))
        return {Engine::PostgreSQL, path, true};
    if (path.startsWith(u"\\\\")) {
        // A share \\server\share\file reads as //server/share/file here: the share
        // mounted at /server/share.
        return {Engine::SQLite, QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/')), true};
    }
    // An empty value, a plain local path or a drive path all lead to the bundled file, which is
    // marked as not being on the network.
    return {Engine::SQLite, QDir(programFolder).filePath(u"Data/tarvo.dat"_s), false};
}

QString iniValue(const QString &iniText, QStringView section, QStringView key)
{
    bool inSection = false;
    const QStringList lines = iniText.split(u'\n');
    for (const QString &raw : lines) {
        const QStringView line = QStringView(raw).trimmed();
        // Blank lines and lines starting with ';' or '#' are skipped.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // Each section header decides whether the keys after it count, so a later section of the
        // same name is searched too.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' and keys of other sections are passed over.
        if (!inSection || eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = line.mid(eq + 1).trimmed();
        // One pair of surrounding double quotes is stripped: "\"C:\\x\"" gives C:\x.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // The first matching key wins.
        return value.toString();
    }
    return {};
}

QString iniText(const QByteArray &bytes)
{
    // What Windows editors write: UTF-16 with its mark, UTF-8 with or without one, or
    // the system's GBK.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The two bytes of the byte order mark are dropped before decoding.
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // Text that is not valid UTF-8 is decoded again from the start as GBK.
    if (utf8.hasError())
        text = GbkCodec().toUnicode(bytes);
    // A UTF-8 byte order mark comes through the decoder as U+FEFF and is removed here.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<ConnectionTarget> readConnectionConfig(const QString &programFolder)
{
    QFile ini(QDir(programFolder).filePath(u"ConSQL.ini"_s));
    // A file that cannot be opened counts as missing.
    if (!ini.open(QIODevice::ReadOnly))
        return std::nullopt;
    return targetForPath(iniValue(iniText(ini.readAll()), u"Server", u"Path"), programFolder);
}

} // namespace tarvo
