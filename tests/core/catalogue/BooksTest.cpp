/*
 * Tests the book catalogue against a real test database: quick and dialog searches, numbering
 * within a class, publisher lookup by ISBN, ISBN forms, copy cataloguing, the checks made on save
 * and delete, loans that follow a renumbered copy, and the pre-catalogue's transfer and bulk
 * delete. The fixture seeds five copies through EditRecord with their input codes filled, so
 * searches by initials find them. A ScriptedPrompt records every message and hands out scripted
 * button answers, and the tests compare its texts. Results are read back by running the list query
 * with a condition and collecting codes in Code order.
 */
#include "core/catalogue/Books.h"
#include "core/catalogue/BookRecords.h"
#include "core/catalogue/Isbn.h"
#include "core/catalogue/PreCatalogue.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/framework/EditRecord.h"
#include "core/framework/RecordActions.h"
#include "support/Printers.h"
#include "support/RealInputCodes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

class BooksTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        // When the base class skips the test there is no database to seed, so SetUp returns before
        // inserting anything.
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Code, title, class, call number, state, registered, shelf, publisher, ISBN
        const struct
        {
            // The state column takes three forms across the rows: null (0100), empty text (0199)
            // and a state word; the dialog test expects null and empty to count as in the library.
            QString code, name, sortCode, scode, isOut, regDate, posi, publisher, isbn;
        } books[] = {
            {u"0100"_s,
             u"中国历史"_s,
             u"K2"_s,
             u"K2/1"_s,
             {},
             u"2024-03-01"_s,
             u"一楼"_s,
             u"人民出版社"_s,
             u"978-7-01-000001-5"_s},
            {u"01000"_s,
             u"中国地理"_s,
             u"K9"_s,
             u"K9/1"_s,
             u"外借"_s,
             u"2024-01-15"_s,
             u"一楼"_s,
             u"人民文学出版社"_s,
             {}},
            {u"0150"_s, u"世界历史"_s, u"K1"_s, u"K1/1"_s, u"报废"_s, u"2023-12-01"_s, u"二楼"_s, u"人民出版社"_s, {}},
            {u"0199"_s, u"数学分析"_s, u"O17"_s, u"O17/1"_s, u""_s, u"2024-02-20"_s, u"二楼"_s, u"科学出版社"_s, {}},
            {u"0200"_s, u"线性代数"_s, u"O15"_s, u"O15/1"_s, u"在馆"_s, u"2024-03-05"_s, u"一楼"_s, u"科学出版社"_s,
             u"9787030000000"_s},
        };
        // Each row goes through insertBook rather than plain SQL so that the derived input codes
        // are filled; the quick search's initials case ('zgls' for 中国历史) depends on them.
        for (const auto &b : books)
            insertBook(b.code, b.name, b.sortCode,
                       {{u"Scode"_s, b.scode},
                        {u"IsOut"_s, b.isOut},
                        {u"RegDate"_s, b.regDate},
                        {u"BookPosi"_s, b.posi},
                        {u"Publisher"_s, b.publisher},
                        {u"BookIsbn"_s, b.isbn}});
        // Only 0100 gets a writer and remarks; the writer and remarks search cases and the
        // copy-cataloguing test rely on this one copy carrying them.
        db().exec(u"update BookInfo set Writer = '张三', Remarks = '通史', Remarks1 = '摘录' where Code = '0100'"_s);
        // An empty state, as an older database may hold it, rather than null.
        db().exec(u"update BookInfo set IsOut = '' where Code = '0199'"_s);
    }

    // Builds a new row the way a form would: values first, then fillInputCodes, so the codes
    // derive from the final Name, and post writes the row.
    void insertBook(const QString &code, const QString &name, const QString &sortCode,
                    const QList<std::pair<QString, QVariant>> &more = {})
    {
        EditRecord record(db(), u"BookInfo"_s);
        record.append(u"Id"_s);
        record.setValue(u"Code"_s, code);
        record.setValue(u"Name"_s, name);
        record.setValue(u"SortCode"_s, sortCode);
        for (const auto &[field, value] : more)
            record.setValue(field, value);
        CatalogueRules::fillInputCodes(record);
        record.post();
    }
    // Runs the application's save path: the check passes only when CheckData reports
    // Refusal::None, and BeforeSave runs on the record before it is written. Pre-catalogue tests
    // pass BookTable::PreCatalogue.
    bool save(EditRecord &record, BookTable table = BookTable::Catalogue)
    {
        return RecordActions::SaveRecord(
            db(), prompt, record,
            [&] { return BookRecords::CheckData(db(), prompt, table, record) == CatalogueRules::Refusal::None; },
            [&] { BookRecords::BeforeSave(db(), table, record); });
    }
    // Ordering by Code gives a stable text order to compare against, for example 0100, 01000,
    // 0150, 0199, 0200.
    QStringList found(const SqlCondition &condition, BookTable table = BookTable::Catalogue)
    {
        const ListQuery q = Books::list(table, condition);
        QStringList out;
        for (ResultSet rs = db().query(q.select + u" order by Code"_s, q.params); !rs.eof(); rs.next())
            out << rs.text(u"Code");
        return out;
    }
    // Returns the copy code a loan row points at, so a test can see whether renumbering moved the
    // loan.
    QString codeOfLoan(qint64 id)
    {
        return db().scalar(u"select Code from BorrowInfo where Id = ?"_s, {id}).toString();
    }

    // Kept for the fixture's whole lifetime alongside the prompt; no test reads it directly.
    test::RealInputCodes inputCodes;
    // Records each message shown (texts(), shown) and answers questions from its answers list in
    // order.
    test::ScriptedPrompt prompt;
};

// The code box matches number, title, initials and the whole call number. The class box is used
// only when the code box is empty, as the case with 0199 and K shows. Quote, percent, double quote
// and asterisk are matched as plain text and find nothing.
TEST_F(BooksTest, QuickSearchByNumberTitleCallNumberInitialsOrClass)
{
    const struct
    {
        QString code, sort;
        QStringList expected;
    } cases[] = {
        {u"0100"_s, {}, {u"0100"_s, u"01000"_s}}, // number contains
        {u"历史"_s, {}, {u"0100"_s, u"0150"_s}},  // title contains
        {u"zgls"_s, {}, {u"0100"_s}},             // initials of 中国历史
        {u"K2/1"_s, {}, {u"0100"_s}},             // the call number, whole
        {u"K2/"_s, {}, {}},                       // not part of it
        {{}, u"O1"_s, {u"0199"_s, u"0200"_s}},    // class contains
        {u"0199"_s, u"K"_s, {u"0199"_s}},         // the number box wins
        {{}, {}, {u"0100"_s, u"01000"_s, u"0150"_s, u"0199"_s, u"0200"_s}},
        {u"国历史"_s, {}, {u"0100"_s}}, // three characters and more: the trigram index
        {u"ZGLS"_s, {}, {u"0100"_s}},   // without regard to case
        {u"'%"_s, {}, {}},
        {u"a\"b*"_s, {}, {}},
    };
    // Every case searches the catalogue table on the fixture's own engine.
    const auto search = [this](const QString &code, const QString &sort) {
        return found(Books::quickSearch(db().engine(), BookTable::Catalogue, code, sort));
    };
    for (const auto &c : cases)
        EXPECT_EQ(search(c.code, c.sort), c.expected) << c.code.toStdString() << '|' << c.sort.toStdString();

    // Two characters are two, however many UTF-16 units they take; a NUL typed is dropped.
    db().exec(u"insert into BookInfo (Code, Name) values ('0300', '\U00020000史\U0001F600记')"_s);
    // Each search term is two characters, each with one character outside the BMP; it must still
    // be found, as a two-character term rather than a trigram one.
    EXPECT_EQ(search(u"\U00020000史"_s, {}), QStringList{u"0300"_s});
    EXPECT_EQ(search(u"\U0001F600记"_s, {}), QStringList{u"0300"_s});
    // The embedded NUL is dropped, so "03", NUL, "00" searches for 0300.
    EXPECT_EQ(search(u"03"_s + QChar(0) + u"00"_s, {}), QStringList{u"0300"_s});
    // Removed again so the checks below see only the seeded copies.
    db().exec(u"delete from BookInfo where Code = '0300'"_s);

    // The index follows a new title and number, and a deleted copy.
    EditRecord edit(db(), u"BookInfo"_s);
    ASSERT_TRUE(edit.load(u"Code"_s, u"0150"_s));
    edit.setValue(u"Name"_s, u"欧洲通史"_s);
    edit.setValue(u"Code"_s, u"X0150"_s);
    // Posting both a new title and a new number checks that the search index is updated on edit,
    // not only on insert.
    edit.post();
    db().exec(u"delete from BookInfo where Code = '0100'"_s);
    EXPECT_EQ(search(u"欧洲通"_s, {}), QStringList{u"X0150"_s});
    // The new number is found in lower case: x015 finds X0150.
    EXPECT_EQ(search(u"x015"_s, {}), QStringList{u"X0150"_s});
    // The old title of 0150 must no longer match after the rename.
    EXPECT_TRUE(search(u"界历史"_s, {}).isEmpty());
    // 0100 was deleted and 01000's title 中国地理 does not contain 国历史, so nothing remains.
    EXPECT_EQ(search(u"国历史"_s, {}), QStringList());
}

// A library without its indexes (an older one, or one loaded in bulk) gets them
// when it is opened: the title search's trigram index among them.
TEST(BookTitleSearch, ALibraryWithoutItsIndexesGetsThemWhenOpened)
{
    // PostgreSQL runs need a server URI; without one the test is skipped instead of failing.
    if (test::testEngine() == Engine::PostgreSQL && test::postgresServerUri().isEmpty())
        GTEST_SKIP() << "TARVO_TEST_PG is not set";
    // A separate database, so that dropping indexes here leaves the other tests' database
    // untouched.
    test::TestDatabase fresh;
    const bool sqlite = fresh.target().engine == Engine::SQLite;
    // The title search's trigram index, an index of the list's pinyin order, and on
    // PostgreSQL the numbers' index of the lookups.
    const QStringList indexes =
        sqlite ? QStringList{u"select 1 from sqlite_master where name = 'BookInfoText'"_s,
                             u"select 1 from sqlite_master where name = 'px_BookInfo_Name_Id'"_s}
               : QStringList{u"select 1 from pg_indexes where indexname = 'tx_bookinfo_name'"_s,
                             u"select 1 from pg_indexes where indexname = 'tc_bookinfo_code'"_s,
                             u"select 1 from pg_indexes where indexname = 'px_bookinfo_name_id'"_s};
    {
        // The first connection lives only inside this block: it adds a row, drops the indexes and
        // confirms they are gone before it closes.
        Database db;
        db.open(fresh.target());
        db.exec(u"insert into BookInfo (Code, Name) values ('0100', '中国历史')"_s);
        Schema::dropIndexesForBulkLoad(db);
        for (const QString &index : indexes)
            EXPECT_FALSE(db.exists(index)) << index.toStdString();
    }
    // Opening the same database again is what must recreate every index in the list.
    Database db;
    db.open(fresh.target());
    for (const QString &index : indexes)
        EXPECT_TRUE(db.exists(index)) << index.toStdString();
    // The planner counts a title's matches from statistics of the new expression
    // index; without them it walks the number index past every copy.
    if (!sqlite) {
        // A pg_statistic row for the expression index shows that statistics were gathered when the
        // database was opened.
        EXPECT_TRUE(db.exists(u"select 1 from pg_statistic where starelid = 'tx_bookinfo_name'::regclass"_s));
    }
    // The recreated trigram index must still serve a three-character title search and find the one
    // row inserted before the drop.
    const SqlCondition found = Books::quickSearch(db.engine(), BookTable::Catalogue, u"国历史"_s, {});
    EXPECT_EQ(db.scalar(u"select Code from BookInfo"_s + found.whereClause(), found.params()).toString(), u"0100"_s);
}

// Each case fills one dialog entry, or one entry plus the class, and expects it alone to narrow
// the list.
TEST_F(BooksTest, EverySearchDialogEntryRestricts)
{
    // A fixed today makes the new-books window deterministic: 0100 (03-01), 0199 (02-20) and 0200
    // (03-05) fall inside it, 01000 (01-15) and 0150 (2023-12-01) do not.
    const QDate today(2024, 3, 10);
    // Starts from a default SearchInput and lets the lambda set only the entries a case tests.
    const auto input = [](auto fill) {
        Books::SearchInput in;
        fill(in);
        return in;
    };
    const struct
    {
        const char *entry;
        Books::SearchInput in;
        QStringList expected;
    } cases[] = {
        {"code", input([](auto &i) { i.code = u"015"_s; }), {u"0150"_s}},
        {"name+initials", input([](auto &i) { i.name = u"sx"_s; }), {u"0199"_s}},
        {"name with class", input([](auto &i) { i.name = u"历史"_s, i.sortCode = u"K1"_s; }), {u"0150"_s}},
        {"yname", input([](auto &i) { i.yName = u"x"_s; }), {}},
        {"scode", input([](auto &i) { i.scode = u"O1"_s; }), {u"0199"_s, u"0200"_s}},
        {"publisher", input([](auto &i) { i.publisher = u"文学"_s; }), {u"01000"_s}},
        {"isbn without hyphens", input([](auto &i) { i.isbn = u"9787010000"_s; }), {u"0100"_s}},
        {"isbn with hyphens", input([](auto &i) { i.isbn = u"978-7-03"_s; }), {u"0200"_s}},
        {"writer", input([](auto &i) { i.writer = u"张"_s; }), {u"0100"_s}},
        {"translator", input([](auto &i) { i.translator = u"李"_s; }), {}},
        {"shelf", input([](auto &i) { i.bookPosi = u"二楼"_s; }), {u"0150"_s, u"0199"_s}},
        {"remarks", input([](auto &i) { i.remarks = u"通"_s; }), {u"0100"_s}},
        {"remarks1", input([](auto &i) { i.remarks1 = u"摘"_s; }), {u"0100"_s}},
        {"in the library", input([](auto &i) { i.state = u"在馆"_s; }), {u"0100"_s, u"0199"_s, u"0200"_s}},
        {"lent", input([](auto &i) { i.state = u"外借"_s; }), {u"01000"_s}},
        {"discarded", input([](auto &i) { i.state = u"报废"_s; }), {u"0150"_s}},
        {"other state",
         input([](auto &i) { i.state = u"丢失"_s; }),
         {u"0100"_s, u"01000"_s, u"0150"_s, u"0199"_s, u"0200"_s}},
        // 30 days before 2024-03-10 is 2024-02-09.
        {"new books", input([](auto &i) { i.newBooksOnly = true; }), {u"0100"_s, u"0199"_s, u"0200"_s}},
        {"range as text",
         input([](auto &i) { i.codeRange = true, i.codeFrom = u"0100"_s, i.codeTo = u"0199"_s; }),
         {u"0100"_s, u"01000"_s, u"0150"_s, u"0199"_s}},
        {"range unchecked",
         input([](auto &i) { i.codeFrom = u"0100"_s, i.codeTo = u"0100"_s; }),
         {u"0100"_s, u"01000"_s, u"0150"_s, u"0199"_s, u"0200"_s}},
    };
    // The same today and a 30-day window are passed to every case; only the new-books case uses
    // them.
    for (const auto &c : cases)
        EXPECT_EQ(found(Books::searchCondition(c.in, today, 30)), c.expected) << c.entry;
}

// The list opens with every copy: past the first thousand, the one just added included.
TEST_F(BooksTest, TheListOpensWithEveryCopy)
{
    // 1001 rows, so a list capped at a thousand rows would come up short.
    for (int i = 0; i < 1001; ++i)
        db().exec(u"insert into BookInfo (Code, Name, SortCode) values (?, '书', 'K2')"_s, {u"X%1"_s.arg(i)});
    const ListQuery q = Books::list(BookTable::Catalogue);
    // The list's row count must equal the table's row count, so the list applies no row limit.
    EXPECT_EQ(db().countRows(q.select, q.params), db().scalar(u"select count(*) from BookInfo"_s).toLongLong());
    // Reversing the list's own order and taking one row must give X1000, the copy added last.
    const ResultSet last =
        db().query(q.select + u" order by "_s + q.order + u" desc"_s + db().dialect().limitClause(1), q.params);
    EXPECT_EQ(last.text(u"Code"), u"X1000"_s);
}

// The next number is the largest numeric one in the class plus one, not the count plus one. For A2
// that is 7+1=8, not 4. In A4, "12a" is not a number and " 10 " counts as 10, so the result is
// 10+1=11.
TEST_F(BooksTest, NumberingWithinTheClass)
{
    const struct
    {
        QString sortCode;
        QStringList numbers; // of the copies already in the class
        QString expected;
    } cases[] = {
        {u"A1"_s, {}, u"1"_s},
        {u"A2"_s, {u"1"_s, u"2"_s, u"7"_s}, u"8"_s},
        {u"A3"_s, {u""_s, u""_s}, u"1"_s},
        {u"A4"_s, {u"2"_s, u"12a"_s, u" 10 "_s}, u"11"_s},
    };
    // n runs across all cases, so the generated codes N1, N2, … never collide.
    int n = 0;
    for (const auto &c : cases) {
        for (const QString &number : c.numbers)
            db().exec(u"insert into BookInfo (Code, Name, SortCode, SortNum) values (?, '书', ?, ?)"_s,
                      {u"N%1"_s.arg(++n), c.sortCode, number.isEmpty() ? QVariant() : QVariant(number)});
        EXPECT_EQ(BookRecords::nextSortNum(db(), BookTable::Catalogue, c.sortCode), c.expected)
            << c.sortCode.toStdString();
    }
    EditRecord record(db(), u"BookInfo"_s);
    record.append(u"Id"_s);
    record.setValue(u"SortCode"_s, u"A2"_s);
    // numberCopy writes both SortNum and the call number Scode, which is built as class, slash,
    // number: A2/8.
    BookRecords::numberCopy(db(), BookTable::Catalogue, record);
    EXPECT_EQ(record.text(u"SortNum"_s), u"8"_s);
    EXPECT_EQ(record.text(u"Scode"_s), u"A2/8"_s);
    // The pre-catalogue numbers its own titles.
    EXPECT_EQ(BookRecords::nextSortNum(db(), BookTable::PreCatalogue, u"A2"_s), u"1"_s);
}

TEST_F(BooksTest, PublisherFoundByTheShortestUniquePrefix)
{
    // Bookpub is emptied so that only the prefixes below decide each lookup.
    db().exec(u"delete from Bookpub"_s);
    for (const auto &[name, prefix] : {std::pair{u"甲"_s, u"9789"_s},
                                       {u"乙"_s, u"9789"_s},
                                       {u"丙"_s, u"97891"_s},
                                       {u"丁"_s, u"97891"_s},
                                       {u"戊"_s, u"978912"_s},
                                       {u"己"_s, u"978-7-5366"_s}})
        db().exec(u"insert into Bookpub (Code, Isbn) values (?, ?)"_s, {name, prefix});
    const struct
    {
        // The lookup takes the shortest prefix that names exactly one publisher. For
        // 9789123456786: 9789 names 甲 and 乙, 97891 names 丙 and 丁, and 978912 names only 戊.
        QString isbn, expected;
    } cases[] = {
        {u"9789123456786"_s, u"戊"_s},     // 4 and 5 characters name two publishers each
        {u"978-912-34567-8-6"_s, u"戊"_s}, // hyphens do not count
        {u"9123456789"_s, u"戊"_s},        // an ISBN-10 is looked up in its 978 form
        {u"9787536612340"_s, u"己"_s},     // a prefix kept with hyphens
        {u"9789012345678"_s, {}},          // only ambiguous prefixes
        {u"12"_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookRecords::publisherByIsbn(db(), c.isbn), c.expected) << c.isbn.toStdString();
}

// The ISBN-10 7-5366-1234-6 becomes 978 plus 753661234 with a new check digit. The weights
// 1,3,1,3,… give a sum of 119, and (10 − 119 mod 10) mod 10 = 1. Going back, the weights 10 to 2
// give 247, 247 mod 11 = 5, and 11 − 5 = 6.
TEST_F(BooksTest, IsbnFormsAndCheckDigits)
{
    EXPECT_EQ(Isbn::toIsbn13(u"7-5366-1234-6"_s), u"9787536612341"_s);
    EXPECT_EQ(Isbn::toIsbn10(u"978-7-5366-1234-1"_s), u"7536612346"_s);
    // A 979 ISBN has no ISBN-10 form, so the result is empty.
    EXPECT_EQ(Isbn::toIsbn10(u"9791234567896"_s), QString());
    const struct
    {
        QString isbn;
        // Only a complete ISBN with a wrong check digit counts as mistyped. 9787536612340 should
        // end in 1 and 753661234X in 6. A lower-case x is accepted, and a short or empty entry is
        // not judged.
        bool mistyped;
    } cases[] = {{u"978-7-5366-1234-1"_s, false},
                 {u"9787536612340"_s, true},
                 {u"080442957x"_s, false},
                 {u"7536612346"_s, false},
                 {u"753661234X"_s, true},
                 {u"12345"_s, false},
                 {u""_s, false}};
    for (const auto &c : cases)
        EXPECT_EQ(Isbn::looksMistyped(c.isbn), c.mistyped) << c.isbn.toStdString();
}

TEST_F(BooksTest, CopyCataloguingCopiesTheDescriptionNeverTheNumber)
{
    // Pins the copied field list at 26 entries and checks that the copy number is never among
    // them.
    ASSERT_EQ(BookRecords::copyFields().size(), 26);
    EXPECT_FALSE(BookRecords::copyFields().contains(u"Code"_s, Qt::CaseInsensitive));
    // Gives 0100 a price, volume and edition so the copy below has more than the seeded fields to
    // carry over.
    db().exec(u"update BookInfo set BookPrice = 25.5, CodeSet = '上册', PubNum = '2' where Code = '0100'"_s);

    // Found under any spelling of the ISBN, hyphenated or not, 13 or 10 digits.
    for (const QString &typed : {u"978-7-01-000001-5"_s, u"9787010000015"_s, u"7-01-000001-8"_s}) {
        // The hyphenated 13-digit form, the plain 13-digit form and the ISBN-10 form 7-01-000001-8
        // must each find the single source copy 0100.
        const ResultSet sources = BookRecords::copySources(db(), BookTable::Catalogue, typed);
        ASSERT_EQ(sources.count(), 1) << typed.toStdString();
    }
    // 0100 now shares 0200's ISBN, so a hyphenated lookup of that ISBN finds two sources.
    db().exec(u"update BookInfo set BookIsbn = '9787030000000' where Code = '0100'"_s);
    const ResultSet two = BookRecords::copySources(db(), BookTable::Catalogue, u"978-7-03-000000-0"_s);
    ASSERT_EQ(two.count(), 2);

    EditRecord record(db(), u"BookInfo"_s);
    record.append(u"Id"_s);
    record.setValue(u"Code"_s, u"0300"_s);
    // Row 0 is 0100 here, as the copied title 中国历史 shows; the record's own Code must survive the
    // copy.
    BookRecords::copyDescription(record, two, 0);
    EXPECT_EQ(record.text(u"Code"_s), u"0300"_s);
    EXPECT_EQ(record.text(u"Name"_s), u"中国历史"_s);
    EXPECT_EQ(record.text(u"CodeSet"_s), u"上册"_s);
    EXPECT_EQ(record.text(u"Remarks1"_s), u"摘录"_s);
    EXPECT_DOUBLE_EQ(record.value(u"BookPrice"_s).toDouble(), 25.5);
    EXPECT_EQ(record.value(u"RegDate"_s).toDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(record.value(u"IsOut"_s).isNull());
    // The copied description must pass the same save checks as a hand-typed one.
    EXPECT_TRUE(save(record));
}

// Three saves, each refused for a different reason, must produce the three messages in this order:
// a required field is missing (no title), the number is taken (0200), and the class is unknown.
TEST_F(BooksTest, RequiredFieldsTakenNumbersAndUnknownClassesAreRefused)
{
    EditRecord record(db(), u"BookInfo"_s);
    record.append(u"Id"_s);
    record.setValue(u"Code"_s, u"0300"_s);
    record.setValue(u"SortCode"_s, u"K2"_s);
    EXPECT_FALSE(save(record));
    record.setValue(u"Name"_s, u"新书"_s);
    record.setValue(u"Code"_s, u"0200"_s);
    EXPECT_FALSE(save(record));
    record.setValue(u"Code"_s, u"0300"_s);
    record.setValue(u"SortCode"_s, u"没有这类"_s);
    EXPECT_FALSE(save(record));
    EXPECT_EQ(prompt.texts(), (QStringList{u"图书编号、中文名称和类别必须填写！"_s, u"该图书已有重码！请重新录入"_s,
                                           u"无此分类号!"_s}));
    record.setValue(u"SortCode"_s, u"K2"_s);
    EXPECT_TRUE(save(record));
    // The save fills the initials from the title: 新书 gives xs.
    EXPECT_EQ(db().scalar(u"select Py from BookInfo where Code = '0300'"_s).toString(), u"xs"_s);

    // A copy keeps its own number; another's is refused on edit too.
    EditRecord edit(db(), u"BookInfo"_s);
    ASSERT_TRUE(edit.load(u"Code"_s, u"0300"_s));
    edit.setValue(u"Writer"_s, u"王五"_s);
    // Saving a copy under its own unchanged number must not count as a duplicate.
    EXPECT_TRUE(save(edit));
    edit.setValue(u"Code"_s, u"0100"_s);
    // The earlier messages are cleared so that only this save's message is compared.
    prompt.shown.clear();
    EXPECT_FALSE(save(edit));
    EXPECT_EQ(prompt.texts(), QStringList{u"该图书已有重码！请重新录入"_s});

    // The pre-catalogue asks for title and class only.
    EditRecord pre(db(), u"BookInfoPre"_s);
    pre.append(u"Id"_s);
    pre.setValue(u"Name"_s, u"待编"_s);
    pre.setValue(u"SortCode"_s, u"不存在"_s);
    // In the pre-catalogue there is no number to check, and the class is not looked up, so the
    // unknown class 不存在 is accepted.
    EXPECT_TRUE(save(pre, BookTable::PreCatalogue));
}

TEST_F(BooksTest, ANewNumberTakesTheLoansAlongAndANewCopyIsCountedAsBought)
{
    // An unreturned loan on 0100, which the renumbering below should carry to 0101.
    const qint64 loan =
        db().insertReturningId(u"insert into BorrowInfo (Code, Rcode, State) values ('0100', 'R1', '未还')"_s);
    // A returned loan on 0400, a number no copy holds, used to check that a new copy does not
    // capture it.
    const qint64 orphan =
        db().insertReturningId(u"insert into BorrowInfo (Code, Rcode, State) values ('0400', 'R1', '已还')"_s);
    // BookShort rows: S1 matches the new copy by title, S2 by ISBN with no count yet, and S3
    // matches neither.
    for (const auto &[code, name, isbn, bought] : {std::tuple{u"S1"_s, u"新书"_s, QVariant(), QVariant(2)},
                                                   {u"S2"_s, u"别的书"_s, QVariant(u"9787111111111"_s), QVariant()},
                                                   {u"S3"_s, u"无关"_s, QVariant(), QVariant(5)}})
        db().exec(u"insert into BookShort (Code, Name, BookIsbn, BeBuy) values (?, ?, ?, ?)"_s,
                  {code, name, isbn, bought});

    EditRecord edit(db(), u"BookInfo"_s);
    ASSERT_TRUE(edit.load(u"Code"_s, u"0100"_s));
    edit.setValue(u"Code"_s, u"0101"_s);
    ASSERT_TRUE(save(edit));
    EXPECT_EQ(codeOfLoan(loan), u"0101"_s);

    // A new copy moves no loans, even one typed over a number whose loans remain.
    EditRecord add(db(), u"BookInfo"_s);
    add.append(u"Id"_s);
    add.setValue(u"Code"_s, u"0400"_s);
    // 0400 is typed first and then replaced, and the orphan loan must stay on 0400.
    add.setValue(u"Code"_s, u"0401"_s);
    add.setValue(u"Name"_s, u"新书"_s);
    add.setValue(u"SortCode"_s, u"K2"_s);
    add.setValue(u"BookIsbn"_s, u"9787111111111"_s);
    ASSERT_TRUE(save(add));
    EXPECT_EQ(codeOfLoan(orphan), u"0400"_s);
    // A new copy starts with a lending count of 0 rather than NULL.
    EXPECT_EQ(db().scalar(u"select Times from BookInfo where Code = '0401'"_s), QVariant(0)); // not empty
    const ResultSet bought = db().query(u"select Code, BeBuy from BookShort order by Code"_s);
    // 2+1=3 for the title match. The ISBN match starts from NULL and becomes 1, and the unrelated
    // S3 keeps 5.
    EXPECT_EQ(bought.at(0, 1).toInt(), 3); // by title
    EXPECT_EQ(bought.at(1, 1).toInt(), 1); // by ISBN, from nothing
    EXPECT_EQ(bought.at(2, 1).toInt(), 5);
}

TEST_F(BooksTest, ACopyOnLoanCannotBeDeleted)
{
    // 01000 is refused by its state 外借, and 0200 below by an unreturned BorrowInfo row. 0100 has
    // neither, so it passes, and exactly two identical messages result.
    EXPECT_FALSE(Books::CheckDelete(db(), prompt, u"01000"_s));
    db().exec(u"insert into BorrowInfo (Code, Rcode, State) values ('0200', 'R1', '未还')"_s);
    EXPECT_FALSE(Books::CheckDelete(db(), prompt, u"0200"_s));
    EXPECT_TRUE(Books::CheckDelete(db(), prompt, u"0100"_s));
    EXPECT_EQ(prompt.texts(), QStringList(2, u"该书籍正在外借,不能删除!"_s));
}

TEST_F(BooksTest, TransferMakesACopyAndKeepsOrDropsTheDescription)
{
    // A pre-catalogue row with a call number, a price and a summary, which the transfers below
    // turn into copies.
    const qint64 pre =
        db().insertReturningId(u"insert into BookInfoPre (Name, SortCode, Scode, BookPrice, Remarks1, BookIsbn) "
                               "values ('中国历史', 'K2', 'K2/5', 12.5, '摘要', '9787010000011')"_s);
    // A blank number (only spaces) and a taken one (0100) are both refused before anything is
    // written.
    EXPECT_EQ(PreCatalogue::transfer(db(), prompt, pre, u"  "_s, true), PreCatalogue::TransferResult::Refused);
    EXPECT_EQ(PreCatalogue::transfer(db(), prompt, pre, u"0100"_s, true), PreCatalogue::TransferResult::Refused);
    EXPECT_EQ(prompt.texts(), (QStringList{u"图书编号(条码号)不能为空!"_s, u"图书编号有重复,请重新录入!"_s}));
    // Both refusals must be plain message boxes, not questions.
    for (const test::ScriptedPrompt::Shown &shown : prompt.shown)
        EXPECT_EQ(shown.kind, test::ScriptedPrompt::Kind::Message); // plain boxes

    // With the last argument true the pre-catalogue row stays, so a second copy can be made from
    // it; with false it is removed, which leaves the table empty.
    EXPECT_EQ(PreCatalogue::transfer(db(), prompt, pre, u"0500"_s, true), PreCatalogue::TransferResult::Transferred);
    EXPECT_EQ(PreCatalogue::transfer(db(), prompt, pre, u"0501"_s, false), PreCatalogue::TransferResult::Transferred);
    EXPECT_EQ(db().scalar(u"select count(*) from BookInfoPre"_s).toInt(), 0);
    const ResultSet copies = db().query(u"select * from BookInfo where Code in ('0500', '0501') order by Code"_s);
    ASSERT_EQ(copies.count(), 2);
    EXPECT_EQ(copies.text(u"Scode"), u"K2/5"_s);
    EXPECT_DOUBLE_EQ(copies.real(u"BookPrice"), 12.5);
    // The first copy, 0500, carries the call number and price but not the pre-catalogue's
    // Remarks1, and gets its initials filled from the title.
    EXPECT_TRUE(copies.isNull(u"Remarks1"));
    EXPECT_EQ(copies.text(u"Py"), u"zgls"_s);
    // Nothing to transfer once the description is gone.
    EXPECT_EQ(PreCatalogue::transfer(db(), prompt, pre, u"0502"_s, true), PreCatalogue::TransferResult::Refused);
}

TEST_F(BooksTest, BulkDeleteRemovesWhatTheSearchFoundAfterSayingHowMany)
{
    for (const QString &name : {u"甲书"_s, u"乙书"_s, u"甲集"_s})
        db().exec(u"insert into BookInfoPre (Name, SortCode) values (?, 'K2')"_s, {name});
    // The quick search on 甲 matches 甲书 and 甲集 in the pre-catalogue.
    const SqlCondition condition = Books::quickSearch(db().engine(), BookTable::PreCatalogue, u"甲"_s, {});
    // One answer per question: Cancel for the first bulk delete, then Ok for the next two.
    prompt.answers = {Prompt::Button::Cancel, Prompt::Button::Ok, Prompt::Button::Ok};
    // Cancel returns -1 and deletes nothing; Ok then deletes the two matches and reports 2.
    EXPECT_EQ(PreCatalogue::bulkDelete(db(), prompt, condition), -1);
    EXPECT_EQ(PreCatalogue::bulkDelete(db(), prompt, condition), 2);
    // The second message shown is the confirmation for the Ok run, and it states the number of
    // rows to be deleted.
    EXPECT_EQ(prompt.shown.at(1).text, u"是否删除显示的全部记录？\n共 2 条记录将被删除。"_s);
    EXPECT_EQ(prompt.shown.at(1).caption, u"询问"_s);
    // An empty condition covers every remaining row: only 乙书 is left, so 1 is deleted.
    EXPECT_EQ(PreCatalogue::bulkDelete(db(), prompt, {}), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from BookInfoPre"_s).toInt(), 0);
}

} // namespace
