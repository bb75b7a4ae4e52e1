#include "core/db/ConnectionTarget.h"
#include "core/db/DMData.h"
#include "core/db/DeliveredDatabase.h"
#include "core/db/PgUri.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray utf16WithMark(const QString &text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

struct IniCase
{
    const char *name;
    QByteArray ini;
    Engine engine;
    QString location; // "<folder>" stands for the program folder
    bool onNetwork;
};

class ConnectionConfig : public ::testing::TestWithParam<IniCase>
{
};

TEST_P(ConnectionConfig, resolvesTheDatabaseFromTheIni)
{
    const IniCase &c = GetParam();
    QTemporaryDir folder;
    writeFile(folder.filePath(u"ConSQL.ini"_s), c.ini);

    const std::optional<ConnectionTarget> target = readConnectionConfig(folder.path());

    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->engine, c.engine);
    EXPECT_EQ(target->location, QString(c.location).replace(u"<folder>"_s, folder.path()));
    EXPECT_EQ(target->onNetwork, c.onNetwork);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionConfig,
    ::testing::Values(
        IniCase{"empty_file", "", Engine::SQLite, u"<folder>/Data/tarvo.dat"_s, false},
        IniCase{"empty_path", "[Server]\r\nPath=\r\n", Engine::SQLite, u"<folder>/Data/tarvo.dat"_s, false},
        IniCase{"local_path_ignored", "[Server]\nPath=D:\\lib\\x.dat\n", Engine::SQLite, u"<folder>/Data/tarvo.dat"_s,
                false},
        IniCase{"unix_path_ignored", "[Server]\nPath=/srv/lib/x.dat\n", Engine::SQLite, u"<folder>/Data/tarvo.dat"_s,
                false},
        IniCase{"unc_path", "[Server]\nPath=\\\\server\\share\\x.dat\n", Engine::SQLite, u"//server/share/x.dat"_s,
                true},
        IniCase{"other_section_ignored", "[Client]\nPath=\\\\server\\share\\x.dat\n", Engine::SQLite,
                u"<folder>/Data/tarvo.dat"_s, false},
        IniCase{"names_without_case_quotes_and_bom", "\xEF\xBB\xBF[server]\npath = \"\\\\nas\\lib\\t.dat\"\n",
                Engine::SQLite, u"//nas/lib/t.dat"_s, true},
        IniCase{"postgres_uri", "[Server]\nPath=postgresql://lib:pw@db.local:5433/tarvo\n", Engine::PostgreSQL,
                u"postgresql://lib:pw@db.local:5433/tarvo"_s, true},
        // What Windows editors save: GBK, and UTF-16 with its mark.
        IniCase{"gbk", "[Server]\nPath=\\\\\xCD\xBC\xCA\xE9\xB9\xDD\\lib\\t.dat\n", Engine::SQLite,
                u"//图书馆/lib/t.dat"_s, true},
        IniCase{"utf16", utf16WithMark(u"[Server]\nPath=\\\\书库\\t.dat\n"_s), Engine::SQLite, u"//书库/t.dat"_s,
                true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConnectionConfigFile, missingIniGivesNothing)
{
    QTemporaryDir folder;
    EXPECT_FALSE(readConnectionConfig(folder.path()).has_value());
}

// An option value that would read as a further setting to libpq is left out.
TEST(PgUriTest, anOptionThatWouldSmuggleInSettingsIsLeftOut)
{
    const PgUri uri = PgUri::parse(
        u"postgresql://lib@db.local/tarvo?application_name=a%3Bpassword%3Dsecret&sslmode=disable&x=a%20b"_s);
    EXPECT_EQ(uri.options, u"sslmode=disable"_s);
    EXPECT_TRUE(uri.password.isEmpty());
}

TEST(PgUriTest, readsEveryPartAndHidesThePassword)
{
    const PgUri uri = PgUri::parse(u"postgresql://lib%40desk:p%2Fw@db.local:5433/tarvo?sslmode=disable"_s);
    EXPECT_EQ(uri.host, u"db.local"_s);
    EXPECT_EQ(uri.port, 5433);
    EXPECT_EQ(uri.user, u"lib@desk"_s);
    EXPECT_EQ(uri.password, u"p/w"_s);
    EXPECT_EQ(uri.database, u"tarvo"_s);
    EXPECT_EQ(uri.options, u"sslmode=disable"_s);
    EXPECT_FALSE(uri.withoutPassword().contains(u"p%2Fw"_s));
    EXPECT_EQ(PgUri::parse(uri.toUri()).password, u"p/w"_s);

    // Written as typed, not percent-encoded: every character of the password is read.
    const PgUri typed = PgUri::parse(u"postgresql://lib:pa#ss/w@rd%1@db.local/tarvo"_s);
    EXPECT_EQ(typed.user, u"lib"_s);
    EXPECT_EQ(typed.password, u"pa#ss/w@rd%1"_s);
    EXPECT_EQ(typed.host, u"db.local"_s);
    EXPECT_EQ(typed.database, u"tarvo"_s);
    EXPECT_FALSE(typed.withoutPassword().contains(u"ss"_s));

    // An IPv6 address keeps its brackets on the way back into a URI.
    const PgUri six = PgUri::parse(u"postgresql://lib@[::1]:5433/tarvo"_s);
    EXPECT_EQ(six.host, u"::1"_s);
    EXPECT_EQ(PgUri::parse(six.toUri()).host, u"::1"_s);
    EXPECT_EQ(PgUri::parse(six.toUri()).port, 5433);

    const PgUri socket = PgUri::parse(u"postgresql://postgres@/lib?host=/tmp/pg&port=54329"_s);
    EXPECT_EQ(socket.host, u"/tmp/pg"_s);
    EXPECT_EQ(socket.port, 54329);
    const PgUri again = PgUri::parse(socket.toUri());
    EXPECT_EQ(again.host, u"/tmp/pg"_s);
    EXPECT_EQ(again.port, 54329);
    EXPECT_EQ(again.database, u"lib"_s);
    EXPECT_EQ(again.user, u"postgres"_s);
}

TEST(PgUriTest, writesBackAPasswordWithoutUserAndAnIpv6Zone)
{
    // No user name: libpq takes the system's, and the password must not be lost.
    const PgUri noUser = PgUri::parse(u"postgresql://:secret@db.local/tarvo"_s);
    EXPECT_TRUE(noUser.user.isEmpty());
    EXPECT_EQ(noUser.password, u"secret"_s);
    const PgUri noUserAgain = PgUri::parse(noUser.toUri());
    EXPECT_EQ(noUserAgain.password, u"secret"_s);
    EXPECT_EQ(noUserAgain.host, u"db.local"_s);
    EXPECT_EQ(noUserAgain.database, u"tarvo"_s);
    EXPECT_FALSE(noUser.withoutPassword().contains(u"secret"_s));

    // A zone whose name reads like a percent sequence (%12) keeps its name.
    const PgUri zone = PgUri::parse(u"postgresql://lib@[fe80::1%2512]:5433/tarvo"_s);
    EXPECT_EQ(zone.host, u"fe80::1%12"_s);
    const PgUri zoneAgain = PgUri::parse(zone.toUri());
    EXPECT_EQ(zoneAgain.host, u"fe80::1%12"_s);
    EXPECT_EQ(zoneAgain.port, 5433);
    EXPECT_EQ(zoneAgain.database, u"tarvo"_s);
}

// The data module's start-up outcomes, with a real program folder.
class DataModuleOpen : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

TEST_F(DataModuleOpen, missingIniIsReportedAndNothingIsCreated)
{
    TDMData data;
    EXPECT_EQ(data.open(folder.path()), TDMData::OpenResult::ConfigMissing);
    EXPECT_FALSE(data.connection().isOpen());
    EXPECT_FALSE(QFile::exists(path(u"Data/tarvo.dat"_s)));
}

TEST_F(DataModuleOpen, missingDatabaseFileFailsWithoutCreatingIt)
{
    writeFile(path(u"ConSQL.ini"_s), "[Server]\nPath=\n");
    TDMData data;
    EXPECT_EQ(data.open(folder.path()), TDMData::OpenResult::ConnectionFailed);
    EXPECT_FALSE(QFile::exists(path(u"Data/tarvo.dat"_s)));
    EXPECT_FALSE(data.connection().isOpen());
}

TEST_F(DataModuleOpen, fileThatIsNotALibraryDatabaseFails)
{
    writeFile(path(u"ConSQL.ini"_s), "[Server]\nPath=\n");
    writeFile(path(u"Data/tarvo.dat"_s), "this is not a database at all, just some text");
    TDMData data;
    EXPECT_EQ(data.open(folder.path()), TDMData::OpenResult::ConnectionFailed);
    EXPECT_FALSE(data.lastError().isEmpty());
}

TEST_F(DataModuleOpen, uncPathToAMissingShareFails)
{
    writeFile(path(u"ConSQL.ini"_s), "[Server]\nPath=\\\\no-such-server\\share\\x.dat\n");
    TDMData data;
    EXPECT_EQ(data.open(folder.path()), TDMData::OpenResult::ConnectionFailed);
    EXPECT_EQ(data.DBPath(), u"//no-such-server/share/x.dat"_s);
}

TEST_F(DataModuleOpen, deliveredDatabaseOpens)
{
    if (test::testEngine() != Engine::SQLite)
        GTEST_SKIP() << "the program folder's file is a SQLite database";
    writeFile(path(u"ConSQL.ini"_s), "");
    DeliveredDatabase::create({Engine::SQLite, path(u"Data/tarvo.dat"_s), false});
    TDMData data;
    ASSERT_EQ(data.open(folder.path()), TDMData::OpenResult::Opened);
    EXPECT_EQ(data.DBPath(), path(u"Data/tarvo.dat"_s));
    EXPECT_EQ(data.connection().scalar(u"select count(*) from SystemUser"_s).toInt(), 1);
}

TEST_F(DataModuleOpen, wrongPostgresPasswordFails)
{
    if (test::testEngine() != Engine::PostgreSQL || test::postgresServerUri().isEmpty())
        GTEST_SKIP() << "needs the PostgreSQL test server";
    test::TestDatabase fresh;
    PgUri uri = PgUri::parse(fresh.target().location);
    uri.password = u"certainly-not-the-password"_s;
    writeFile(path(u"ConSQL.ini"_s), "[Server]\nPath=" + uri.toUri().toUtf8() + "\n");
    TDMData data;
    EXPECT_EQ(data.open(folder.path()), TDMData::OpenResult::ConnectionFailed);
    EXPECT_FALSE(data.DBPath().contains(u"certainly-not-the-password"_s));

    writeFile(path(u"ConSQL.ini"_s), "[Server]\nPath=" + fresh.target().location.toUtf8() + "\n");
    TDMData right;
    EXPECT_EQ(right.open(folder.path()), TDMData::OpenResult::Opened);
}

} // namespace
