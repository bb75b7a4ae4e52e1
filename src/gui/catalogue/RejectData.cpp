/*
 * Lists the discards of one collection in the base data window, filtered by a copy number or a
 * reader number, each typed in or picked through a lookup. Enter in either box, the 查询 button or a
 * lookup that returns a code all rerun Search, which builds a list query from both boxes and
 * reopens the data. The event filter empties the other box when one gains focus, so typing in one
 * box drops the other's filter. The book and magazine subclasses fix the collection and open the
 * matching edit dialog.
 */
#include "RejectData.h"

#include "FindItem.h"
#include "RejectDataEdit.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindReader.h"

#include "core/catalogue/Collection.h"
#include "core/catalogue/Rejects.h"
#include "core/framework/PagedResult.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmRejectData::TFrmRejectData(WindowContext &context, const Collection &collection, QWidget *parent)
    : TMDIBaseData(context, parent)
    , EditCode(new QLineEdit(Panel1))
    , EditReader(new QLineEdit(Panel1))
    , BtQuery(new QPushButton(u"查询"_s, Panel1))
    , m_collection(collection)
{
    resize(900, 540);
    setWindowTitle(collection.itemWord + u"报废"_s);
    // The table shown and the field that identifies a row; Code is also the field BeforeDelete
    // reads from the current row.
    DataTable = collection.rejects;
    KeyField = u"Code"_s;
    EditCode->setObjectName(u"EditCode"_s);
    EditReader->setObjectName(u"EditReader"_s);
    BtQuery->setObjectName(u"BtQuery"_s);
    BtQuery->setAutoDefault(false);
    auto *search = new QHBoxLayout(Panel1);
    search->setContentsMargins(8, 4, 8, 4);
    search->addWidget(new QLabel(collection.itemWord + u"编号:"_s, Panel1));
    search->addWidget(withLookup(EditCode, lookupButton(Panel1, u"BtItem"_s), [this] {
        // The lookup returns an empty code when nothing is chosen; the box then keeps its text and
        // no search runs.
        if (const QString chosen = chooseItem(this->context(), m_collection, this); !chosen.isEmpty()) {
            EditCode->setText(chosen);
            Search();
        }
        // Focus returns to the box either way, and its FocusIn empties the reader box through
        // eventFilter.
        EditCode->setFocus();
    }));
    search->addSpacing(12);
    search->addWidget(new QLabel(u"读者编号:"_s, Panel1));
    search->addWidget(withLookup(EditReader, lookupButton(Panel1, u"BtReader"_s), [this] {
        TFrmFindReader lookup(this->context(), this);
        lookup.exec();
        if (!lookup.ResultCode.isEmpty()) {
            EditReader->setText(lookup.ResultCode);
            Search();
        }
        EditReader->setFocus();
    }));
    search->addWidget(BtQuery);
    search->addStretch(1);

    for (QLineEdit *box : {EditCode, EditReader}) {
        // The filter sees both boxes so focusing one can clear the other.
        box->installEventFilter(this);
        connect(box, &QLineEdit::returnPressed, this, &TFrmRejectData::Search);
    }
    connect(BtQuery, &QPushButton::clicked, this, &TFrmRejectData::Search);
}

void TFrmRejectData::InitForm()
{
    TMDIBaseData::InitForm();
    // When the base setup stopped, no search runs and no template or help topic is set.
    if (SetUpStopped())
        return;
    Panel2->setText(windowTitle());
    Search();
    // The print template follows the collection: books get their own, every other collection the
    // magazine one.
    ReportFile = m_collection.isBooks() ? u"BookRejectData.rmf"_s : u"MagzRejectData.rmf"_s;
    HelpTopic = u"tszl.htm"_s;
}

void TFrmRejectData::Search()
{
    const ListQuery query = Rejects::list(m_collection, Rejects::quickSearch(EditCode->text(), EditReader->text()));
    OpenData(query);
}

void TFrmRejectData::BeforeDelete()
{
    // Reads the copy's number from the current row while that row still exists, and gives the copy
    // its state back.
    Rejects::restoreCopy(db(), m_collection, CurrentValue(u"Code"_s).toString());
}

void TFrmRejectData::BtFindClick()
{
    // Selecting the text lets the next typing replace it; the focus also empties the reader box.
    EditCode->setFocus();
    EditCode->selectAll();
}

bool TFrmRejectData::eventFilter(QObject *watched, QEvent *event)
{
    // Only one of the two boxes is ever used.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EditCode)
            EditReader->clear();
        else if (watched == EditReader)
            EditCode->clear();
    }
    // The event is never consumed here, so focus handling goes on as usual.
    return TMDIBaseData::eventFilter(watched, event);
}

TFrmBookRejectData::TFrmBookRejectData(WindowContext &context, QWidget *parent)
    : TFrmRejectData(context, Collection::books(), parent)
{
    setObjectName(u"FrmBookRejectData"_s);
}

void TFrmBookRejectData::BtAddClick()
{
    RunEditDialog<TFrmBookRejectDataEdit>(1, u"Code"_s);
}

void TFrmBookRejectData::BtEditClick()
{
    // Editing needs open data with at least one row; otherwise the click does nothing.
    if (data() && data()->count() > 0)
        RunEditDialog<TFrmBookRejectDataEdit>(2, u"Code"_s);
}

TFrmMagzRejectData::TFrmMagzRejectData(WindowContext &context, QWidget *parent)
    : TFrmRejectData(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzRejectData"_s);
}

void TFrmMagzRejectData::BtAddClick()
{
    RunEditDialog<TFrmMagzRejectDataEdit>(1, u"Code"_s);
}

void TFrmMagzRejectData::BtEditClick()
{
    if (data() && data()->count() > 0)
        RunEditDialog<TFrmMagzRejectDataEdit>(2, u"Code"_s);
}

} // namespace tarvo::gui
