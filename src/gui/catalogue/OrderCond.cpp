/*
 * Builds the order-line search dialog for either collection from a table of captions, widget names
 * and SearchInput fields, so books and magazines share one constructor. Publisher and class rows
 * come from the base's lookup rows and are recorded through EditPublisher and EditSort; every
 * other row is a plain entry. BuildCondition copies each recorded entry's text into its field
 * through the member pointer, and Orders turns the filled input into the condition.
 */
#include "OrderCond.h"

#include "gui/controls/FieldWidgets.h"

#include "core/catalogue/Collection.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

using Input = Orders::SearchInput;

// One row of the form: its caption, the entry's object name, and the SearchInput field the entry's
// text goes into.
struct OrderEntry
{
    QString caption;
    QString name;
    QString Input::*part;
};

const QList<OrderEntry> kBookEntries{
    {u"登记编号："_s, u"EditCode"_s, &Input::code},   {u"中文名称："_s, u"EditName"_s, &Input::name},
    {u"原文名称："_s, u"EditYName"_s, &Input::yName}, {u"出版社："_s, u"EditPublisher"_s, &Input::publisher},
    {u"ISBN号："_s, u"EditISBN"_s, &Input::isbn},     {u"分类号："_s, u"EditSort"_s, &Input::sortCode},
    {u"作者："_s, u"EditWriter"_s, &Input::writer},   {u"译者："_s, u"EditTranslator"_s, &Input::translator}};

const QList<OrderEntry> kMagazineEntries{
    {u"登记编号："_s, u"EditCode"_s, &Input::code},         {u"期刊名称："_s, u"EditName"_s, &Input::name},
    {u"出版社："_s, u"EditPublisher"_s, &Input::publisher}, {u"ISBN号："_s, u"EditISBN"_s, &Input::isbn},
    {u"分类号："_s, u"EditSort"_s, &Input::sortCode},       {u"编辑人："_s, u"EditWriter"_s, &Input::writer},
    {u"邮发代号："_s, u"EditPostNo"_s, &Input::postNo},     {u"统一刊号："_s, u"EditPubNo"_s, &Input::pubNo},
    {u"出版周期："_s, u"EditPubfreq"_s, &Input::pubfreq},   {u"联系电话："_s, u"EditTel"_s, &Input::tel},
    {u"联系人："_s, u"EditLinkMan"_s, &Input::linkMan}};

} // namespace

TFrmOrderCond::TFrmOrderCond(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmCatalogueCond(context, parent)
    , m_collection(collection)
{
    // The object name follows the collection, one name for each kind of dialog.
    setObjectName(collection.isBooks() ? u"FrmBookShortCond"_s : u"FrmMagzOrderCond"_s);
    // Made in tab order.
    PairGrid grid(Panel1, 2);
    grid.layout()->setContentsMargins(16, 10, 16, 10);
    for (const OrderEntry &e : collection.isBooks() ? kBookEntries : kMagazineEntries) {
        // Publisher and class rows use the base's own lookup rows, so the table's name goes unused
        // for them and the base's EditPublisher or EditSort is what is recorded.
        if (e.part == &Input::publisher) {
            grid.add(e.caption, PublisherRow());
            m_entries.append({EditPublisher, e.part});
        } else if (e.part == &Input::sortCode) {
            grid.add(e.caption, ClassRow());
            m_entries.append({EditSort, e.part});
        } else {
            m_entries.append({grid.add(e.caption, Entry(e.name)), e.part});
        }
    }
}

void TFrmOrderCond::InitForm()
{
    TFrmCatalogueCond::InitForm();
    // Both tables begin with the number, so the cursor starts there; m_entries is never empty
    // because neither table is.
    m_entries.first().first->setFocus();
}

void TFrmOrderCond::BuildCondition()
{
    Input in;
    for (const auto &[box, part] : std::as_const(m_entries))
        in.*part = box->text();
    Condition = Orders::searchCondition(m_collection, in);
}

} // namespace tarvo::gui
