/*
 * Reads and writes the desk's online catalogue servers as an INI array under the Servers group,
 * and checks a list before it is saved. Enum fields are stored as words through small word tables,
 * and an unknown or missing word reads back as the table's first value, so a hand-edited file
 * still loads. The labels the operator sees come from separate functions and differ from the
 * stored words.
 */
#include "CatalogueServers.h"

#include <QDir>
#include <QSet>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace tarvo::CatalogueServers {

namespace {

const auto kGroup = u"Servers"_s;

// Stored as words, so that the file reads well and survives a reordering of the enums.
template <class Enum> struct Words
{
    Enum value;
    QString word;
};

const QList<Words<CatalogueServer::Protocol>> &protocolWords()
{
    static const QList<Words<CatalogueServer::Protocol>> words{{CatalogueServer::Protocol::Z3950, u"Z3950"_s},
                                                               {CatalogueServer::Protocol::Sru, u"SRU"_s}};
    return words;
}

const QList<Words<CatalogueServer::Syntax>> &syntaxWords()
{
    static const QList<Words<CatalogueServer::Syntax>> words{{CatalogueServer::Syntax::Unimarc, u"UNIMARC"_s},
                                                             {CatalogueServer::Syntax::Marc21, u"MARC21"_s}};
    return words;
}

const QList<Words<MarcEncoding>> &encodingWords()
{
    static const QList<Words<MarcEncoding>> words{
        {MarcEncoding::Utf8, u"UTF-8"_s}, {MarcEncoding::Gbk, u"GBK"_s}, {MarcEncoding::Marc8, u"MARC-8"_s}};
    return words;
}

template <class Enum> QString wordOf(const QList<Words<Enum>> &words, Enum value)
{
    for (const auto &w : words) {
        if (w.value == value)
            return w.word;
    }
    // A value missing from the table is written as the first word.
    return words.first().word;
}

template <class Enum> Enum valueOf(const QList<Words<Enum>> &words, const QString &word)
{
    for (const auto &w : words) {
        if (w.word.compare(word, Qt::CaseInsensitive) == 0)
            return w.value;
    }
    // Matched without regard to case; a missing or unknown word gives the first value: Z3950,
    // UNIMARC or UTF-8.
    return words.first().value;
}

} // namespace

QString fileName(const QString &programFolder)
{
    return QDir(programFolder).filePath(u"Z3950.ini"_s);
}

QList<CatalogueServer> load(const QString &programFolder)
{
    QSettings ini(fileName(programFolder), QSettings::IniFormat);
    QList<CatalogueServer> servers;
    // A missing file or group gives a count of 0, hence an empty list.
    const int count = ini.beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        ini.setArrayIndex(i);
        CatalogueServer s;
        s.name = ini.value(u"Name"_s).toString();
        s.host = ini.value(u"Host"_s).toString();
        // A missing port reads as 210, the same as the struct's default.
        s.port = ini.value(u"Port"_s, 210).toInt();
        s.database = ini.value(u"Database"_s).toString();
        s.protocol = valueOf(protocolWords(), ini.value(u"Protocol"_s).toString());
        s.syntax = valueOf(syntaxWords(), ini.value(u"Syntax"_s).toString());
        s.encoding = valueOf(encodingWords(), ini.value(u"Charset"_s).toString());
        s.user = ini.value(u"User"_s).toString();
        s.password = ini.value(u"Password"_s).toString();
        servers << s;
    }
    ini.endArray();
    return servers;
}

QString save(const QString &programFolder, const QList<CatalogueServer> &servers)
{
    QSettings ini(fileName(programFolder), QSettings::IniFormat);
    // The group is cleared first, so a shorter list leaves none of the old entries behind.
    ini.remove(kGroup);
    ini.beginWriteArray(kGroup, int(servers.size()));
    for (int i = 0; i < servers.size(); ++i) {
        const CatalogueServer &s = servers[i];
        ini.setArrayIndex(i);
        ini.setValue(u"Name"_s, s.name);
        ini.setValue(u"Host"_s, s.host);
        ini.setValue(u"Port"_s, s.port);
        ini.setValue(u"Database"_s, s.database);
        ini.setValue(u"Protocol"_s, wordOf(protocolWords(), s.protocol));
        ini.setValue(u"Syntax"_s, wordOf(syntaxWords(), s.syntax));
        ini.setValue(u"Charset"_s, wordOf(encodingWords(), s.encoding));
        ini.setValue(u"User"_s, s.user);
        ini.setValue(u"Password"_s, s.password);
    }
    ini.endArray();
    // sync writes the file at once, so status reports a failed write before save returns.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return u"无法保存联机编目服务器设置：%1不能写入"_s.arg(QDir::toNativeSeparators(fileName(programFolder)));
    return {};
}

QString check(const QList<CatalogueServer> &servers)
{
    // Names are compared trimmed and case-folded, so " Main" and "main" clash; the first problem
    // in list order is returned.
    QSet<QString> names;
    for (const CatalogueServer &s : servers) {
        if (s.name.trimmed().isEmpty())
            return u"服务器名称必须填写！"_s;
        if (s.host.trimmed().isEmpty())
            return u"服务器“%1”的地址必须填写！"_s.arg(s.name);
        if (s.port < 1 || s.port > 65535)
            return u"服务器“%1”的端口应在1到65535之间！"_s.arg(s.name);
        if (s.database.trimmed().isEmpty())
            return u"服务器“%1”的数据库名必须填写！"_s.arg(s.name);
        if (names.contains(s.name.trimmed().toCaseFolded()))
            return u"服务器名称“%1”重复！"_s.arg(s.name);
        names.insert(s.name.trimmed().toCaseFolded());
    }
    return {};
}

QString protocolName(CatalogueServer::Protocol protocol)
{
    // Anything but SRU is shown as Z39.50.
    return protocol == CatalogueServer::Protocol::Sru ? u"SRU"_s : u"Z39.50"_s;
}

QString syntaxName(CatalogueServer::Syntax syntax)
{
    return syntax == CatalogueServer::Syntax::Marc21 ? u"MARC 21"_s : u"UNIMARC/CNMARC"_s;
}

QString encodingName(MarcEncoding encoding)
{
    // Encodings are shown with their stored word.
    return wordOf(encodingWords(), encoding);
}

} // namespace tarvo::CatalogueServers
