/*
 * Builds a list window over one table and runs its browse, delete, sort and layout actions on one
 * paged result. InitForm reads the table code and key field from the stored column layout and
 * loads the grid's columns. A descendant then calls OpenData with its statement. After that,
 * Requery, CurrentValue, the delete path and title sorting all work on the ADOqData result the
 * grid shows. The grid holds only a pointer to those rows, so every place that replaces or frees
 * them points the grid elsewhere first.
 */
#include "MDIBaseData.h"

#include "GridOutput.h"
#include "HelpViewer.h"
#include "SetInterface.h"
#include "gui/controls/Colours.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/framework/ColumnLayout.h"
#include "core/framework/FieldKinds.h"
#include "core/framework/PagedResult.h"
#include "core/framework/RecordActions.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TMDIBaseData::TMDIBaseData(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , Panel2(new QLabel(this))
    , Panel1(new QWidget(this))
    , DBGrid1(new DataGrid(this))
    , Panel3(new QWidget(this))
    , ToolBar1(new QToolBar(this))
    , PopupMenu1(new QMenu(this))
    , PopupMenu2(new QMenu(this))
{
    resize(687, 493);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setFixedHeight(34);
    Panel2->setAlignment(Qt::AlignCenter);
    QFont titleFont = Panel2->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    Panel2->setFont(titleFont);
    QPalette titlePalette = Panel2->palette();
    titlePalette.setColor(QPalette::WindowText, Colours::TitleNavy);
    Panel2->setPalette(titlePalette);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(33);
    Panel3->setObjectName(u"Panel3"_s);
    Panel3->setFixedHeight(17);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    ToolBar1->setObjectName(u"ToolBar1"_s);

    // The help button stays in the tool bar, but the next line hides its action. F1 still reaches
    // it through keyPressEvent, which clicks it.
    BtHelp = addToolButton(ToolBar1, u"BtHelp"_s, u" 帮助(F1)"_s, QString());
    ToolBar1->actions().last()->setVisible(false);
    BtAdd = addToolButton(ToolBar1, u"BtAdd"_s, u" 新增(&A)"_s, u"新增记录,快捷键[Alt+A]"_s);
    BtEdit = addToolButton(ToolBar1, u"BtEdit"_s, u" 修改(&M)"_s, u"修改当前记录,快捷键[Alt+M]"_s);
    BtDelete = addToolButton(ToolBar1, u"BtDelete"_s, u" 删除(&D)"_s, u"删除当前记录,快捷键[Alt+D]"_s);
    BtFind = addToolButton(ToolBar1, u"BtFind"_s, u" 查找(&F)"_s, u"查找符合条件的记录,快捷键[Alt+F]"_s);
    BtPrint = addToolButton(ToolBar1, u"BtPrint"_s, u"打印(&P)"_s, u"打印当前资料,快捷键[Alt+P]"_s);
    BtInterface = addToolButton(ToolBar1, u"BtInterface"_s, u"界面(&I)"_s, u"调整表格大小及显示控制,快捷键[Alt+I]"_s);
    BtExit = addToolButton(ToolBar1, u"BtExit"_s, u"关闭(E)"_s, u"退出本窗口,快捷键[Alt+E]"_s);
    // This label carries no & mnemonic, so Alt+E is bound as a shortcut here instead.
    BtExit->setShortcut(QKeySequence(u"Alt+E"_s));

    PopupMenu1->addAction(u"保存界面"_s, this, &TMDIBaseData::SaveLayout)->setObjectName(u"N1"_s);
    PopupMenu1->addAction(u"显示控制"_s, this, &TMDIBaseData::ShowLayoutDialog)->setObjectName(u"N2"_s);
    // The request is built at each trigger, so the menus use the title text and ReportFile as they
    // stand at that moment, not as they were at construction.
    const auto report = [this] { return ReportRequest{ReportFile, Panel2->text(), QString()}; };
    // Each report entry hands over the grid's shown data, and the lambdas copy the request builder
    // by value.
    PopupMenu2
        ->addAction(u"报表预览"_s, this,
                    [=, this] { PreviewReport(this, this->context(), report(), DBGrid1->shownData()); })
        ->setObjectName(u"N4"_s);
    PopupMenu2
        ->addAction(u"报表打印"_s, this,
                    [=, this] { PrintReport(this, this->context(), report(), DBGrid1->shownData()); })
        ->setObjectName(u"N3"_s);
    PopupMenu2
        ->addAction(u"报表设计"_s, this,
                    [=, this] { DesignReport(this, this->context(), report(), DBGrid1->shownData()); })
        ->setObjectName(u"N5"_s);
    PopupMenu2
        ->addAction(u"导出Excel"_s, this,
                    [this] { ExportToExcel(this, this->context(), Panel2->text(), DBGrid1->shownData()); })
        ->setObjectName(u"NExcel"_s);

    paint(Panel1, Colours::ListPanel);
    paint(Panel2, Colours::ListPanel);
    paint(Panel3, Colours::ListPanel);
    paint(ToolBar1, Colours::ToolBar);
    DBGrid1->setHeaderColour(Colours::ToolBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Top to bottom: title, upper panel, the grid taking all spare height, lower panel, and the
    // tool bar at the bottom.
    layout->addWidget(Panel2);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel3);
    layout->addWidget(ToolBar1);

    connect(BtHelp, &QToolButton::clicked, this, &TMDIBaseData::ShowHelpTopic);
    connect(BtAdd, &QToolButton::clicked, this, [this] { BtAddClick(); });
    connect(BtEdit, &QToolButton::clicked, this, [this] { BtEditClick(); });
    connect(BtDelete, &QToolButton::clicked, this, [this] { BtDeleteClick(); });
    connect(BtFind, &QToolButton::clicked, this, [this] { BtFindClick(); });
    connect(BtExit, &QToolButton::clicked, this, &TMDIBaseData::close);
    // The print and layout buttons open their menus at the mouse position rather than acting
    // directly.
    connect(BtPrint, &QToolButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });
    connect(BtInterface, &QToolButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(DBGrid1, &DataGrid::titleClicked, this, &TMDIBaseData::TitleClick);
    // Activating a row goes through the edit button, so a descendant's BtEditClick handles it the
    // same way as a click.
    connect(DBGrid1, &DataGrid::rowActivated, this, [this] { BtEdit->click(); });
    connect(DBGrid1, &DataGrid::escapePressed, this, &TMDIBaseData::close);
}

TMDIBaseData::~TMDIBaseData()
{
    // The grid must let go of the rows before they go.
    DBGrid1->setRows(nullptr, {});
}

void TMDIBaseData::InitForm()
{
    // The base set-up runs first. With no stored layout for this window's object name,
    // m_setUpStopped is set and TableCode, KeyField and the columns stay empty.
    TFrmBaseD::InitForm();
    ColumnLayout layout(db());
    const std::optional<QString> tableCode = layout.tableCodeOf(objectName());
    if (!tableCode) {
        m_setUpStopped = true;
        return;
    }
    TableCode = *tableCode;
    KeyField = layout.keyFieldOf(TableCode);
    LoadColumns();
}

void TMDIBaseData::LoadColumns()
{
    QList<GridColumn> columns;
    for (const LayoutColumn &c : ColumnLayout(db()).visibleColumns(TableCode))
        columns.append({c.field, c.title, c.width, kindOfField(c.field, DataTable), false});
    DBGrid1->setColumns(columns);
    // The new titles carry no sort marker, so SortField is cleared to match.
    SortField.clear();
}

void TMDIBaseData::OpenData(const ListQuery &query)
{
    try {
        // If the statement fails, the constructor throws before the grid is touched, so the
        // previous rows stay shown and owned.
        auto rows = std::make_unique<PagedResult>(db(), query.select, query.params, query.order, query.rowKey);
        // The grid is switched to the new rows before the move below frees the old result, so it
        // never points at freed rows.
        DBGrid1->setRows(rows.get(), rows->fieldNames());
        ADOqData = std::move(rows);
        // New rows come in the statement's own order: no column is marked sorted.
        MarkSortColumn(QString(), true);
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

void TMDIBaseData::Requery(const QString &field, const QVariant &value)
{
    // Nothing is opened yet, so there are no rows to read again.
    if (!ADOqData)
        return;
    ADOqData->requery();
    DBGrid1->rowsChanged();
    // An empty field skips the search, and a value that is not found gives a negative row. Both
    // land on the first row.
    const qsizetype row = field.isEmpty() ? -1 : ADOqData->locate(field, value);
    DBGrid1->setCurrentRow(int(row >= 0 ? row : 0));
}

QVariant TMDIBaseData::CurrentValue(const QString &field) const
{
    const int row = DBGrid1->currentRow();
    // Returns an invalid QVariant when no row is current or nothing is opened.
    return row < 0 || !ADOqData ? QVariant() : ADOqData->value(row, field);
}

void TMDIBaseData::BtAddClick()
{
    // A descendant that shows an edit dialog overrides this. Here the rows are only read again.
    Requery();
}

void TMDIBaseData::BtEditClick()
{
    Requery();
}

void TMDIBaseData::BtDeleteClick()
{
    const int row = DBGrid1->currentRow();
    const QVariant key = CurrentValue(DeleteKeyField);
    // RecordActions runs CheckDelete and BeforeDelete through these callbacks and reports the
    // outcome. Only a completed delete goes on to move the current row.
    const auto result = RecordActions::DeleteRecord(
        db(), prompt(), DataTable, DeleteKeyField, row < 0 ? QVariant() : key, [this] { return CheckDelete(); },
        [this] { BeforeDelete(); });
    if (result == RecordActions::DeleteResult::Refused || result == RecordActions::DeleteResult::Cancelled ||
        result == RecordActions::DeleteResult::Failed)
        return;
    // Back to the row that took the deleted one's place (the new last row at the end).
    QVariant next;
    if (ADOqData && row >= 0) {
        // The old rows are still loaded here. Example: with five rows, deleting row 2 picks row
        // 3's key and deleting row 4 picks row 3. Deleting the only row gives -1 and an empty key,
        // so Requery falls back to the first row.
        const qsizetype after = row + 1 < ADOqData->count() ? row + 1 : row - 1;
        next = after >= 0 ? ADOqData->value(after, DeleteKeyField) : QVariant();
    }
    // CurrentKey follows the row the list returns to, as a string. It is empty when no row is
    // left.
    CurrentKey = next.toString();
    Requery(DeleteKeyField, next);
}

void TMDIBaseData::TitleClick(int column)
{
    GridModel *model = DBGrid1->model();
    // Without rows, or for a click outside the columns, nothing is sorted.
    if (!ADOqData || column < 0 || column >= model->columns().size())
        return;
    const QString field = model->columns().at(column).field;
    // The marker decides the direction. A column that is unmarked or marked ▼ sorts ascending, and
    // one marked ▲ flips to descending. Example: three clicks on one title give ▲, ▼, ▲.
    const bool ascending = !model->columns().at(column).title.trimmed().endsWith(u'▲');
    try {
        // On failure the markers and rows stay as they were.
        ADOqData->sortBy(field, !ascending);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    MarkSortColumn(field, ascending);
    DBGrid1->rowsChanged();
    DBGrid1->setCurrentRow(0);
}

void TMDIBaseData::MarkSortColumn(const QString &field, bool ascending)
{
    GridModel *model = DBGrid1->model();
    for (int c = 0; c < model->columns().size(); ++c) {
        // Each title is stripped of its marker first, so the markers from an earlier sort
        // disappear.
        QString title = DataGrid::plainTitle(model->columns().at(c).title);
        // Fields match without regard to case.
        if (!field.isEmpty() && model->columns().at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            title += ascending ? u"▲"_s : u"▼"_s;
        model->setColumnTitle(c, title);
    }
    SortField = field;
}

void TMDIBaseData::SaveLayout()
{
    QList<std::pair<QString, int>> columns;
    // Only the shown columns are saved, each with its current width.
    for (const GridColumn &c : DBGrid1->shownColumns())
        columns.append({c.field, c.width});
    try {
        ColumnLayout(db()).saveGrid(TableCode, columns);
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

void TMDIBaseData::ShowLayoutDialog()
{
    // The columns are reloaded only when the layout dialog returns true.
    if (!ShowSetInterface(this->context(), TableCode, this))
        return;
    LoadColumns();
}

void TMDIBaseData::ShowHelpTopic()
{
    ShowHelp(this, HelpTopic);
}

void TMDIBaseData::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // Clicking the hidden help button keeps F1 on the same path as the button's signal.
        BtHelp->click();
        return;
    }
    TFrmBaseD::keyPressEvent(event);
}

void TMDIBaseData::closeEvent(QCloseEvent *event)
{
    // The grid lets go of the rows before they are freed, and the base close runs last.
    DBGrid1->setRows(nullptr, {});
    ADOqData.reset();
    TFrmBaseD::closeEvent(event);
}

} // namespace tarvo::gui
