/*
 * Browses the classification table as a tree loaded level by level beside a grid of the selected
 * class's subclasses, and ends as a dialog with the class chosen. m_classes holds the data: the
 * tree model shows its tree and the grid model its subclasses, so the toolbar's add, change and
 * delete go through m_classes and refresh the grid when they succeed. OK and a double click in the
 * tree return ChosenCode and ChosenKey; Enter in the tree and a double click in the grid return
 * only the code. Importing reads a text file into the table and reloads from the root. Database
 * errors are shown as prompts and the dialog stays open.
 */
#include "SortSet.h"

#include "ClassTreeModel.h"
#include "SortSetEdit.h"
#include "SubclassModel.h"
#include "gui/controls/Colours.h"
#include "gui/controls/FileDialogs.h"
#include "gui/framework/HelpViewer.h"

#include "core/app/Prompt.h"
#include "core/catalogue/ClassImport.h"
#include "core/db/DbError.h"
#include "core/framework/ColumnLayout.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &caption)
{
    // Text-only buttons with one minimum size, added to the bar in call order and returned for
    // connecting.
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(61, 24);
    bar->addWidget(button);
    return button;
}

// The hourglass while a level loads.
class WaitCursor
{
public:
    // The override cursor is set on construction and restored on destruction, so it goes back on
    // every way out of the scope; copying or moving is disabled so each set has one restore.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(WaitCursor)
};

} // namespace

TFrmSortSet::TFrmSortSet(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , ToolBar1(new QToolBar(this))
    , Tvtemp(new QTreeView(this))
    , DBGrid1(new QTableView(this))
    , LabelHint(new QLabel(u"说明：双击所选类别或按确定选定退出！"_s, this))
    , m_classes(context.db, context.prompt)
    , m_treeModel(new ClassTreeModel(m_classes.tree(), this))
    , m_gridModel(new SubclassModel(m_classes, this))
{
    setObjectName(u"FrmSortSet"_s);
    setWindowTitle(u"中图分类简表"_s);
    resize(760, 540);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    TbtAdd = toolButton(ToolBar1, u"TbtAdd"_s, u"新增(&A)"_s);
    TbtEdit = toolButton(ToolBar1, u"TbtEdit"_s, u"修改(&E)"_s);
    TbtDelete = toolButton(ToolBar1, u"TbtDelete"_s, u"删除(&D)"_s);
    TbtImport = toolButton(ToolBar1, u"TbtImport"_s, u"导入分类表"_s);
    TbtImport->setToolTip(u"从文本文件导入分类表：每行一个类别，分类号在前，类名在后"_s);
    ToolBar1->addSeparator();
    TbtOk = toolButton(ToolBar1, u"TbtOk"_s, u"确定(&O)"_s);
    TbtExit = toolButton(ToolBar1, u"TbtExit"_s, u"取消(&C)"_s);
    TbtHelp = toolButton(ToolBar1, u"TbtHelp"_s, u"帮助(&H)"_s);

    Tvtemp->setObjectName(u"Tvtemp"_s);
    Tvtemp->setModel(m_treeModel);
    Tvtemp->setHeaderHidden(true);
    Tvtemp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tvtemp->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click chooses; it must not fold the node first.
    Tvtemp->setExpandsOnDoubleClick(false);
    Tvtemp->setUniformRowHeights(true);
    Tvtemp->installEventFilter(this);

    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_gridModel);
    // Double click is not an edit trigger, so a double click in the grid chooses its row instead
    // of editing a cell.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: %1; padding: 2px; border: 1px solid #b0a080; }"_s.arg(
            Colours::ToolBar.name()));

    auto *splitter = new QSplitter(this);
    splitter->addWidget(Tvtemp);
    splitter->addWidget(DBGrid1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({370, 370});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(ToolBar1);
    layout->addWidget(splitter, 1);
    layout->addWidget(LabelHint);

    paint(this, Colours::EditDialog);
    paint(ToolBar1, Colours::EditDialog);

    connect(TbtAdd, &QToolButton::clicked, this, &TFrmSortSet::TbtAddClick);
    connect(TbtEdit, &QToolButton::clicked, this, &TFrmSortSet::TbtEditClick);
    connect(TbtDelete, &QToolButton::clicked, this, &TFrmSortSet::TbtDeleteClick);
    connect(TbtImport, &QToolButton::clicked, this, &TFrmSortSet::TbtImportClick);
    // OK and a double click in the tree both choose with the key.
    connect(TbtOk, &QToolButton::clicked, this, &TFrmSortSet::ChooseWithKey);
    connect(TbtExit, &QToolButton::clicked, this, &TFrmSortSet::reject);
    connect(TbtHelp, &QToolButton::clicked, this, [this] { ShowHelp(this, u"lbxz.htm"_s); });
    // Runs after a node has opened and loads the level below it.
    connect(Tvtemp, &QTreeView::expanded, this, &TFrmSortSet::TvtempExpanding);
    connect(Tvtemp, &QTreeView::doubleClicked, this, &TFrmSortSet::ChooseWithKey);
    // Tied to the current index rather than to clicks, so keyboard moves in the tree also refresh
    // the grid.
    connect(Tvtemp->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFrmSortSet::TvtempClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmSortSet::ChooseGridRow);
}

TFrmSortSet::~TFrmSortSet()
{
    // The views let go of the models before the tree they show goes.
    Tvtemp->setModel(nullptr);
    DBGrid1->setModel(nullptr);
}

void TFrmSortSet::InitForm()
{
    TFrmBaseD::InitForm();
    // Cleared on each start so a cancelled dialog returns empty values rather than an earlier
    // choice.
    ChosenCode.clear();
    ChosenKey.clear();
    try {
        ColumnLayout layout(db());
        QList<GridColumn> columns;
        // Grid columns come from the stored layout for this form's object name; with no layout the
        // grid gets no columns.
        if (const std::optional<QString> tableCode = layout.tableCodeOf(objectName())) {
            for (const LayoutColumn &c : layout.visibleColumns(*tableCode))
                columns.append({c.field, c.title, c.width, ValueKind::Text, false});
        }
        m_gridModel->setColumns(columns);
        for (int i = 0; i < columns.size(); ++i)
            DBGrid1->setColumnWidth(i, columns.at(i).width);
        // Loading and the root's subclasses share one try; on error the method returns before the
        // root is expanded.
        m_classes.load();
        m_gridModel->showChildrenOf(m_classes.tree().root()->key);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    // Expanding the root emits expanded, so TvtempExpanding loads its children.
    Tvtemp->expand(m_treeModel->indexOf(m_classes.tree().root()));
    Tvtemp->setFocus();
}

ClassNode *TFrmSortSet::SelectedNode() const
{
    const QModelIndexList selected = Tvtemp->selectionModel()->selectedIndexes();
    // Single selection leaves at most one node; nothing selected gives null.
    return selected.isEmpty() ? nullptr : m_treeModel->node(selected.first());
}

void TFrmSortSet::TvtempExpanding(const QModelIndex &index)
{
    // The hourglass stays until the method returns, including after an error.
    const WaitCursor wait;
    try {
        m_classes.loadBelow(m_treeModel->node(index));
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

void TFrmSortSet::TvtempClick(const QModelIndex &index)
{
    const ClassNode *node = m_treeModel->node(index);
    // An index with no node leaves the grid as it was.
    if (!node)
        return;
    try {
        m_gridModel->showChildrenOf(node->key);
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

std::optional<Classification::Row> TFrmSortSet::ReadRow(const ClassNode *node)
{
    // A null node returns nothing without a prompt, and callers then use empty strings.
    if (!node)
        return std::nullopt;
    try {
        return m_classes.read(node->key);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return std::nullopt;
    }
}

void TFrmSortSet::RefreshGrid()
{
    try {
        m_gridModel->refresh();
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

void TFrmSortSet::TbtAddClick()
{
    ClassNode *parent = SelectedNode();
    // When checkParent refuses the selected node, no dialog opens.
    if (!m_classes.checkParent(parent))
        return;
    TFrmSortSetEdit dialog(context(), this);
    // Cancelling or a failed add ends here; after an add the parent is expanded so the level
    // holding the new class is shown, then the grid reloads.
    if (dialog.exec() != QDialog::Accepted || !m_classes.addClass(parent, dialog.CodeText, dialog.NameText))
        return;
    Tvtemp->expand(m_treeModel->indexOf(parent));
    RefreshGrid();
}

void TFrmSortSet::TbtEditClick()
{
    ClassNode *node = SelectedNode();
    // Nothing selected and the root both leave editing and deleting without effect.
    if (!node || node == m_classes.tree().root())
        return;
    // An unreadable row opens the dialog with empty code and name.
    const std::optional<Classification::Row> row = ReadRow(node);
    TFrmSortSetEdit dialog(context(), this);
    dialog.CodeText = row ? row->code : QString();
    dialog.NameText = row ? row->name : QString();
    if (dialog.exec() == QDialog::Accepted && m_classes.changeClass(node, dialog.CodeText, dialog.NameText))
        RefreshGrid();
}

void TFrmSortSet::TbtDeleteClick()
{
    ClassNode *node = SelectedNode();
    if (!node || node == m_classes.tree().root())
        return;
    // The grid reloads only when deleteClass reports a deletion.
    if (m_classes.deleteClass(node))
        RefreshGrid();
}

void TFrmSortSet::TbtImportClick()
{
    const QString file =
        chooseFileToOpen(this, u"导入分类表"_s, QString(), u"文本文件 (*.txt *.csv *.tsv);;所有文件 (*)"_s);
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    ClassImport::Result result;
    try {
        result = ClassImport::importFile(db(), file);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    // With 12 added, 3 kept and 2 lines refused, the message gives those counts and quotes the
    // first refused line.
    QString said = u"导入完成：新增 %1 个类别，已有 %2 个。"_s.arg(result.added).arg(result.kept);
    if (!result.refused.isEmpty())
        said += u"\n未能读入 %1 行，如：%2"_s.arg(result.refused.size()).arg(result.refused.first());
    prompt().info(said);
    try {
        // The whole tree is reloaded from the root so imported classes appear, and the grid shows
        // the root's subclasses again.
        m_classes.load();
        m_gridModel->showChildrenOf(m_classes.tree().root()->key);
    } catch (const DbError &e) {
        prompt().error(e.message());
        return;
    }
    Tvtemp->expand(m_treeModel->indexOf(m_classes.tree().root()));
}

void TFrmSortSet::ChooseWithKey()
{
    // With nothing selected or an unreadable row the dialog is still accepted, with empty code and
    // key.
    const std::optional<Classification::Row> row = ReadRow(SelectedNode());
    ChosenCode = row ? row->code : QString();
    ChosenKey = row ? row->key : QString();
    accept();
}

void TFrmSortSet::ChooseCode()
{
    const std::optional<Classification::Row> row = ReadRow(SelectedNode());
    ChosenCode = row ? row->code : QString();
    accept();
}

void TFrmSortSet::ChooseGridRow()
{
    // Takes the code of the grid's current row, not of the tree's selection.
    ChosenCode = m_gridModel->codeAt(DBGrid1->currentIndex().row());
    accept();
}

bool TFrmSortSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tvtemp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the tree chooses the code only and is consumed so the tree does not handle it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseCode();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

} // namespace tarvo::gui
