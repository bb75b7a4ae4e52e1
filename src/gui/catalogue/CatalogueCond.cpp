/*
 * Builds the parts the catalogue search dialogs share. The publisher and class entries each get a
 * lookup button that fills them from TFrmFindPublish or TFrmSortSet. There are also drop-downs for
 * shelf and copy state. Subclasses call these builders while laying out the dialog, and InitForm
 * fills the shelf list from the Bookposi word list.
 */
#include "CatalogueCond.h"

#include "FindPublish.h"
#include "SortSet.h"
#include "gui/controls/FieldWidgets.h"

#include "core/app/Prompt.h"
#include "core/catalogue/WordList.h"
#include "core/db/DbError.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmCatalogueCond::TFrmCatalogueCond(WindowContext &context, QWidget *parent)
    : TFrmBaseCond(context, parent)
{
    BtConfirm->setText(u"确定(&C)"_s);
    BtCancel->setText(u"取消(&E)"_s);
}

void TFrmCatalogueCond::InitForm()
{
    TFrmBaseCond::InitForm();
    // A dialog that never called PosiBox has no shelf list to fill.
    if (!CmbPosi)
        return;
    try {
        // An empty item heads the shelves, as it heads the states in StateBox.
        CmbPosi->addItems(QStringList{QString()} + WordList::words(db(), u"Bookposi"_s));
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

QWidget *TFrmCatalogueCond::PublisherRow()
{
    EditPublisher = Entry(u"EditPublisher"_s);
    return withLookup(EditPublisher, lookupButton(Panel1, u"BtPublisher"_s), [this] { ChoosePublisher(); });
}

QWidget *TFrmCatalogueCond::ClassRow()
{
    EditSort = Entry(u"EditSort"_s);
    return withLookup(EditSort, lookupButton(Panel1, u"BtSort"_s), [this] { ChooseSort(); });
}

QComboBox *TFrmCatalogueCond::PosiBox()
{
    CmbPosi = ListBox(u"CmbPosi"_s);
    return CmbPosi;
}

QComboBox *TFrmCatalogueCond::StateBox()
{
    CmbState = ListBox(u"CmbState"_s);
    CmbState->addItems({QString(), u"在馆"_s, u"外借"_s, u"报废"_s});
    return CmbState;
}

void TFrmCatalogueCond::ChoosePublisher()
{
    TFrmFindPublish lookup(context(), this);
    lookup.exec();
    // A lookup that returns no code leaves the entry's text alone; either way, focus goes back to
    // the entry.
    if (!lookup.ResultCode.isEmpty())
        EditPublisher->setText(lookup.ResultCode);
    EditPublisher->setFocus();
}

void TFrmCatalogueCond::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    if (!picker.ChosenCode.isEmpty())
        EditSort->setText(picker.ChosenCode);
    EditSort->setFocus();
}

} // namespace tarvo::gui
