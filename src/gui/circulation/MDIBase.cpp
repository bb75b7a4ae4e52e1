/*
 * The lending desk shared by books and magazines: a toolbar, the mode buttons, the reader panel,
 * the grid of loan rows and a total. The work is done by m_desk, which holds the reader, the rows
 * and the mode. Clicks and keys call m_desk, and then ShowDesk, ShowReader or ShowRows copy its
 * state back onto the widgets. The grid shows m_desk's rows through m_rows. Subclasses supply
 * PickItem and ShowReservations, the only parts that differ between books and magazines.
 */
#include "MDIBase.h"

#include "FindHuanDate.h"
#include "LoanGridRows.h"
#include "ReaderDetail.h"
#include "gui/app/Guarded.h"
#include "gui/controls/Colours.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/controls/ToolButtons.h"
#include "gui/framework/FindReader.h"
#include "gui/framework/HelpViewer.h"
#include "gui/framework/SetInterface.h"

#include "core/app/Helpers.h"
#include "core/app/ProgramFolder.h"
#include "core/framework/ColumnLayout.h"
#include "core/framework/FieldKinds.h"
#include "core/readers/Readers.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// kEditing is the background of whichever code box has the focus. kNote is the text colour of the
// hint and the total.
const QColor kEditing(255, 227, 170);
const QColor kNote(204, 102, 51);

// Read-only boxes for the reader's details. ShowReader fills them; the operator never types in
// them.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Clicked into, they take Enter and the function keys like the rest of the desk.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

void setBoxColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// Mode buttons take no focus, so clicking one leaves the focus in a code box, where Enter and F5
// are handled.
QRadioButton *modeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// m_rows is built over m_desk's rows, so it relies on m_desk being constructed first.
TMDIBase::TMDIBase(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmBaseD(context, parent)
    , Panel5(new QToolBar(this))
    , Panel2(new QWidget(this))
    , Panel1(new QWidget(this))
    , DBGrid1(new DataGrid(this))
    , PopupMenu1(new QMenu(this))
    , Panel6(new QWidget(this))
    , m_desk(context.db, context.prompt, context.state, collection)
    , m_rows(std::make_unique<LoanGridRows>(m_desk.rows(), collection.deskColumns))
{
    resize(800, 560);

    Panel5->setObjectName(u"Panel5"_s);
    BtSave = addToolButton(Panel5, u"BtSave"_s, u" 保存(F2/ENTER)"_s, QString());
    BtClear = addToolButton(Panel5, u"BtClear"_s, u" 清空数据(F3)"_s, u"清空数据,快捷键F3"_s);
    BtExit = addToolButton(Panel5, u"BtExit"_s, u" 取消退出(F4)"_s, u"取消操作并退出,快捷键F4"_s);
    SbtDest = addToolButton(Panel5, u"SbtDest"_s, u" 查看预约(F6)"_s, u"查看预约,快捷键F6"_s);
    SbtReaderinfo = addToolButton(Panel5, u"SbtReaderinfo"_s, u" 读者资料(F7)"_s, u"当前读者资料,快捷键F7"_s);
    BtInterface = addToolButton(Panel5, u"BtInterface"_s, u"界面(F8)"_s, u"表格显示控制,快捷键F8"_s);
    BtHelp = addToolButton(Panel5, u"BtHelp"_s, u"帮助(F1)"_s, u"显示当前帮助,快捷键F1"_s);
    // Hidden: F1 still opens the help.
    for (QAction *action : Panel5->actions()) {
        if (Panel5->widgetForAction(action) == BtHelp)
            action->setVisible(false);
    }
    // The toolbar buttons take no focus either, for the same reason as the mode buttons.
    for (QToolButton *button : {BtSave, BtClear, BtExit, SbtDest, SbtReaderinfo, BtInterface, BtHelp})
        button->setFocusPolicy(Qt::NoFocus);

    Panel2->setObjectName(u"Panel2"_s);
    Rb1 = modeButton(Panel2, u"Rb1"_s, u"借书(F9)"_s);
    Rb2 = modeButton(Panel2, u"Rb2"_s, u"续借(F10)"_s);
    Rb3 = modeButton(Panel2, u"Rb3"_s, u"还书(F11)"_s);
    Rb1->setChecked(true);
    // Without renewals the return button takes the renew button's place; F10 still
    // selects the renew mode, which then does nothing.
    Rb2->setVisible(collection.renews);
    auto *modes = new QHBoxLayout(Panel2);
    modes->setContentsMargins(8, 2, 8, 2);
    for (QRadioButton *button : {Rb1, Rb2, Rb3})
        modes->addWidget(button);
    modes->addStretch();

    Panel1->setObjectName(u"Panel1"_s);
    EditRCode = new QLineEdit(Panel1);
    EditRCode->setObjectName(u"EditRCode"_s);
    SbtReader = lookupButton(Panel1, u"SbtReader"_s);
    SbtReader->setToolTip(u"点击按钮或按F5键选择读者"_s);
    // Captions name the item through the collection's word, so one layout serves books and
    // magazines.
    LabelBCode = new QLabel(collection.itemWord + u"编号 (条形码):"_s, Panel1);
    EditBCode = new QLineEdit(Panel1);
    EditBCode->setObjectName(u"EditBCode"_s);
    SbtBook = lookupButton(Panel1, u"SbtBook"_s);
    SbtBook->setToolTip(u"点击按钮或按F5键选择"_s + collection.itemWord);
    LabelNote = new QLabel(u"(输入编码后按回车)"_s, Panel1);
    QFont bold = LabelNote->font();
    bold.setBold(true);
    LabelNote->setFont(bold);
    EditRName = readOnlyBox(Panel1, u"EditRName"_s);
    EditRsort = readOnlyBox(Panel1, u"EditRsort"_s);
    EditDept = readOnlyBox(Panel1, u"EditDept"_s);
    EditCeQty = readOnlyBox(Panel1, u"EditCeQty"_s);
    EditBeQty = readOnlyBox(Panel1, u"EditBeQty"_s);
    EditDepo = readOnlyBox(Panel1, u"EditDepo"_s);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(u"Image1"_s);
    Image1->setFrameShape(QFrame::Box);
    Image1->setFixedSize(80, 96);
    Image1->setAlignment(Qt::AlignCenter);

    // Columns 0–1 hold the two code boxes and the hint. Columns 2–5 hold the six detail boxes, and
    // column 6 holds the photo across all three rows.
    auto *reader = new QGridLayout(Panel1);
    reader->addWidget(new QLabel(u"读者编号:"_s, Panel1), 0, 0);
    reader->addWidget(withButton(Panel1, EditRCode, SbtReader), 0, 1);
    reader->addWidget(LabelBCode, 1, 0);
    reader->addWidget(withButton(Panel1, EditBCode, SbtBook), 1, 1);
    reader->addWidget(LabelNote, 2, 1);
    const QList<std::pair<QString, QLineEdit *>> shown{{u"读者姓名:"_s, EditRName}, {u"读者类别:"_s, EditRsort},
                                                       {u"读者部门:"_s, EditDept},  {u"允许借出:"_s, EditCeQty},
                                                       {u"现已借出:"_s, EditBeQty}, {u"押  金:"_s, EditDepo}};
    // Entry i goes to row i % 3 and column pair 2 + (i / 3) * 2. For example, i = 4 (现已借出) lands
    // in row 1, label in column 4 and box in column 5.
    for (int i = 0; i < shown.size(); ++i) {
        reader->addWidget(new QLabel(shown.at(i).first, Panel1), i % 3, 2 + (i / 3) * 2);
        reader->addWidget(shown.at(i).second, i % 3, 3 + (i / 3) * 2);
    }
    reader->addWidget(Image1, 0, 6, 3, 1);
    reader->setColumnStretch(1, 2);
    reader->setColumnStretch(3, 1);
    reader->setColumnStretch(5, 1);

    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The grid shows m_rows, which sees m_desk's rows. ShowRows tells it when they change.
    DBGrid1->setRows(m_rows.get(), m_rows->fields());
    DBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context menu has a single entry, which removes a detail row through N1Click.
    N1 = PopupMenu1->addAction(u"删除明细"_s, this, &TMDIBase::N1Click);
    N1->setObjectName(u"N1"_s);
    // Reached by keys too: Ctrl+D anywhere at the desk, or the menu key on the grid.
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    N1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(N1);

    Panel6->setObjectName(u"Panel6"_s);
    Label6 = new QLabel(u"共计:"_s, Panel6);
    Label6->setObjectName(u"Label6"_s);
    // EditQty shows m_desk's count for this visit. ShowRows rewrites it after each change.
    EditQty = new QLineEdit(u"0"_s, Panel6);
    EditQty->setObjectName(u"EditQty"_s);
    EditQty->setReadOnly(true);
    EditQty->setFocusPolicy(Qt::ClickFocus);
    EditQty->setFixedWidth(60);
    Label7 = new QLabel(u"本"_s, Panel6);
    auto *total = new QHBoxLayout(Panel6);
    total->setContentsMargins(8, 2, 8, 2);
    total->addStretch();
    total->addWidget(Label6);
    total->addWidget(EditQty);
    total->addWidget(Label7);

    // The mode buttons and F9–F11 all trigger these actions, so every mode change goes through
    // SetMode.
    AtBorrow = new QAction(u"借书"_s, this);
    AtRenew = new QAction(u"续借"_s, this);
    AtReturn = new QAction(u"还书"_s, this);
    AtBorrow->setObjectName(u"AtBorrow"_s);
    AtRenew->setObjectName(u"AtRenew"_s);
    AtReturn->setObjectName(u"AtReturn"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel5);
    layout->addWidget(Panel2);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel6);

    // This filter handles focus colours, F5, Enter and Up in the two code boxes.
    for (QWidget *box : {EditRCode, EditBCode})
        box->installEventFilter(this);

    connect(BtSave, &QToolButton::clicked, this, &TMDIBase::BtSaveClick);
    connect(BtClear, &QToolButton::clicked, this, &TMDIBase::BtClearClick);
    connect(BtExit, &QToolButton::clicked, this, &TMDIBase::close);
    connect(SbtDest, &QToolButton::clicked, this, &TMDIBase::SbtDestClick);
    connect(SbtReaderinfo, &QToolButton::clicked, this, &TMDIBase::SbtReaderinfoClick);
    connect(BtInterface, &QToolButton::clicked, this, &TMDIBase::BtInterfaceClick);
    connect(BtHelp, &QToolButton::clicked, this, [this] { ShowHelp(this, HelpTopic); });
    connect(SbtReader, &QToolButton::clicked, this, &TMDIBase::SbtReaderClick);
    connect(SbtBook, &QToolButton::clicked, this, &TMDIBase::SbtBookClick);
    connect(Rb1, &QRadioButton::clicked, AtBorrow, &QAction::trigger);
    connect(Rb2, &QRadioButton::clicked, AtRenew, &QAction::trigger);
    connect(Rb3, &QRadioButton::clicked, AtReturn, &QAction::trigger);
    connect(AtBorrow, &QAction::triggered, this, [this] { SetMode(BorrowDesk::Mode::Borrow); });
    connect(AtRenew, &QAction::triggered, this, [this] { SetMode(BorrowDesk::Mode::Renew); });
    connect(AtReturn, &QAction::triggered, this, [this] { SetMode(BorrowDesk::Mode::Return); });
    connect(DBGrid1, &DataGrid::rowActivated, this, &TMDIBase::DBGrid1DblClick);
    // Enter in the grid confirms, like F2. Escape closes the window, which may still be refused in
    // closeEvent.
    connect(DBGrid1, &DataGrid::enterPressed, this, &TMDIBase::BtSaveClick);
    connect(DBGrid1, &DataGrid::escapePressed, this, &TMDIBase::close);
    // The menu opens at the click: the position comes in viewport coordinates and is mapped to the
    // screen.
    connect(DBGrid1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->view()->viewport()->mapToGlobal(at)); });
}

// The grid gets no rows before m_rows is destroyed, so it never holds a freed row source.
TMDIBase::~TMDIBase()
{
    DBGrid1->setRows(nullptr, {});
}

// The window opens in borrow mode, with the columns of m_desk's current table and the focus on the
// reader number.
void TMDIBase::InitForm()
{
    TFrmBaseD::InitForm();
    for (QWidget *panel : std::initializer_list<QWidget *>{Panel1, Panel5, Panel6, Panel2})
        paint(panel, Colours::ListPanel);
    DBGrid1->setHeaderColour(Colours::ToolBar);
    for (QWidget *widget : std::initializer_list<QWidget *>{LabelNote, Label6, Label7, EditQty})
        setTextColour(widget, kNote);
    TableCode = m_desk.TableCode();
    SetGridColumns(TableCode);
    ShowModeCaptions(BorrowDesk::Mode::Borrow);
    BtSave->setText(u"确定借书(F2/Enter)"_s);
    BtSave->setToolTip(u"确定借出"_s + m_desk.collection().itemWord + u",快捷键F2"_s);
    EditRCode->setFocus();
}

void TMDIBase::ShowModeCaptions(BorrowDesk::Mode mode)
{
    switch (mode) {
    case BorrowDesk::Mode::Borrow:
        Label6->setText(u"本次借书:"_s);
        BtSave->setText(u"确定借书(F2/ENTER)"_s);
        DBGrid1->setToolTip(u"双击记录,修改还书日!"_s);
        break;
    case BorrowDesk::Mode::Renew:
        Label6->setText(u"本次续借:"_s);
        BtSave->setText(u"确定续借(F2/ENTER)"_s);
        DBGrid1->setToolTip(u"双击记录,续借此书!"_s);
        break;
    case BorrowDesk::Mode::Return:
        Label6->setText(u"本次还书:"_s);
        BtSave->setText(u"确定还书(F2/ENTER)"_s);
        DBGrid1->setToolTip(u"双击记录,归还此书!"_s);
        break;
    }
}

// The radio button is checked here because F9–F11 reach this without clicking it. Rows of the
// previous mode are dropped by BtClearClick without asking. The columns then follow the new mode's
// table, and BtClearClick has already placed the focus for that mode.
void TMDIBase::SetMode(BorrowDesk::Mode mode)
{
    QRadioButton *button = mode == BorrowDesk::Mode::Borrow ? Rb1 : mode == BorrowDesk::Mode::Renew ? Rb2 : Rb3;
    button->setChecked(true);
    m_desk.setMode(mode);
    TableCode = m_desk.TableCode();
    BtClearClick();
    SetGridColumns(TableCode);
    ShowModeCaptions(mode);
}

// The dialog edits the date as text. The result is whatever dateFromText makes of that text when
// the dialog closes.
std::optional<QDate> TMDIBase::ChooseDueDate(const QDate &current)
{
    TFrmFindHuanDate dialog(context(), this);
    dialog.DueDateText = dateText(current);
    dialog.exec();
    return dateFromText(dialog.DueDateText);
}

// KeyField and the visible columns both come from the layout stored for the table code. A field
// named State, in any case, is centred. Every other column is shown as the kind its field name
// gives.
void TMDIBase::SetGridColumns(const QString &code)
{
    Guarded(prompt(), [&] {
        ColumnLayout layout(db());
        KeyField = layout.keyFieldOf(code);
        QList<GridColumn> columns;
        for (const LayoutColumn &c : layout.visibleColumns(code)) {
            GridColumn column{c.field, c.title, c.width, kindOfField(c.field)};
            column.centred = c.field.compare(u"State"_s, Qt::CaseInsensitive) == 0;
            columns << column;
        }
        DBGrid1->setColumns(columns);
    });
}

// Without a reader, the count and deposit boxes go blank rather than showing zeros. The allowed
// count shows whenever shownCeQty gives one.
void TMDIBase::ShowReader()
{
    const BorrowDesk::Reader &r = m_desk.reader();
    EditRCode->setText(r.Code);
    EditRName->setText(r.Name);
    EditRsort->setText(r.SortCode);
    EditDept->setText(r.Department);
    EditBeQty->setText(m_desk.hasReader() ? QString::number(r.BookQty) : QString());
    const std::optional<int> ceQty = m_desk.shownCeQty();
    EditCeQty->setText(ceQty ? QString::number(*ceQty) : QString());
    EditDepo->setText(m_desk.hasReader() ? QString::number(r.DepoSum, 'f', 2) : QString());
    // A reader without a picture shows none, not the previous reader's.
    QPixmap picture;
    // The picture is stretched to the frame's inside, ignoring its aspect, so every photo fills
    // the fixed 80×96 box.
    if (picture.loadFromData(Readers::photo(r.PhotoBmp, r.Photo, programFolder())))
        Image1->setPixmap(
            picture.scaled(Image1->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        Image1->clear();
}

// The current row is kept and clamped to the new rows. With 3 rows, a current row of 5 becomes 2
// and a current row of -1 becomes 0. With no rows it becomes -1.
void TMDIBase::ShowRows()
{
    const int current = DBGrid1->currentRow();
    DBGrid1->rowsChanged();
    DBGrid1->setCurrentRow(qMin(qMax(current, 0), int(m_desk.rows().size()) - 1));
    EditQty->setText(QString::number(m_desk.EditQty()));
}

void TMDIBase::ShowDesk()
{
    ShowReader();
    ShowRows();
}

// The typed number is saved first, because ShowDesk overwrites the box with m_desk's reader code,
// which is empty when no reader was found.
void TMDIBase::LoadReader()
{
    const QString typed = EditRCode->text();
    Guarded(prompt(), [this] { m_desk.LoadReader(EditRCode->text()); });
    ShowDesk();
    // A number that names no reader stays, selected, for the operator to correct.
    if (!m_desk.hasReader() && !typed.trimmed().isEmpty()) {
        EditRCode->setText(typed);
        EditRCode->selectAll();
        EditRCode->setFocus();
    }
}

void TMDIBase::EditRCodeExit()
{
    // Another number loads that reader; the same number again keeps the visit; an
    // emptied box means no reader (what was entered for the reader goes, when the
    // operator agrees).
    const QString code = EditRCode->text().trimmed();
    // If canClose refuses, m_desk keeps the reader, and ShowDesk writes that reader's number back
    // into the emptied box.
    if (code.isEmpty() && m_desk.hasReader()) {
        if (m_desk.canClose())
            m_desk.clear();
        ShowDesk();
    } else if (!code.isEmpty() && code != m_desk.reader().Code) {
        LoadReader();
    }
}

// The box is emptied before the add, so the next scan starts clean even when the add fails.
void TMDIBase::AddDetail()
{
    const QString code = EditBCode->text();
    EditBCode->clear();
    Guarded(prompt(), [&] { m_desk.AddDetail(code); });
    ShowDesk();
    EditBCode->setFocus();
}

void TMDIBase::BtSaveClick()
{
    bool saved = false;
    std::optional<ReservationList::Query> waiting;
    // Reservations waiting on the items are read only after a successful confirmation, and inside
    // the same guard.
    Guarded(prompt(), [&] {
        saved = m_desk.Confirm();
        if (saved)
            waiting = m_desk.waitingReservations();
    });
    // A refused or failed confirmation keeps the visit for another try.
    if (!saved)
        return;
    // The desk is empty once written; the grid must not show the rows it had.
    ShowDesk();
    if (waiting)
        ShowReservations(*waiting);
    // Clearing after the reservation window closes puts the focus back in the box for the current
    // mode.
    BtClearClick();
}

// Borrowing starts from a reader; renewing and returning start from an item code, so the focus
// follows the mode.
void TMDIBase::BtClearClick()
{
    m_desk.clear();
    EditBCode->clear();
    ShowDesk();
    if (m_desk.mode() == BorrowDesk::Mode::Borrow)
        EditRCode->setFocus();
    else
        EditBCode->setFocus();
}

// The menu and Ctrl+D delete a detail through DeleteDetail. The Delete key in the grid uses
// DeleteRow. Both pass the grid's current row, which is -1 when it is empty.
void TMDIBase::N1Click()
{
    m_desk.DeleteDetail(DBGrid1->currentRow());
    ShowRows();
}

void TMDIBase::DeleteKey()
{
    m_desk.DeleteRow(DBGrid1->currentRow());
    ShowRows();
}

// m_desk decides what a double click does in the current mode. The callback lets it ask for a due
// date through the date dialog.
void TMDIBase::DBGrid1DblClick(int row)
{
    Guarded(prompt(),
            [&] { m_desk.DoubleClick(row, [this](const QDate &current) { return ChooseDueDate(current); }); });
    ShowRows();
}

// A finder closed without a choice changes nothing. A choice loads the reader and moves on to the
// item box.
void TMDIBase::SbtReaderClick()
{
    TFrmFindReader lookup(context(), this);
    lookup.exec();
    if (lookup.ResultCode.isEmpty())
        return;
    EditRCode->setText(lookup.ResultCode);
    LoadReader();
    EditBCode->setFocus();
}

// checkReaderFirst stops item picking when m_desk does not accept it yet, before any finder opens.
void TMDIBase::SbtBookClick()
{
    if (!m_desk.checkReaderFirst())
        return;
    const QString code = PickItem();
    if (code.isEmpty())
        return;
    EditBCode->setText(code);
    AddDetail();
}

void TMDIBase::SbtDestClick()
{
    ShowReservations(m_desk.reservations());
}

// This uses the box's text, so a number typed but not yet loaded is looked up too. An empty box
// does nothing.
void TMDIBase::SbtReaderinfoClick()
{
    if (!EditRCode->text().isEmpty())
        ShowReaderDetail(context(), EditRCode->text(), this);
}

// Columns are read again only when the settings dialog reports a change.
void TMDIBase::BtInterfaceClick()
{
    if (ShowSetInterface(context(), TableCode, this))
        SetGridColumns(TableCode);
}

// Leaving the reader box, as reported by leftBox, acts like confirming the number. Returning true
// for F5, Enter and Up keeps the key from reaching the window's keyPressEvent, where Enter would
// also save.
bool TMDIBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != EditRCode && box != EditBCode)
        return TFrmBaseD::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        setBoxColour(box, kEditing);
    if (event->type() == QEvent::FocusOut)
        setBoxColour(box, Qt::white);
    if (box == EditRCode && leftBox(this, event))
        EditRCodeExit();
    if (event->type() != QEvent::KeyPress)
        return TFrmBaseD::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_F5) {
        box == EditRCode ? SbtReaderClick() : SbtBookClick();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (box == EditRCode) {
            EditRCodeExit();
            // The focus moves on only when a reader is loaded or the box is empty. A wrong number
            // stays selected from LoadReader.
            if (m_desk.hasReader() || EditRCode->text().trimmed().isEmpty())
                EditBCode->setFocus();
        } else if (EditBCode->text().trimmed().isEmpty()) {
            BtSaveClick();
        } else {
            AddDetail();
        }
        return true;
    }
    if (key == Qt::Key_Up && box == EditBCode) {
        EditRCode->setFocus();
        return true;
    }
    return TFrmBaseD::eventFilter(watched, event);
}

// These keys arrive here when the focused widget has not taken them, so the function keys work
// anywhere at the desk.
void TMDIBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        BtHelp->click();
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BtSaveClick();
        return;
    case Qt::Key_F3:
        BtClearClick();
        return;
    case Qt::Key_F4:
        close();
        return;
    case Qt::Key_F6:
        SbtDestClick();
        return;
    case Qt::Key_F7:
        SbtReaderinfoClick();
        return;
    case Qt::Key_F8:
        BtInterfaceClick();
        return;
    case Qt::Key_F9:
        AtBorrow->trigger();
        return;
    case Qt::Key_F10:
        AtRenew->trigger();
        return;
    case Qt::Key_F11:
        AtReturn->trigger();
        return;
    case Qt::Key_Delete:
        // Delete removes a row only while the grid itself has the focus; elsewhere it goes to the
        // base class.
        if (focusWidget() == DBGrid1->view()) {
            DeleteKey();
            return;
        }
        break;
    default:
        break;
    }
    TFrmBaseD::keyPressEvent(event);
}

// m_desk can refuse to close, for example when rows would be lost. The window then stays open.
void TMDIBase::closeEvent(QCloseEvent *event)
{
    if (!m_desk.canClose()) {
        event->ignore();
        return;
    }
    // The frame closes the window a second time; the answer holds for both.
    m_desk.clear();
    TFrmBaseD::closeEvent(event);
}

} // namespace tarvo::gui
