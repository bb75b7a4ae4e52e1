// Test entry point: the suites need an application object for the SQL drivers.
#include "TestDatabase.h"

#include "core/app/Prompt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// A prompt shown inside an open transaction fails the test that showed it.
void failOnPromptInTransaction(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String(tarvo::Prompt::kInsideTransaction)))
        ADD_FAILURE() << qPrintable(message);
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qtHandler = qInstallMessageHandler(failOnPromptInTransaction);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tarvo::test::TestDatabaseEnvironment);
    return RUN_ALL_TESTS();
}
