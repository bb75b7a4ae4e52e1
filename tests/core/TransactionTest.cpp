#include "core/db/Transaction.h"
#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class TransactionTest : public test::DatabaseTest
{
protected:
    int readers() { return db().scalar(u"select count(*) from ReaderInfo"_s).toInt(); }
    void addReader(const QString &code)
    {
        db().exec(u"insert into ReaderInfo (Code, Name) values (?, ?)"_s, {code, u"读者"_s});
    }
};

TEST_F(TransactionTest, committedWorkStays)
{
    {
        Transaction t(db());
        addReader(u"R1"_s);
        addReader(u"R2"_s);
        t.commit();
    }
    EXPECT_EQ(readers(), 2);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(TransactionTest, aFailingStatementRollsBackEverything)
{
    EXPECT_THROW(
        {
            Transaction t(db());
            addReader(u"R1"_s);
            addReader(u"这个读者编号远远超过了二十个字符的长度限制啊"_s);
            t.commit();
        },
        DbError);
    EXPECT_EQ(readers(), 0);
    EXPECT_FALSE(db().inTransaction());
    // The connection is usable again afterwards.
    Transaction again(db());
    addReader(u"R3"_s);
    again.commit();
    EXPECT_EQ(readers(), 1);
}

TEST_F(TransactionTest, leavingWithoutCommitRollsBack)
{
    {
        Transaction t(db());
        addReader(u"R1"_s);
    }
    EXPECT_EQ(readers(), 0);
}

TEST_F(TransactionTest, transactionsNeverNest)
{
    Transaction outer(db());
    EXPECT_THROW(Transaction inner(db()), DbError);
    addReader(u"R1"_s);
    outer.commit();
    EXPECT_EQ(readers(), 1);
}

// Another desk sees nothing of a transaction until it commits.
TEST_F(TransactionTest, otherConnectionsSeeOnlyCommittedWork)
{
    std::unique_ptr<Database> other = fresh->openAnother();
    Transaction t(db());
    addReader(u"R1"_s);
    EXPECT_EQ(other->scalar(u"select count(*) from ReaderInfo"_s).toInt(), 0);
    t.commit();
    EXPECT_EQ(other->scalar(u"select count(*) from ReaderInfo"_s).toInt(), 1);
}

// The rule that nothing is shown while another desk may wait on our lock is checked:
// a prompt inside an open transaction gives the warning the suites fail on.
QStringList promptWarnings;

void recordPromptWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String(Prompt::kInsideTransaction)))
        promptWarnings << message;
}

TEST_F(TransactionTest, aPromptInsideAnOpenTransactionIsReported)
{
    test::ScriptedPrompt prompt;
    promptWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordPromptWarning);
    prompt.info(u"之前"_s);
    {
        Transaction t(db());
        prompt.info(u"之中"_s);
        t.rollback();
        prompt.info(u"回滚之后"_s);
    }
    {
        Transaction t(db());
        t.commit();
        prompt.info(u"提交之后"_s);
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(promptWarnings.size(), 1);
    EXPECT_TRUE(promptWarnings.first().endsWith(u"之中"_s));
    EXPECT_EQ(prompt.texts().size(), 4); // reported, and still shown
    EXPECT_EQ(Transaction::openInThisThread(), 0);
}

} // namespace
