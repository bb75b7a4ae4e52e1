/*
 * Fills a database with a demo library. fill turns fines on and then uses a Filler, seeded with
 * the given number, to add readers, catalogued books and a year of magazine issues. It then plays
 * out the chosen number of days at the book and magazine desks, adds order lines and discards, and
 * finally counts the result. The Filler keeps the codes it added, so later steps draw from them.
 * The order matters: circulation needs readers, books and magazines; orders need the catalogued
 * titles; and lost copies need readers. DeskPrompt answers the desks' questions so that the whole
 * run goes without anyone being asked.
 */
#include "DemoLibrary.h"

#include "AppState.h"
#include "Parameters.h"
#include "Prompt.h"
#include "core/catalogue/BookRecords.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Magazines.h"
#include "core/catalogue/Orders.h"
#include "core/catalogue/Rejects.h"
#include "core/circulation/BorrowDesk.h"
#include "core/db/Database.h"
#include "core/db/Transaction.h"
#include "core/framework/EditRecord.h"
#include "core/readers/Readers.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::DemoLibrary {

namespace {

// The reader at the demo desk borrows a book again when asked, and now and then
// reserves one that is out.
class DeskPrompt : public Prompt
{
public:
    // Holds the Filler's generator by reference, so its answers continue the same sequence of
    // random draws.
    explicit DeskPrompt(QRandomGenerator &random)
        : m_random(random)
    {}

protected:
    // Information, errors and messages are dropped, so no step of the run waits on them.
    void showInfo(const QString &) override {}
    // A question that mentions 预约 is answered yes 15 times in 100; every other question is
    // answered yes. A yes is Yes when that button is offered and Ok otherwise; a no is No when
    // offered and Cancel otherwise.
    Button ask(const QString &text, const QString &, Buttons buttons, Button) override
    {
        const bool yes = !text.contains(u"预约") || m_random.bounded(100) < 15;
        if (!yes)
            return buttons.testFlag(Button::No) ? Button::No : Button::Cancel;
        return buttons.testFlag(Button::Yes) ? Button::Yes : Button::Ok;
    }
    void showError(const QString &) override {}
    void showMessage(const QString &) override {}

private:
    QRandomGenerator &m_random;
};

// A class number of the scheme with the subjects its titles are made of.
struct Subject
{
    QString sortCode;
    QStringList topics;
};

// A subject's class is used only when the Type table holds it; otherwise a class from Type is
// picked at random.
const QList<Subject> kSubjects{
    {u"A8"_s, {u"马克思主义哲学"_s, u"毛泽东思想"_s}},
    {u"B2"_s, {u"中国哲学"_s, u"先秦诸子"_s, u"宋明理学"_s}},
    {u"B8"_s, {u"心理学"_s, u"逻辑学"_s, u"伦理学"_s}},
    {u"D6"_s, {u"中国政治"_s, u"基层治理"_s}},
    {u"F2"_s, {u"经济管理"_s, u"企业管理"_s, u"会计学"_s}},
    {u"G4"_s, {u"教育学"_s, u"课堂教学"_s, u"班主任工作"_s}},
    {u"G8"_s, {u"体育运动"_s, u"篮球"_s, u"田径"_s}},
    {u"H1"_s, {u"汉语"_s, u"现代汉语语法"_s, u"古代汉语"_s}},
    {u"H3"_s, {u"英语"_s, u"英语写作"_s, u"英语听力"_s}},
    {u"I2"_s, {u"中国文学"_s, u"唐诗"_s, u"宋词"_s, u"现代散文"_s, u"小说"_s}},
    {u"I3"_s, {u"亚洲文学"_s, u"日本小说"_s}},
    {u"I5"_s, {u"欧洲文学"_s, u"法国小说"_s, u"俄罗斯文学"_s}},
    {u"J2"_s, {u"绘画"_s, u"国画"_s, u"素描"_s}},
    {u"J6"_s, {u"音乐"_s, u"钢琴"_s, u"合唱"_s}},
    {u"K2"_s, {u"中国史"_s, u"中国古代史"_s, u"近代史"_s, u"明清史"_s}},
    {u"K9"_s, {u"地理"_s, u"中国地理"_s, u"旅行"_s}},
    {u"N4"_s, {u"自然科学"_s, u"科普"_s}},
    {u"O1"_s, {u"数学"_s, u"高等数学"_s, u"线性代数"_s, u"概率论"_s}},
    {u"O4"_s, {u"物理学"_s, u"力学"_s, u"电磁学"_s}},
    {u"O6"_s, {u"化学"_s, u"有机化学"_s}},
    {u"Q9"_s, {u"生物学"_s, u"动物学"_s, u"植物学"_s}},
    {u"R1"_s, {u"卫生保健"_s, u"营养学"_s}},
    {u"S6"_s, {u"园艺"_s, u"花卉栽培"_s}},
    {u"T3"_s, {u"计算机"_s, u"程序设计"_s, u"数据库"_s, u"网络技术"_s}},
    {u"TP"_s, {u"自动化技术"_s, u"人工智能"_s}},
};

// A magazine: its title, class and how often it comes out.
struct Periodical
{
    QString name;
    QString sortCode;
    QString frequency;
};

const QList<Periodical> kPeriodicals{
    {u"语文学习"_s, u"H1"_s, u"月刊"_s},       {u"数学通讯"_s, u"O1"_s, u"半月刊"_s},
    {u"物理教学"_s, u"O4"_s, u"月刊"_s},       {u"化学教育"_s, u"O6"_s, u"月刊"_s},
    {u"英语画刊"_s, u"H3"_s, u"半月刊"_s},     {u"中学历史教学"_s, u"K2"_s, u"月刊"_s},
    {u"地理知识"_s, u"K9"_s, u"月刊"_s},       {u"大众医学"_s, u"R1"_s, u"月刊"_s},
    {u"少年文艺"_s, u"I2"_s, u"月刊"_s},       {u"散文选刊"_s, u"I2"_s, u"月刊"_s},
    {u"小说月报"_s, u"I2"_s, u"月刊"_s},       {u"诗刊"_s, u"I2"_s, u"半月刊"_s},
    {u"美术观察"_s, u"J2"_s, u"月刊"_s},       {u"音乐爱好者"_s, u"J6"_s, u"月刊"_s},
    {u"体育世界"_s, u"G8"_s, u"月刊"_s},       {u"教育研究"_s, u"G4"_s, u"月刊"_s},
    {u"班主任之友"_s, u"G4"_s, u"月刊"_s},     {u"心理与健康"_s, u"B8"_s, u"月刊"_s},
    {u"经济观察"_s, u"F2"_s, u"半月刊"_s},     {u"计算机世界"_s, u"T3"_s, u"半月刊"_s},
    {u"人工智能前沿"_s, u"TP"_s, u"双月刊"_s}, {u"园林花卉"_s, u"S6"_s, u"双月刊"_s},
    {u"生物学通报"_s, u"Q9"_s, u"月刊"_s},     {u"科学画报"_s, u"N4"_s, u"月刊"_s},
    {u"哲学动态"_s, u"B2"_s, u"月刊"_s},       {u"基层治理研究"_s, u"D6"_s, u"双月刊"_s},
    {u"旅游天地"_s, u"K9"_s, u"双月刊"_s},     {u"外国文艺"_s, u"I5"_s, u"双月刊"_s},
    {u"东方文学"_s, u"I3"_s, u"季刊"_s},       {u"书法"_s, u"J2"_s, u"月刊"_s},
};

// Any other frequency, 月刊 included, gives 12 issues.
int issuesPerYear(const QString &frequency)
{
    if (frequency == u"半月刊")
        return 24;
    if (frequency == u"双月刊")
        return 6;
    if (frequency == u"季刊")
        return 4;
    return 12;
}

// The number of an issue within its year, from the day it came out.
int issueOfYear(const QDate &published, int perYear)
{
    // Integer division spreads the days of the year over 1 to perYear. For example, day 100 of a
    // 365-day year with 12 issues gives 1 + 99 * 12 / 365 = 4, and day 365 gives 1 + 4368 / 365 =
    // 12.
    return 1 + (published.dayOfYear() - 1) * perYear / published.daysInYear();
}

const QStringList kForms{u"导论"_s, u"概论"_s, u"教程"_s,     u"基础"_s, u"十讲"_s, u"简史"_s,
                         u"入门"_s, u"研究"_s, u"通识读本"_s, u"百题"_s, u"精读"_s, u"读本"_s};
const QStringList kSurnames{u"王"_s, u"李"_s, u"张"_s, u"刘"_s, u"陈"_s, u"杨"_s, u"黄"_s, u"赵"_s, u"周"_s,
                            u"吴"_s, u"徐"_s, u"孙"_s, u"马"_s, u"朱"_s, u"胡"_s, u"郭"_s, u"何"_s, u"林"_s,
                            u"高"_s, u"罗"_s, u"郑"_s, u"梁"_s, u"谢"_s, u"宋"_s, u"唐"_s, u"许"_s};
const QStringList kGiven{u"伟"_s,   u"芳"_s,   u"娜"_s,   u"敏"_s,   u"静"_s,   u"丽"_s,   u"强"_s,
                         u"磊"_s,   u"军"_s,   u"洋"_s,   u"勇"_s,   u"艳"_s,   u"杰"_s,   u"涛"_s,
                         u"明"_s,   u"超"_s,   u"秀英"_s, u"华"_s,   u"建国"_s, u"晓东"_s, u"子涵"_s,
                         u"雨轩"_s, u"浩然"_s, u"欣怡"_s, u"思远"_s, u"佳怡"_s, u"文博"_s, u"一鸣"_s};
// 学生 appears three times out of five, so about three readers in five are students.
const QStringList kTypes{u"学生"_s, u"学生"_s, u"学生"_s, u"教师"_s, u"职工"_s};

class Filler
{
public:
    Filler(Database &db, const QDate &businessDate, quint32 seed)
        : m_db(db)
        , m_random(seed)
        , m_end(businessDate)
    {}

    // bounded is exclusive at the top, so every entry can be picked. The list must not be empty.
    QString pick(const QStringList &list) { return list.at(m_random.bounded(int(list.size()))); }
    QString personName() { return pick(kSurnames) + pick(kGiven); }

    // Codes run T000001, T000002 and so on. Each book is registered the chosen number of days
    // before the business date, plus up to 399 more days, so every book is on file before the
    // first day of circulation.
    void addBooks(int count, int days)
    {
        const QStringList publishers = column(u"select Code from Bookpub order by Code"_s);
        const QStringList classes = column(u"select SortCode from Type"_s);
        Transaction transaction(m_db);
        for (int i = 0; i < count; ++i) {
            const Subject &subject = kSubjects.at(m_random.bounded(int(kSubjects.size())));
            EditRecord book(m_db, u"BookInfo"_s);
            book.append(u"Id"_s);
            book.setValue(u"Code"_s, u"T%1"_s.arg(i + 1, 6, 10, QChar(u'0')));
            book.setValue(u"Name"_s, QString(pick(subject.topics) + pick(kForms)));
            book.setValue(u"SortCode"_s, classes.contains(subject.sortCode) ? subject.sortCode : pick(classes));
            book.setValue(u"Writer"_s, personName());
            book.setValue(u"Publisher"_s, pick(publishers));
            // 1500 to 9799 cents gives prices from 15.00 to 97.99.
            book.setValue(u"BookPrice"_s, double(m_random.bounded(1500, 9800)) / 100.0);
            // The upper bound is exclusive, so years run from 1995 to 2025.
            book.setValue(u"PubDate"_s, QString::number(m_random.bounded(1995, 2026)));
            book.setValue(u"BookPage"_s, QString::number(m_random.bounded(120, 680)));
            book.setValue(u"language"_s, u"中文"_s);
            book.setValue(u"BookPosi"_s, u"%1楼%2架"_s.arg(m_random.bounded(1, 4)).arg(m_random.bounded(1, 20)));
            book.setValue(u"RegDate"_s, m_end.addDays(-days - m_random.bounded(0, 400)));
            BookRecords::numberCopy(m_db, BookTable::Catalogue, book);
            BookRecords::BeforeSave(m_db, BookTable::Catalogue, book);
            book.post();
            m_books << book.text(u"Code"_s);
        }
        transaction.commit();
    }

    // A year of issues of each title, two or three copies of each; the issues of
    // the last three months are current, the older ones back issues.
    void addMagazines(int titles)
    {
        const QStringList classes = column(u"select SortCode from Type"_s);
        Transaction transaction(m_db);
        int copies = 0;
        // No more titles than kPeriodicals holds are added, whatever titles asks for.
        for (int t = 0; t < titles && t < kPeriodicals.size(); ++t) {
            const Periodical &title = kPeriodicals.at(t);
            const int perYear = issuesPerYear(title.frequency);
            // For example, the first title gets 1001- followed by four random digits.
            const QString issn = u"1%1-%2"_s.arg(t + 1, 3, 10, QChar(u'0')).arg(m_random.bounded(1000, 9999));
            const double price = double(m_random.bounded(500, 2500)) / 100.0;
            const int runningStart = m_random.bounded(100, 600);
            for (int issue = 0; issue < perYear; ++issue) {
                // Issues are spread evenly over the last 365 days, each shifted by up to 4 days.
                // With 24 issues, issue 12 comes 365 - 12 * 365 / 24 = 183 days before the
                // business date, before the shift.
                const QDate published = m_end.addDays(-365 + issue * 365 / perYear + m_random.bounded(0, 5));
                // Two or three copies of each issue.
                const int copiesOfIssue = m_random.bounded(2, 4);
                for (int c = 0; c < copiesOfIssue; ++c) {
                    EditRecord copy(m_db, Collection::magazines().items);
                    copy.append(u"Id"_s);
                    // One counter runs across all titles, so the codes go Q00001, Q00002 and so on
                    // without repeating.
                    copy.setValue(u"Code"_s, u"Q%1"_s.arg(++copies, 5, 10, QChar(u'0')));
                    copy.setValue(u"Name"_s, title.name);
                    copy.setValue(u"SortCode"_s, classes.contains(title.sortCode) ? title.sortCode : pick(classes));
                    copy.setValue(u"Writer"_s, QString(title.name + u"编辑部"_s));
                    copy.setValue(u"BookIsbn"_s, issn);
                    copy.setValue(u"PubNo"_s, u"CN11-%1/G"_s.arg(1000 + t));
                    copy.setValue(u"PostNo"_s, u"2-%1"_s.arg(100 + t));
                    copy.setValue(u"Pubfreq"_s, title.frequency);
                    copy.setValue(u"Orderyear"_s, QString::number(published.year()));
                    copy.setValue(u"PeriodNo"_s, QString::number(issueOfYear(published, perYear)));
                    copy.setValue(u"ZPeriodNo"_s, QString::number(runningStart + issue));
                    // Issues published in the last 90 days count as current.
                    copy.setValue(u"IsNew"_s, published > m_end.addDays(-90));
                    copy.setValue(u"PubDate"_s, published);
                    copy.setValue(u"RegDate"_s, published.addDays(m_random.bounded(2, 8)));
                    copy.setValue(u"BookPrice"_s, price);
                    copy.setValue(u"language"_s, u"中文"_s);
                    copy.setValue(u"BookPosi"_s, u"期刊阅览室%1架"_s.arg(t / 6 + 1));
                    Magazines::numberCopy(m_db, copy);
                    Magazines::BeforeSave(m_db, copy);
                    copy.post();
                    // The copy's code is read after numberCopy and BeforeSave, together with its
                    // registration date, for registeredBy.
                    m_magazines.append({copy.text(u"Code"_s), copy.value(u"RegDate"_s).toDate()});
                }
            }
        }
        transaction.commit();
        // Sorted by registration date, because registeredBy stops at the first copy registered
        // after the day.
        std::sort(m_magazines.begin(), m_magazines.end(),
                  [](const Registered &a, const Registered &b) { return a.date < b.date; });
    }

    // Codes run R0001 and onward. Each reader registered a year before the business date, plus up
    // to 199 more days.
    void addReaders(int count)
    {
        const QStringList departments = column(u"select Code from Readerdept order by Code"_s);
        Transaction transaction(m_db);
        for (int i = 0; i < count; ++i) {
            EditRecord reader(m_db, u"ReaderInfo"_s);
            reader.append(u"Code"_s);
            reader.setValue(u"Code"_s, u"R%1"_s.arg(i + 1, 4, 10, QChar(u'0')));
            reader.setValue(u"Name"_s, personName());
            reader.setValue(u"SortCode"_s, pick(kTypes));
            reader.setValue(u"Sax"_s, m_random.bounded(2) ? u"男"_s : u"女"_s);
            reader.setValue(u"Department"_s, pick(departments));
            // A mobile number of 139 followed by eight random digits.
            reader.setValue(u"HandTel"_s, u"139%1"_s.arg(m_random.bounded(10000000, 99999999)));
            reader.setValue(u"RegDate"_s, m_end.addYears(-1).addDays(-m_random.bounded(0, 200)));
            Readers::BeforeSave(m_db, reader);
            reader.post();
            m_readers << reader.text(u"Code"_s);
        }
        transaction.commit();
    }

    // Order lines with a bookseller: titles on the shelf whose copies have all
    // arrived, and new titles with none or some arrived; next year's subscription
    // of each magazine.
    void addOrders(int magazineTitles)
    {
        // Delivered lines reuse catalogued titles, so this step must come after addBooks.
        const QStringList titles = column(u"select distinct Name from BookInfo order by Name"_s);
        const QStringList publishers = column(u"select Code from Bookpub order by Code"_s);
        Transaction transaction(m_db);
        // Sixteen book lines. Every third one, i = 0, 3, … 15, is fully delivered: 6 lines in all.
        for (int i = 0; i < 16; ++i) {
            const bool delivered = i % 3 == 0;
            const Subject &subject = kSubjects.at(m_random.bounded(int(kSubjects.size())));
            const int quantity = m_random.bounded(2, 8);
            const double price = double(m_random.bounded(1500, 9800)) / 100.0;
            EditRecord line(m_db, Collection::books().orders);
            line.append(u"Code"_s);
            // For example, DG2024-001 for the first line when the business date falls in 2024.
            line.setValue(u"Code"_s, u"DG%1-%2"_s.arg(m_end.year()).arg(i + 1, 3, 10, QChar(u'0')));
            line.setValue(u"Name"_s, delivered ? pick(titles) : QString(pick(subject.topics) + u"新编"_s));
            line.setValue(u"Sortcode"_s, subject.sortCode);
            line.setValue(u"Writer"_s, personName());
            line.setValue(u"Publisher"_s, pick(publishers));
            line.setValue(u"language"_s, u"中文"_s);
            line.setValue(u"BookPrice"_s, price);
            line.setValue(u"RegQty"_s, quantity);
            // An undelivered line has 0 to quantity - 1 copies arrived, so it never shows as
            // complete.
            line.setValue(u"BeBuy"_s, delivered ? quantity : m_random.bounded(0, quantity));
            line.setValue(u"BookSum"_s, Orders::amount(QString::number(quantity), QString::number(price)));
            line.setValue(u"RegDate"_s, m_end.addDays(-m_random.bounded(10, 120)));
            addSupplier(line);
            line.post();
        }
        for (int t = 0; t < magazineTitles && t < kPeriodicals.size(); ++t) {
            const Periodical &title = kPeriodicals.at(t);
            const int quantity = m_random.bounded(2, 4);
            // The yearly subscription costs one issue's price times the issues per year; 12.00 for
            // a monthly comes to 144.00.
            const double price = double(m_random.bounded(500, 2500)) / 100.0 * issuesPerYear(title.frequency);
            EditRecord line(m_db, Collection::magazines().orders);
            line.append(u"Code"_s);
            // Subscriptions are for the year after the business date, so their codes carry that
            // year.
            line.setValue(u"Code"_s, u"QK%1-%2"_s.arg(m_end.year() + 1).arg(t + 1, 3, 10, QChar(u'0')));
            line.setValue(u"Name"_s, title.name);
            line.setValue(u"Sortcode"_s, title.sortCode);
            line.setValue(u"Writer"_s, QString(title.name + u"编辑部"_s));
            line.setValue(u"Pubfreq"_s, title.frequency);
            line.setValue(u"PostNo"_s, u"2-%1"_s.arg(100 + t));
            line.setValue(u"OrderPeriod"_s, u"%1年1-12月"_s.arg(m_end.year() + 1));
            line.setValue(u"BookPrice"_s, price);
            line.setValue(u"RegQty"_s, quantity);
            line.setValue(u"BeBuy"_s, 0);
            line.setValue(u"BookSum"_s, Orders::amount(QString::number(quantity), QString::number(price)));
            line.setValue(u"RegDate"_s, m_end.addDays(-m_random.bounded(10, 60)));
            addSupplier(line);
            line.post();
        }
        transaction.commit();
    }

    // Copies worn out, and some a reader lost and paid for, written off as the
    // discard windows do.
    void discard(const Collection &collection, int copies)
    {
        DeskPrompt prompt(m_random);
        // Only copies not on loan are candidates. The list is read once, before any discard is
        // written.
        const QStringList onShelf =
            column(u"select Code from "_s + collection.items + u" where IsOut is null or IsOut = '' order by Code"_s);
        for (int i = 0; i < copies && !onShelf.isEmpty(); ++i) {
            const QString code = pick(onShelf);
            // Odd-numbered discards are lost copies with a paying reader; even-numbered ones are
            // worn out.
            const bool lost = i % 2 == 1;
            EditRecord record(m_db, collection.rejects);
            record.append(u"Code"_s);
            record.setValue(u"Code"_s, code);
            record.setValue(u"RejectDate"_s, m_end.addDays(-m_random.bounded(1, 200)));
            record.setValue(u"Remarks"_s, lost ? u"读者丢失，照价赔偿"_s : u"破损严重"_s);
            if (lost) {
                record.setValue(u"RCode"_s, pick(m_readers));
                // The fine is the value in the third column of the first row that Rejects::copyOf
                // returns for the copy.
                record.setValue(u"Finesum"_s, Rejects::copyOf(m_db, collection, code).at(0, 2));
            }
            // A record that CheckData refuses is skipped, so fewer discards than asked for may be
            // written.
            if (!Rejects::CheckData(m_db, prompt, collection, record))
                continue;
            // Each discard is saved in its own transaction.
            Transaction transaction(m_db);
            Rejects::BeforeSave(m_db, collection, record);
            record.post();
            transaction.commit();
        }
    }

    // Each day some readers come to the desks: most to borrow, some to bring items
    // back (not always in time), a few to renew their books.
    void circulate(int days, int visitsPerDay)
    {
        // The desks read the operator and the system parameters from this state. Loading the
        // parameters here picks up the fines that fill turned on.
        AppState app;
        app.OperatorName = u"系统管理员"_s;
        app.sysParams = Parameters::toSysParams(Parameters::loadOrCreate(m_db));
        DeskPrompt prompt(m_random);
        BorrowDesk books(m_db, prompt, app);
        BorrowDesk magazines(m_db, prompt, app, Collection::magazines());
        // Runs from days before the business date up to the business date, both ends included.
        for (QDate day = m_end.addDays(-days); day <= m_end; day = day.addDays(1)) {
            // The desks work with this date, so each day's loans and returns carry it.
            app.BusinessDate = day;
            // Most readers come back the day before their items are due; one who forgot
            // comes back late, after a month or so.
            for (BorrowDesk *desk : {&books, &magazines}) {
                const QString loans = desk->collection().loans;
                // Readers whose items are due tomorrow come back 85 times in 100.
                for (const QString &reader :
                     column(u"select distinct Rcode from "_s + loans + u" where State = '未还' and ReturnDate = ?"_s,
                            {day.addDays(1)})) {
                    if (m_random.bounded(100) < 85)
                        bringBack(*desk, reader, day);
                }
                // Readers with overdue items come back 3 times in 100 on each day, so a forgotten
                // loan stays out for about a month.
                for (const QString &reader :
                     column(u"select distinct Rcode from "_s + loans + u" where State = '未还' and ReturnDate < ?"_s,
                            {day})) {
                    if (m_random.bounded(100) < 3)
                        bringBack(*desk, reader, day);
                }
            }
            const QStringList bookPool = m_books;
            // Magazines can be lent only on or after the day they were registered.
            const QStringList magazinePool = registeredBy(day);
            for (int v = 0; v < visitsPerDay; ++v) {
                const QString reader = pick(m_readers);
                // Draws of 0 to 4 borrow (one to three books), 5 to 8 return, and 9 renews.
                const int what = m_random.bounded(10);
                if (what < 5)
                    visit(books, BorrowDesk::Mode::Borrow, reader, bookPool, m_random.bounded(1, 4));
                else if (what < 9)
                    bringBack(books, reader, day);
                else
                    visit(books, BorrowDesk::Mode::Renew, reader, {}, 0);
                // A third as many come for magazines, which are lent for a shorter time.
                if (v % 3 != 0 || magazinePool.isEmpty())
                    continue;
                // Six times in ten a magazine visitor borrows one or two copies; otherwise a
                // random reader returns magazines.
                if (m_random.bounded(10) < 6)
                    visit(magazines, BorrowDesk::Mode::Borrow, pick(m_readers), magazinePool, m_random.bounded(1, 3));
                else
                    bringBack(magazines, pick(m_readers), day);
            }
        }
    }

private:
    // Nothing happens when the desk cannot load the reader. Borrowed codes are picked at random
    // and may repeat or be out already; whether they are lent is up to the desk. Confirm is called
    // only when something was added, and clear empties the desk for the next visit.
    void visit(BorrowDesk &desk, BorrowDesk::Mode mode, const QString &reader, const QStringList &pool, int items)
    {
        desk.setMode(mode);
        if (!desk.LoadReader(reader))
            return;
        if (mode == BorrowDesk::Mode::Borrow) {
            for (int i = 0; i < items; ++i)
                desk.AddBorrow(pick(pool));
        } else {
            for (const QString &code : heldBy(desk, reader))
                desk.AddRenew(code);
        }
        if (desk.EditQty() > 0)
            desk.Confirm();
        desk.clear();
    }

    // The books due soon, and now and then one read early; what a reader forgets
    // stays out until a later visit, late.
    void bringBack(BorrowDesk &desk, const QString &reader, const QDate &day)
    {
        desk.setMode(BorrowDesk::Mode::Return);
        if (!desk.LoadReader(reader))
            return;
        const ResultSet loans = m_db.query(u"select Code, ReturnDate from "_s + desk.collection().loans +
                                               u" where Rcode = ? and State = '未还'"_s,
                                           {reader});
        for (qsizetype r = 0; r < loans.count(); ++r) {
            // ReturnDate may come back as a date or as ISO text; both forms are read.
            const QDate due = loans.at(r, 1).toDate().isValid()
                                  ? loans.at(r, 1).toDate()
                                  : QDate::fromString(loans.at(r, 1).toString(), Qt::ISODate);
            // What is due soon comes back; of the rest, now and then a book read early.
            if (due <= day.addDays(2) || m_random.bounded(100) < 20)
                desk.AddReturn(loans.at(r, 0).toString());
        }
        if (desk.EditQty() > 0)
            desk.Confirm();
        desk.clear();
    }

    // The codes of the items the reader still has out at this desk's collection.
    QStringList heldBy(const BorrowDesk &desk, const QString &reader)
    {
        return column(u"select Code from "_s + desk.collection().loans + u" where Rcode = ? and State = '未还'"_s,
                      {reader});
    }

    // The magazine copies on the shelf by the day: registered on it or before.
    QStringList registeredBy(const QDate &day) const
    {
        QStringList codes;
        for (const Registered &copy : m_magazines) {
            if (copy.date > day)
                break;
            codes << copy.code;
        }
        return codes;
    }

    // The first column of every row, as text; an empty result gives an empty list.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList values;
        const ResultSet rs = m_db.query(sql, params);
        for (qsizetype r = 0; r < rs.count(); ++r)
            values << rs.at(r, 0).toString();
        return values;
    }

    Database &m_db;
    QRandomGenerator m_random;
    QDate m_end;
    // Fills in the bookseller's contact and bank fields with random numbers.
    void addSupplier(EditRecord &line)
    {
        line.setValue(u"Tel"_s, u"010-6%1"_s.arg(m_random.bounded(1000000, 9999999)));
        line.setValue(u"LinkMan"_s, QString(pick(kSurnames) + u"经理"_s));
        line.setValue(u"Addr"_s, u"北京市海淀区学院路%1号"_s.arg(m_random.bounded(1, 200)));
        line.setValue(u"Bank"_s, u"中国工商银行海淀支行"_s);
        line.setValue(u"BankNo"_s, u"0200%1"_s.arg(m_random.bounded(10000000, 99999999)));
    }

    QStringList m_books;
    struct Registered
    {
        QString code;
        QDate date;
    };
    QList<Registered> m_magazines; // by the day they were registered
    QStringList m_readers;
};

// The scalar converted to int; a null result gives 0.
int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

// Loans exclude reservations. Overdue loans are those not returned with a due date before the
// business date. Unpaid fines are loans with a fine above 0 that are not marked paid.
Circulation circulation(Database &db, const Collection &collection, const QDate &businessDate)
{
    const QString loans = collection.loans;
    Circulation c;
    c.items = count(db, u"select count(*) from "_s + collection.items);
    c.loans = count(db, u"select count(*) from "_s + loans + u" where State <> '预约'"_s);
    c.openLoans = count(db, u"select count(*) from "_s + loans + u" where State = '未还'"_s);
    c.overdueLoans =
        count(db, u"select count(*) from "_s + loans + u" where State = '未还' and ReturnDate < ?"_s, {businessDate});
    c.reservations = count(db, u"select count(*) from "_s + loans + u" where State = '预约'"_s);
    c.unpaidFines = count(db, u"select count(*) from "_s + loans + u" where ExceedFund > 0 and IsPay = ?"_s, {false});
    return c;
}

} // namespace

Summary fill(Database &db, const QDate &businessDate, const Size &size, quint32 seed)
{
    // Fines on, a dime a day, so that late returns leave fines to collect.
    AcctInfoRow account = Parameters::loadOrCreate(db);
    account.IfFine = true;
    account.PerFine = 0.10;
    account.PerFine1 = 0.10;
    // Saved before the Filler starts, so circulate loads these settings when it reads the
    // parameters.
    Parameters::save(db, account);

    Filler filler(db, businessDate, seed);
    // Readers first, then books and magazines, then circulation, which draws on all three. Orders
    // come after the books whose titles they reuse, and discards come last, when copies are on the
    // shelf and readers exist.
    filler.addReaders(size.readers);
    filler.addBooks(size.books, size.days);
    filler.addMagazines(size.magazineTitles);
    filler.circulate(size.days, size.visitsPerDay);
    filler.addOrders(size.magazineTitles);
    filler.discard(Collection::books(), 8);
    filler.discard(Collection::magazines(), 4);

    // Counted afresh from the database, so the summary reflects every row there, including rows
    // that were present before the fill.
    Summary s;
    s.readers = count(db, u"select count(*) from ReaderInfo"_s);
    s.books = circulation(db, Collection::books(), businessDate);
    s.magazines = circulation(db, Collection::magazines(), businessDate);
    return s;
}

} // namespace tarvo::DemoLibrary
