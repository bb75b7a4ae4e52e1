/*
 * Builds the LookupDefinition values behind the pick-list dialogs. Each definition sets a caption,
 * a base select, an order and grid columns, and optionally search modes that turn typed text into
 * an SqlCondition. The book and magazine lists share one builder, which joins open loans to show
 * due dates and adds issue columns when the collection has any. Ordering and code matching for
 * copies go through CatalogueRules, using the engine passed in.
 */
#include "Lookups.h"

#include "core/catalogue/CatalogueRules.h"
#include "core/catalogue/Collection.h"
#include "core/db/PinyinOrder.h"

using namespace Qt::StringLiterals;

namespace tarvo::Lookups {

namespace {

// A grid column of text kind with its last flag false; centred() starts from this column and only
// switches centring on.
GridColumn column(const QString &field, const QString &title, int width)
{
    return {field, title, width, ValueKind::Text, false};
}

GridColumn centred(const QString &field, const QString &title, int width)
{
    GridColumn c = column(field, title, width);
    c.centred = true;
    return c;
}

// A name, or the pinyin, wubi or stroke initials stored beside it.
SqlCondition nameOrInitials(const QString &prefix, const QString &text)
{
    // The name matches anywhere, but the three initials columns match only from their start. A
    // prefix such as "a." gives "a.Name"; an empty prefix gives plain "Name". With empty text
    // every alternative stays empty, so anyOf adds nothing and the condition is empty.
    return SqlCondition().anyOf(
        {SqlCondition().contains(prefix + u"Name"_s, text), SqlCondition().beginsWith(prefix + u"Py"_s, text),
         SqlCondition().beginsWith(prefix + u"Wb"_s, text), SqlCondition().beginsWith(prefix + u"Wbh"_s, text)});
}

} // namespace

LookupDefinition supplier()
{
    LookupDefinition d;
    d.caption = u"选择供应商"_s;
    d.select = u"select * from Booksupplier"_s;
    d.order = u"Code"_s;
    d.columns = {column(u"Code"_s, u"供应商名称"_s, 300)};
    return d;
}

LookupDefinition reader()
{
    LookupDefinition d;
    d.caption = u"选择读者"_s;
    d.select = u"select * from ReaderInfo"_s;
    d.order = u"Code"_s;
    d.columns = {column(u"Code"_s, u"读者编号"_s, 80),     column(u"Name"_s, u"读者姓名"_s, 80),
                 column(u"TelDay"_s, u"电话(日)"_s, 90),   column(u"HandTel"_s, u"手机"_s, 100),
                 column(u"TelNight"_s, u"电话(夜)"_s, 90), column(u"Department"_s, u"部门"_s, 90)};
    // Each mode pairs a label with a field and a lambda that builds the condition from the typed
    // text.
    d.modes = {
        {u"按编码查找"_s, u"Code"_s, [](const QString &t) { return SqlCondition().beginsWith(u"Code"_s, t); }},
        {u"按姓名查找"_s, u"Name"_s, [](const QString &t) { return nameOrInitials(QString(), t); }},
        {u"按部门查找"_s, u"Department"_s,
         [](const QString &t) { return SqlCondition().contains(u"Department"_s, t); }},
    };
    d.presetSearch = true;
    return d;
}

LookupDefinition publisher()
{
    LookupDefinition d;
    d.caption = u"选择出版社"_s;
    d.select = u"select * from Bookpub"_s;
    d.order = u"Isbn"_s;
    d.top = 30;
    d.columns = {column(u"Code"_s, u"出版社"_s, 220), column(u"Isbn"_s, u"ISBN"_s, 110)};
    // Unlike nameOrInitials, the publisher name is held in Code, and all four columns, initials
    // included, match anywhere in the value.
    d.modes = {{u"按名称查找"_s, u"Code"_s, [](const QString &t) {
                    return SqlCondition().anyOf(
                        {SqlCondition().contains(u"Code"_s, t), SqlCondition().contains(u"Py"_s, t),
                         SqlCondition().contains(u"Wb"_s, t), SqlCondition().contains(u"Wbh"_s, t)});
                }}};
    d.canAdd = true;
    return d;
}

namespace {

// Copies of a collection with the due date of an open loan, by number, by title or
// its initials, or by class.
LookupDefinition copies(Engine engine, const Collection &collection, const QString &caption, const QString &titleColumn,
                        const QString &titleMode, const std::function<SqlCondition(const QString &)> &titleContains)
{
    LookupDefinition d;
    d.caption = caption;
    QString issue;
    // Each issue column is appended as ", a.<field>"; an empty list leaves the select as the fixed
    // columns only.
    for (const QString &field : collection.issueColumns)
        issue += u", a."_s + field;
    d.select =
        u"select a.Code, a.Name, a.SortCode, a.IsOut, a.IsLimit"_s + issue + u" from "_s + collection.items + u" a"_s;
    // The %1 placeholder takes the inner statement. The left join keeps copies with no open loan,
    // whose ReturnDate is then null, and only loans with State '未还' are joined.
    d.joined = u"select a.*, b.ReturnDate from (%1) a left join (select Code, ReturnDate from "_s + collection.loans +
               u" where State = '未还') b on a.Code = b.Code"_s;
    d.order = CatalogueRules::codeOrder(engine, u"a.Code"_s);
    d.columns = {centred(u"IsOut"_s, u"状态"_s, 50), column(u"Code"_s, u"编号"_s, 90),
                 column(u"Name"_s, titleColumn, collection.issueColumns.isEmpty() ? 180 : 160)};
    if (!collection.issueColumns.isEmpty())
        d.columns << column(u"Orderyear"_s, u"年度"_s, 50) << column(u"PeriodNo"_s, u"期号"_s, 50);
    d.columns << column(u"ReturnDate"_s, u"应还日"_s, 80) << column(u"SortCode"_s, u"分类号"_s, 70)
              << column(u"IsLimit"_s, u"限制否"_s, 50);
    d.modes = {
        {u"按编码查找"_s, u"Code"_s,
         [engine](const QString &t) { return CatalogueRules::codeBeginsWith(engine, u"a.Code"_s, t); }},
        {titleMode, u"Name"_s,
         [engine, titleContains](const QString &t) {
             // The title is matched through the caller's titleContains, or through any of the
             // three initials columns via CatalogueRules::textLike.
             return SqlCondition().anyOf({titleContains(t), CatalogueRules::textLike(engine, u"a.Py"_s, t, true),
                                          CatalogueRules::textLike(engine, u"a.Wb"_s, t, true),
                                          CatalogueRules::textLike(engine, u"a.Wbh"_s, t, true)});
         }},
        {u"按类别查找"_s, u"SortCode"_s, [](const QString &t) { return SqlCondition().contains(u"a.SortCode"_s, t); }},
    };
    d.presetSearch = true;
    d.openAll = false;
    return d;
}

} // namespace

LookupDefinition book(Engine engine)
{
    return copies(engine, Collection::books(), u"选择图书"_s, u"中文名称"_s, u"按中文名称"_s,
                  [engine](const QString &t) {
                      // Titles are matched through CatalogueRules over the books collection's Name
                      // column, with the "a." prefix used by the shared select.
                      return CatalogueRules::copyTextContains(engine, Collection::books(), u"a."_s, {u"Name"_s}, t);
                  });
}

LookupDefinition magazine(Engine engine)
{
    return copies(engine, Collection::magazines(), u"选择期刊"_s, u"名称"_s, u"按期刊名称"_s,
                  [engine](const QString &t) {
                      // The same title matching as for books, but over the magazines collection.
                      return CatalogueRules::copyTextContains(engine, Collection::magazines(), u"a."_s, {u"Name"_s}, t);
                  });
}

} // namespace tarvo::Lookups
