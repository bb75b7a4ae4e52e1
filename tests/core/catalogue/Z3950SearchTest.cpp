/*
 * Tests online cataloguing search over Z39.50 and SRU, and the server list it draws on. The query
 * builders and the MARC record reader are checked as pure functions. Z3950Search::search runs
 * against a local yaz-ztest server, once per protocol, and against a refused port and a listener
 * that never answers. CatalogueServers is checked for a save/load round trip in a temporary folder
 * and for its field checks. BookRecords::copyMarc is checked for how it merges a parsed MarcBook
 * into an edit record.
 */
#include "core/catalogue/Z3950Search.h"
#include "core/catalogue/BookRecords.h"
#include "core/catalogue/CatalogueServers.h"
#include "core/framework/EditRecord.h"
#include "support/LocalZServer.h"
#include "support/MarcBuilder.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using Kind = Z3950Search::Kind;

namespace {

// Builds a MARC21 server entry on the loopback address, to be pointed at a local test server or a
// deliberately dead port.
CatalogueServer localServer(int port, CatalogueServer::Protocol protocol)
{
    CatalogueServer server;
    server.name = u"本机测试"_s;
    server.host = u"127.0.0.1"_s;
    server.port = port;
    server.database = u"Default"_s;
    server.protocol = protocol;
    server.syntax = CatalogueServer::Syntax::Marc21;
    return server;
}

// Each case gives the text typed, the expected prefix (PQF) query and the expected CQL query. An
// empty expected query means the text is refused for that kind.
TEST(Z3950Query, TheTermIsQuotedAndEscapedForEachProtocol)
{
    const struct
    {
        Kind kind;
        QString text, prefix, cql;
    } cases[] = {
        {Kind::Isbn, u" 978-7-5600-1234-x "_s, u"@attr 1=7 \"978756001234X\""_s, u"bath.isbn = \"978756001234X\""_s},
        {Kind::Title, u"5 \"红楼\"  梦\\"_s, u"@attr 1=4 \"5 \\\"红楼\\\" 梦\\\\\""_s,
         u"dc.title = \"5 \\\"红楼\\\" 梦\\\\\""_s},
        {Kind::Author, u"曹雪芹*?^"_s, u"@attr 1=1003 \"曹雪芹*?^\""_s, u"dc.creator = \"曹雪芹\\*\\?\\^\""_s},
        {Kind::Isbn, u"无号"_s, {}, {}},
        {Kind::Title, u"   "_s, {}, {}},
    };
    for (const auto &c : cases) {
        // Both builders are checked on the same case, so one case row covers both protocols.
        EXPECT_EQ(Z3950Search::prefixQuery(c.kind, c.text), c.prefix) << qPrintable(c.text);
        EXPECT_EQ(Z3950Search::cqlQuery(c.kind, c.text), c.cql) << qPrintable(c.text);
    }
}

TEST(Z3950Record, AGbkUnimarcRecordIsReadWithTheServersCharacterSet)
{
    const QByteArray record =
        test::MarcBuilder()
            .field("010", "  " + test::sub('a', "978-7-02-000220-7") + test::sub('d', "CNY25.00"))
            .field("200", "1 " + test::sub('a', test::gbk(u"红楼梦"_s)) + test::sub('f', test::gbk(u"曹雪芹著"_s)))
            .field("210", "  " + test::sub('c', test::gbk(u"人民文学出版社"_s)) + test::sub('d', "1982"))
            .record();
    QString reason;
    // The test record is in UNIMARC with GBK text, so the encoding passed in decides how the
    // title, author and publisher decode.
    const std::optional<MarcBook> book = Z3950Search::readRecord(record, MarcEncoding::Gbk, reason);
    ASSERT_TRUE(book) << qPrintable(reason);
    EXPECT_EQ(book->text(MarcBook::Name), u"红楼梦"_s);
    EXPECT_EQ(book->text(MarcBook::Writer), u"曹雪芹著"_s);
    EXPECT_EQ(book->text(MarcBook::Publisher), u"人民文学出版社"_s);
    // The price comes from 010$d: CNY25.00 must give 25.0.
    EXPECT_EQ(book->bookPrice(), 25.0);

    const QByteArray untitled = test::MarcBuilder().field("010", "  " + test::sub('a', "7020002207")).record();
    // A record lacking field 200 has no title, and it is refused with that reason.
    EXPECT_FALSE(Z3950Search::readRecord(untitled, MarcEncoding::Gbk, reason));
    EXPECT_EQ(reason, u"没有题名"_s);
    // With UTF-8, the bytes are expected to be MARCXML, and truncated XML is reported as invalid
    // MARCXML.
    EXPECT_FALSE(Z3950Search::readRecord("<record><leader>", MarcEncoding::Utf8, reason));
    EXPECT_EQ(reason, u"记录不是有效的MARCXML"_s);
}

class Z3950SearchTest : public ::testing::TestWithParam<CatalogueServer::Protocol>
{
protected:
    void SetUp() override
    {
        // The live tests need the yaz-ztest binary, and they skip rather than fail without it.
        if (!test::LocalZServer::available())
            GTEST_SKIP() << "yaz-ztest is not installed (Debian package yaz)";
        // The local server must be up before each search test.
        ASSERT_TRUE(server.start()) << qPrintable(server.error());
    }

    test::LocalZServer server;
};

// Over Z39.50 yaz-ztest finds as many records as the term's leading digits say; a
// CQL query's count it derives from the whole query.
TEST_P(Z3950SearchTest, RecordsComeBackDecodedAndMapped)
{
    // Exact hit counts are only checked for Z39.50, because the test server derives the SRU count
    // from the whole query.
    const bool z3950 = GetParam() == CatalogueServer::Protocol::Z3950;
    const CatalogueServer target = localServer(server.port(), GetParam());
    // The title 3 computer asks the test server for three hits over Z39.50.
    const Z3950Search::Answer answer = Z3950Search::search(target, Kind::Title, u"3 computer"_s);
    ASSERT_EQ(answer.error, QString());
    EXPECT_EQ(answer.server, u"本机测试"_s);
    if (z3950) {
        EXPECT_EQ(answer.hits, 3);
    }
    ASSERT_GT(answer.hits, 0);
    // The records fetched are capped by the default maxRecords, so the count fetched equals the
    // smaller of the hits and that cap.
    ASSERT_EQ(answer.books.size(), std::min<qint64>(answer.hits, Z3950Search::Options{}.maxRecords));
    EXPECT_EQ(answer.skipped, QStringList());
    const MarcBook &first = answer.books.first();
    EXPECT_EQ(first.text(MarcBook::Name), u"How to program a computer"_s);
    EXPECT_EQ(first.text(MarcBook::Writer), u"Jack Collins"_s);
    for (const MarcBook &book : answer.books)
        EXPECT_FALSE(book.text(MarcBook::Name).isEmpty());
}

TEST_P(Z3950SearchTest, QuotesInTheTextAndLargeHitCountsAreSafe)
{
    const bool z3950 = GetParam() == CatalogueServer::Protocol::Z3950;
    const CatalogueServer target = localServer(server.port(), GetParam());
    const Z3950Search::Answer quoted = Z3950Search::search(target, Kind::Author, u"2 O\"Brien \\ \"x"_s);
    EXPECT_EQ(quoted.error, QString());
    // Quotes and backslashes in the author must reach the server escaped, giving no error. Over
    // Z39.50 the leading 2 yields two records.
    EXPECT_EQ(quoted.books.size(), z3950 ? 2 : std::min<qint64>(quoted.hits, Z3950Search::Options{}.maxRecords));

    Z3950Search::Options options;
    options.maxRecords = 4;
    // The ISBN normalises to 97875600, which the test server turns into that many hits, far above
    // the cap of 4.
    const Z3950Search::Answer many = Z3950Search::search(target, Kind::Isbn, u"978-7-5600"_s, options);
    EXPECT_EQ(many.error, QString());
    if (z3950) {
        EXPECT_EQ(many.hits, 97875600);
    }
    // Only four records are fetched, however many hits there are.
    EXPECT_EQ(many.books.size(), std::min<qint64>(many.hits, 4));
}

TEST_P(Z3950SearchTest, ACancelledSearchFetchesNothing)
{
    // The flag is set before the search starts, so the search must stop before fetching while
    // still reporting no error.
    const std::atomic_bool cancel = true;
    const Z3950Search::Answer answer =
        Z3950Search::search(localServer(server.port(), GetParam()), Kind::Title, u"3 x"_s, {}, &cancel);
    EXPECT_EQ(answer.error, QString());
    EXPECT_TRUE(answer.books.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Protocols, Z3950SearchTest,
                         ::testing::Values(CatalogueServer::Protocol::Z3950, CatalogueServer::Protocol::Sru),
                         [](const auto &info) {
                             // Gives readable suite names, Z3950 and Sru, instead of parameter
                             // indexes.
                             return info.param == CatalogueServer::Protocol::Sru ? "Sru" : "Z3950";
                         });

// A server that refuses or never answers is reported in its own words, well within
// the time-out, on either protocol.
TEST(Z3950Failure, RefusedAndSilentServersSayWhyQuickly)
{
    // One case has a port nothing listens on, for a refused connection; the other has a listener
    // that accepts but never replies, for a time-out.
    const test::SilentListener silent;
    const int closed = test::closedPort();
    const struct
    {
        int port;
        QString message;
    } cases[] = {
        {closed, u"无法连接联机编目服务器“本机测试”（127.0.0.1:%1），请检查地址、端口和网络"_s.arg(closed)},
        {silent.port(), u"联机编目服务器“本机测试”在1秒内没有应答"_s},
    };
    Z3950Search::Options options;
    // A one-second time-out makes the silent case end quickly. Its message names that second.
    options.timeoutSeconds = 1;
    for (const auto &c : cases) {
        for (const auto protocol : {CatalogueServer::Protocol::Z3950, CatalogueServer::Protocol::Sru}) {
            QElapsedTimer clock;
            clock.start();
            const Z3950Search::Answer answer =
                Z3950Search::search(localServer(c.port, protocol), Kind::Isbn, u"9787020002207"_s, options);
            EXPECT_EQ(answer.error, c.message) << qPrintable(CatalogueServers::protocolName(protocol));
            EXPECT_TRUE(answer.books.isEmpty());
            // Each search, connect failure or time-out, must end within four seconds of the
            // one-second time-out.
            EXPECT_LT(clock.elapsed(), 4000);
        }
    }
}

TEST(CatalogueServers, TheListIsKeptBesideTheProgramAndChecked)
{
    QTemporaryDir folder;
    // A folder with no saved list loads as an empty list.
    EXPECT_TRUE(CatalogueServers::load(folder.path()).isEmpty());
    CatalogueServer national = localServer(2100, CatalogueServer::Protocol::Z3950);
    national.name = u"国家图书馆"_s;
    national.database = u"UCS01U"_s;
    national.syntax = CatalogueServer::Syntax::Unimarc;
    national.encoding = MarcEncoding::Gbk;
    national.user = u"馆员"_s;
    // The password holds =, ;, " and # so the round trip proves these characters survive the file
    // format.
    national.password = u"p=a;s\"s#"_s;
    CatalogueServer loc = localServer(80, CatalogueServer::Protocol::Sru);
    loc.name = u"Library of Congress"_s;
    loc.encoding = MarcEncoding::Marc8;
    const QList<CatalogueServer> servers{national, loc};
    // save returns an empty string on success.
    ASSERT_EQ(CatalogueServers::save(folder.path(), servers), QString());
    EXPECT_EQ(CatalogueServers::load(folder.path()), servers);
    ASSERT_EQ(CatalogueServers::save(folder.path(), {loc}), QString());
    // Saving a shorter list replaces the stored one rather than adding to it.
    EXPECT_EQ(CatalogueServers::load(folder.path()), QList<CatalogueServer>{loc});

    // Makes a one-server list from national with a single field changed, so each case fails on
    // that field alone.
    const auto with = [&](auto change) {
        CatalogueServer s = national;
        change(s);
        return QList<CatalogueServer>{s};
    };
    const struct
    {
        QList<CatalogueServer> list;
        QString reason;
    } cases[] = {
        {servers, {}},
        {with([](CatalogueServer &s) { s.name = u" "_s; }), u"服务器名称必须填写！"_s},
        {with([](CatalogueServer &s) { s.host.clear(); }), u"服务器“国家图书馆”的地址必须填写！"_s},
        {with([](CatalogueServer &s) { s.port = 0; }), u"服务器“国家图书馆”的端口应在1到65535之间！"_s},
        {with([](CatalogueServer &s) { s.database.clear(); }), u"服务器“国家图书馆”的数据库名必须填写！"_s},
        {{national, national}, u"服务器名称“国家图书馆”重复！"_s},
    };
    // check returns an empty reason for a valid list, and otherwise the text for the field at
    // fault. The last case shows duplicate names are refused.
    for (const auto &c : cases)
        EXPECT_EQ(CatalogueServers::check(c.list), c.reason);
}

class CopyMarcTest : public test::DatabaseTest
{
};

TEST_F(CopyMarcTest, TheDescriptionFillsTheImportsColumnsAndKeepsWhatItLacks)
{
    // The fixture may skip when no database is available.
    if (IsSkipped())
        return;
    MarcBook book;
    book.setText(MarcBook::Name, u"红楼梦"_s);
    book.setText(MarcBook::Writer, u"曹雪芹"_s);
    book.setText(MarcBook::BookIsbn, u"978-7-02-000220-7"_s);
    book.setText(MarcBook::PubDate, u"1982"_s);
    book.setBookPrice(25.5);
    EditRecord record(db(), u"BookInfo"_s);
    record.append(u"Id"_s);
    record.setValue(u"Code"_s, u"0001"_s);
    record.setValue(u"SortCode"_s, u"I242"_s);
    record.setValue(u"Writer"_s, u"某人"_s);
    // Fields the MARC description carries overwrite the record, so the writer set to 某人 is
    // replaced by 曹雪芹.
    BookRecords::copyMarc(record, book);
    EXPECT_EQ(record.text(u"Name"_s), u"红楼梦"_s);
    EXPECT_EQ(record.text(u"Writer"_s), u"曹雪芹"_s);
    EXPECT_EQ(record.text(u"BookIsbn"_s), u"978-7-02-000220-7"_s);
    EXPECT_EQ(record.text(u"PubDate"_s), u"1982"_s);
    EXPECT_EQ(record.value(u"BookPrice"_s).toDouble(), 25.5);
    // Code and SortCode have no counterpart in the description, so they keep the values typed
    // before.
    EXPECT_EQ(record.text(u"Code"_s), u"0001"_s);
    EXPECT_EQ(record.text(u"SortCode"_s), u"I242"_s);
}

} // namespace
