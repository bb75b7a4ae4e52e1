/*
 * Builds a one-term query for an ISBN, title or author search, runs it against one catalogue
 * server through ZOOM, and turns the records it fetches into MarcBook values. search first builds
 * the query text (prefix notation for Z39.50, CQL for SRU). It then connects with options taken
 * from the server and Options, searches, and fetches up to maxRecords records in one batch. Each
 * record's raw bytes go through readRecord, which turns MARCXML into ISO 2709 before the shared
 * MARC parser and decoder read it. The connection, query and result set are held by unique_ptr
 * aliases, so every early return releases them.
 */
#include "Z3950Search.h"

#include "Isbn.h"
#include "MarcRecord.h"

#include <libxml/parser.h>
#include <yaz/marcdisp.h>
#include <yaz/wrbuf.h>
#include <yaz/zoom.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarvo::Z3950Search {

namespace {

// Deleters that let unique_ptr destroy ZOOM handles, so an early return from search frees the
// connection, query and result set without explicit cleanup.
struct ConnectionDeleter
{
    void operator()(ZOOM_connection c) const { ZOOM_connection_destroy(c); }
};
struct QueryDeleter
{
    void operator()(ZOOM_query q) const { ZOOM_query_destroy(q); }
};
struct ResultSetDeleter
{
    void operator()(ZOOM_resultset r) const { ZOOM_resultset_destroy(r); }
};
using Connection = std::unique_ptr<std::remove_pointer_t<ZOOM_connection>, ConnectionDeleter>;
using Query = std::unique_ptr<std::remove_pointer_t<ZOOM_query>, QueryDeleter>;
using ResultSet = std::unique_ptr<std::remove_pointer_t<ZOOM_resultset>, ResultSetDeleter>;

// A null flag means the caller cannot cancel. The flag is read atomically because another thread
// sets it.
bool cancelled(const std::atomic_bool *cancel)
{
    return cancel && cancel->load();
}

// A term between double quotes, with the given characters escaped by a backslash.
QString quoted(const QString &text, QStringView escaped)
{
    QString term;
    // simplified trims the ends and collapses inner whitespace runs to one space, so "  Red   Sea
    // " is quoted as "Red Sea".
    for (const QChar c : text.simplified()) {
        if (escaped.contains(c))
            term += u'\\';
        term += c;
    }
    return u'"' + term + u'"';
}

// The term of a search: an ISBN by its digits (and final X) alone, as catalogues
// index it.
QString termOf(Kind kind, const QString &text)
{
    // Title and author terms are kept as typed, with only their whitespace simplified.
    if (kind != Kind::Isbn)
        return text.simplified();
    QString digits;
    bool anyDigit = false;
    // Only digits and X survive from what Isbn::compact returns. anyDigit makes text with no digit
    // at all, such as a lone X, give an empty term, which the query builders treat as nothing to
    // search.
    for (const QChar c : Isbn::compact(text)) {
        anyDigit = anyDigit || c.isDigit();
        if (c.isDigit() || c == u'X')
            digits += c;
    }
    return anyDigit ? digits : QString();
}

// What the operator is told when the server fails, by the kind of failure.
QString failure(ZOOM_connection c, const CatalogueServer &server, int timeoutSeconds)
{
    const char *message = nullptr;
    const char *addInfo = nullptr;
    // The error code picks the message, while message and addInfo carry the server's own wording.
    const int code = ZOOM_connection_error(c, &message, &addInfo);
    const QString detail =
        QString::fromUtf8(message) + (addInfo && *addInfo ? u"："_s + QString::fromUtf8(addInfo) : QString());
    switch (code) {
    case ZOOM_ERROR_CONNECT:
        return u"无法连接联机编目服务器“%1”（%2:%3），请检查地址、端口和网络"_s.arg(server.name, server.host)
            .arg(server.port);
    case ZOOM_ERROR_TIMEOUT:
        return u"联机编目服务器“%1”在%2秒内没有应答"_s.arg(server.name).arg(timeoutSeconds);
    case ZOOM_ERROR_CONNECTION_LOST:
        return u"与联机编目服务器“%1”的连接中断"_s.arg(server.name);
    // A refused init is reported with the credentials as a likely cause, plus the server's detail.
    case ZOOM_ERROR_INIT:
        return u"联机编目服务器“%1”拒绝连接（用户名或密码是否正确？）：%2"_s.arg(server.name, detail);
    default:
        return u"联机编目服务器“%1”检索失败：%2"_s.arg(server.name, detail);
    }
}

// The connection is created unconnected so that options can be set before connecting. set skips
// empty values, so a server without a user or password sends none. The timeout is clamped to at
// least 1 second and the count to at least 0. No error is checked here: search reads the
// connection's error code afterwards.
Connection connect(const CatalogueServer &server, const Options &options)
{
    Connection c(ZOOM_connection_create(nullptr));
    const auto set = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            ZOOM_connection_option_set(c.get(), key, value.toUtf8().constData());
    };
    set("timeout", QString::number(std::max(1, options.timeoutSeconds)));
    set("user", server.user);
    set("password", server.password);
    set("count", QString::number(std::max(0, options.maxRecords)));
    // For SRU the host, port and database form a GET URL that asks for MARCXML. Because the port
    // is inside the URL, 0 is passed as the port number.
    if (server.protocol == CatalogueServer::Protocol::Sru) {
        set("sru", u"get"_s);
        set("schema", u"marcxml"_s);
        const QString url = u"http://%1:%2/%3"_s.arg(server.host).arg(server.port).arg(server.database);
        ZOOM_connection_connect(c.get(), url.toUtf8().constData(), 0);
    } else {
        set("databaseName", server.database);
        set("preferredRecordSyntax", server.syntax == CatalogueServer::Syntax::Marc21 ? u"usmarc"_s : u"unimarc"_s);
        set("elementSetName", u"F"_s);
        ZOOM_connection_connect(c.get(), server.host.toUtf8().constData(), server.port);
    }
    return c;
}

// MARCXML as ISO 2709 with UTF-8 text, through YAZ's MARC conversion.
QByteArray isoFromMarcXml(QByteArrayView xml, QString &reason)
{
    // libxml2 sets itself up once, before threads parse at the same time.
    static std::once_flag parserReady;
    // Runs xmlInitParser exactly once across all threads before any parse.
    std::call_once(parserReady, xmlInitParser);
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    // Input that does not parse, or has no root element, yields an empty array with the reason
    // set.
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        reason = u"记录不是有效的MARCXML"_s;
        return {};
    }
    std::unique_ptr<std::remove_pointer_t<yaz_marc_t>, decltype(&yaz_marc_destroy)> marc(yaz_marc_create(),
                                                                                         &yaz_marc_destroy);
    std::unique_ptr<std::remove_pointer_t<WRBUF>, decltype(&wrbuf_destroy)> out(wrbuf_alloc(), &wrbuf_destroy);
    // Either step returning non-zero counts as invalid MARCXML.
    if (yaz_marc_read_xml(marc.get(), xmlDocGetRootElement(doc.get())) != 0 ||
        yaz_marc_write_iso2709(marc.get(), out.get()) != 0) {
        reason = u"记录不是有效的MARCXML"_s;
        return {};
    }
    // The bytes are copied out before the WRBUF that holds them is destroyed at scope exit.
    return QByteArray(wrbuf_buf(out.get()), qsizetype(wrbuf_len(out.get())));
}

bool looksLikeXml(QByteArrayView bytes)
{
    // Only the first 64 bytes are looked at: after trimming whitespace, a leading '<' marks XML
    // and anything else is taken as ISO 2709.
    const QByteArray start = bytes.first(std::min<qsizetype>(bytes.size(), 64)).toByteArray().trimmed();
    return start.startsWith('<');
}

} // namespace

QString prefixQuery(Kind kind, const QString &text)
{
    const QString term = termOf(kind, text);
    if (term.isEmpty())
        return {};
    // Picks the Bib-1 use attribute by kind. For example, a Title search for "War  and Peace"
    // gives @attr 1=4 "War and Peace".
    const int use = kind == Kind::Isbn ? 7 : kind == Kind::Title ? 4 : 1003;
    return u"@attr 1=%1 %2"_s.arg(use).arg(quoted(term, u"\\\""));
}

QString cqlQuery(Kind kind, const QString &text)
{
    const QString term = termOf(kind, text);
    if (term.isEmpty())
        return {};
    const QString index = kind == Kind::Isbn ? u"bath.isbn"_s : kind == Kind::Title ? u"dc.title"_s : u"dc.creator"_s;
    // For example, an Author search for Li* gives dc.creator = "Li\*", so the star is searched for
    // literally.
    return index + u" = "_s + quoted(term, u"\\\"*?^");
}

std::optional<MarcBook> readRecord(QByteArrayView bytes, MarcEncoding encoding, QString &reason)
{
    QByteArray iso;
    // MARCXML is converted first, and the encoding is then forced to UTF-8 because the conversion
    // writes UTF-8 text. ISO 2709 bytes keep the server's encoding.
    if (looksLikeXml(bytes)) {
        iso = isoFromMarcXml(bytes, reason);
        if (iso.isEmpty())
            return std::nullopt;
        encoding = MarcEncoding::Utf8;
    } else {
        iso = bytes.toByteArray();
    }
    const std::optional<MarcRecord> record = MarcRecord::parse(iso, reason);
    if (!record)
        return std::nullopt;
    MarcDecoder decoder(encoding);
    MarcBook book = MarcBook::read(*record, decoder);
    // A record that decodes without a title is rejected, so Answer.books only ever holds titled
    // records.
    if (book.text(MarcBook::Name).isEmpty()) {
        reason = u"没有题名"_s;
        return std::nullopt;
    }
    return book;
}

Answer search(const CatalogueServer &server, Kind kind, const QString &text, const Options &options,
              const std::atomic_bool *cancel)
{
    Answer answer;
    answer.server = server.name;
    const bool sru = server.protocol == CatalogueServer::Protocol::Sru;
    const QString queryText = sru ? cqlQuery(kind, text) : prefixQuery(kind, text);
    // An empty query is reported without connecting, with the message chosen by kind.
    if (queryText.isEmpty()) {
        answer.error = kind == Kind::Isbn ? u"ISBN号不正确！"_s : u"请输入检索词！"_s;
        return answer;
    }
    // A cancelled search returns with only the server name set and no error.
    if (cancelled(cancel))
        return answer;
    const Connection c = connect(server, options);
    if (ZOOM_connection_errcode(c.get()) != ZOOM_ERROR_NONE) {
        answer.error = failure(c.get(), server, options.timeoutSeconds);
        return answer;
    }
    if (cancelled(cancel))
        return answer;

    const Query query(ZOOM_query_create());
    const QByteArray queryBytes = queryText.toUtf8();
    // The query text is compiled by the parser for the protocol in use, and a parse failure is
    // shown together with the text.
    if ((sru ? ZOOM_query_cql(query.get(), queryBytes.constData())
             : ZOOM_query_prefix(query.get(), queryBytes.constData())) != 0) {
        answer.error = u"检索式有误：%1"_s.arg(queryText);
        return answer;
    }
    const ResultSet results(ZOOM_connection_search(c.get(), query.get()));
    if (ZOOM_connection_errcode(c.get()) != ZOOM_ERROR_NONE) {
        answer.error = failure(c.get(), server, options.timeoutSeconds);
        return answer;
    }
    answer.hits = qint64(ZOOM_resultset_size(results.get()));
    // Caps the fetch at the smaller of the server's hit count and maxRecords. For example, 57 hits
    // with maxRecords 20 fetch 20, and 3 hits fetch 3.
    const size_t wanted = size_t(std::min<qint64>(answer.hits, std::max(0, options.maxRecords)));
    if (wanted == 0 || cancelled(cancel))
        return answer;

    std::vector<ZOOM_record> records(wanted, nullptr);
    // Fetches records 0 to wanted-1 in one call. The slots stay null for records the server did
    // not send.
    ZOOM_resultset_records(results.get(), records.data(), 0, wanted);
    if (ZOOM_connection_errcode(c.get()) != ZOOM_ERROR_NONE) {
        answer.error = failure(c.get(), server, options.timeoutSeconds);
        return answer;
    }
    for (size_t i = 0; i < wanted; ++i) {
        // Records are numbered from 1 in the skipped messages.
        const QString number = u"第%1条记录："_s.arg(i + 1);
        const char *message = nullptr;
        const char *addInfo = nullptr;
        // A missing record or a per-record diagnostic is skipped, using the server's message when
        // there is one.
        if (!records[i] || ZOOM_record_error(records[i], &message, &addInfo, nullptr) != 0) {
            answer.skipped << number + (message ? QString::fromUtf8(message) : u"服务器没有送来"_s);
            continue;
        }
        int length = 0;
        // The record is asked for in raw form, so readRecord sees the bytes exactly as sent,
        // whether ISO 2709 or MARCXML.
        const char *raw = ZOOM_record_get(records[i], "raw", &length);
        QString reason;
        if (const std::optional<MarcBook> book =
                raw ? readRecord(QByteArrayView(raw, length), server.encoding, reason) : std::nullopt)
            answer.books << *book;
        else
            answer.skipped << number + (raw ? reason : u"不是MARC记录"_s);
    }
    return answer;
}

} // namespace tarvo::Z3950Search
