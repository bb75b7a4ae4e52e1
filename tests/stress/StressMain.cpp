// The stress tests' entry point. Started with "--role ..." the program is one of
// the processes a test runs (a desk, or a maintenance command to be killed);
// otherwise it runs the tests.
#include "DeskRole.h"
#include "MaintenanceRoles.h"
#include "RoleArguments.h"

#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::stress;

namespace {

QtMessageHandler qtHandler = nullptr;

// A prompt shown inside an open transaction is reported as a fault of the role.
void reportPromptInTransaction(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String(tarvo::Prompt::kInsideTransaction)))
        writeLine({u"FAULT"_s, message});
    qtHandler(type, context, message);
}

int runRole(const RoleArguments &arguments)
{
    qtHandler = qInstallMessageHandler(reportPromptInTransaction);
    const QString role = arguments.text(u"role"_s);
    try {
        if (role == u"desk")
            return runDesk(arguments);
        if (role == u"repair")
            return runRepairs(arguments);
        if (role == u"backup")
            return runBackups(arguments);
        if (role == u"restore")
            return runRestores(arguments);
    } catch (const tarvo::DbError &e) {
        writeLine({u"FAULT"_s, role + u": "_s + e.message()});
        return 1;
    }
    writeLine({u"FAULT"_s, u"no such role: "_s + role});
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (RoleArguments::given(app.arguments()))
        return runRole(RoleArguments(app.arguments()));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tarvo::test::TestDatabaseEnvironment);
    return RUN_ALL_TESTS();
}
