/*
 * Wraps a QTableView over a GridModel, with a FooterBar under it. The caller owns the rows:
 * setRows hands the model a pointer, and the header's saved state carries column widths and order
 * across a requery. setColumns first undoes the operator's column moves, then applies the new set
 * and its widths. shownColumns and shownData walk the header in visual order, skipping hidden
 * sections, for export and printing. An event filter on the view turns Esc and Enter into signals,
 * and a double click becomes rowActivated.
 */
#include "DataGrid.h"

#include "FooterBar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_view(new QTableView(this))
    , m_model(new GridModel(this))
    , m_footer(new FooterBar(m_view, this))
{
    m_view->setModel(m_model);
    // Read-only grid: a click selects one whole row, never a cell.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    // Fixed row heights: a view over a million rows must not measure each one.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->verticalHeader()->setMinimumSectionSize(20);
    m_view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The row header is only a narrow 14-pixel marker column.
    m_view->verticalHeader()->setFixedWidth(14);
    // Movable sections keep logical and visual order apart, which is why the methods below map one
    // to the other.
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // sectionClicked passes the logical column, which is what titleClicked carries.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
}

void DataGrid::setRows(const GridRows *rows, const QStringList &fields)
{
    // A requery keeps the widths and order the operator gave the columns.
    const QByteArray state = m_view->horizontalHeader()->saveState();
    // The header state is saved before the model is reset and restored after it; the reset alone
    // would lose the widths and the order.
    m_model->setRows(rows, fields);
    m_view->horizontalHeader()->restoreState(state);
    // The first row becomes current, so keys act on it at once. With no rows there is no current
    // row, and currentRow() returns -1.
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
}

void DataGrid::rowsChanged()
{
    const QByteArray state = m_view->horizontalHeader()->saveState();
    // Same header preservation as setRows; the current row is not moved.
    m_model->rowsChanged();
    m_view->horizontalHeader()->restoreState(state);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    QHeaderView *header = m_view->horizontalHeader();
    // Dragged columns go back to their places before the new set takes them over.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical != visual)
            header->moveSection(header->visualIndex(visual), visual);
    }
    m_model->setColumns(columns);
    // Widths are set by logical index, which matches the list order once the moves are undone.
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnWidth(i, columns.at(i).width);
    // The old sums are cleared; a new footer comes only from setFooter.
    m_footer->setTexts({});
}

QList<GridColumn> DataGrid::shownColumns() const
{
    QList<GridColumn> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Hidden sections are skipped, and so are header sections beyond the model's column list.
        // Each width is read from the live header.
        if (header->isSectionHidden(logical) || logical >= m_model->columns().size())
            continue;
        GridColumn column = m_model->columns().at(logical);
        column.width = header->sectionSize(logical);
        columns << column;
    }
    return columns;
}

GridData DataGrid::shownData()
{
    QList<int> sources;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Each visible section in visual order maps to the model's source column, so the exported
        // data follows the screen's order.
        if (!header->isSectionHidden(logical))
            sources << m_model->sourceColumn(logical);
    }
    // m_shown is rebuilt on every call. The returned pointer refers to it and stays good only
    // until the next call or a change of rows.
    m_shown = MappedRows(m_model->rows(), sources);
    // The sort marker is for the screen: never printed or exported.
    QList<GridColumn> columns = shownColumns();
    for (GridColumn &column : columns)
        column.title = plainTitle(column.title);
    return {columns, &m_shown};
}

QString DataGrid::plainTitle(const QString &title)
{
    QString plain = title.trimmed();
    // Only one trailing marker is removed, after trimming, and the result is not trimmed again. So
    // "名称 ▲" becomes "名称 ".
    if (plain.endsWith(u'▲') || plain.endsWith(u'▼'))
        plain.chop(1);
    return plain;
}

int DataGrid::currentRow() const
{
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // A row out of range is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept, so moving between rows does not jump back to the first column;
    // with no current cell it starts at column 0.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    m_view->setCurrentIndex(m_model->index(row, column));
    m_view->scrollTo(m_model->index(row, column));
}

void DataGrid::setHeaderColour(const QColor &colour)
{
    // colour.name() gives the #rrggbb form the style sheet needs.
    m_view->horizontalHeader()->setStyleSheet(u"QHeaderView::section { background-color: %1; padding: 2px;"
                                              " border: 1px solid #b0a080; }"_s.arg(colour.name()));
}

void DataGrid::setFooter(const QStringList &texts)
{
    m_footer->setTexts(texts);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the view are filtered. Esc and Return/Enter are consumed, so the view
    // does not act on them itself. Enter carries currentRow(), which can be -1.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            emit escapePressed();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit enterPressed(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::gui
