/*
 * Presents a GridRows source as a flat Qt table model whose columns are the grid's GridColumn
 * list. setRows and setColumns both rerun matchColumns, which maps each grid column to the index
 * of its field in the rows. data reads a cell through that map only when a view asks for it.
 * Database errors are caught in readValue and turn into empty cells. They are reported once,
 * through a queued readFailed signal, until the rows are set or refreshed again.
 */
#include "GridModel.h"

#include "core/app/Helpers.h"
#include "core/db/DbError.h"
#include "core/framework/CellText.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void GridModel::setRows(const GridRows *rows, const QStringList &fields)
{
    beginResetModel();
    m_rows = rows;
    m_fields = fields;
    // A new set of rows may report a read failure again.
    m_readFailed = false;
    matchColumns();
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    matchColumns();
    endResetModel();
}

// Each grid column looks up its field among the row fields, ignoring case and taking the first
// match. With fields {ID, Name} and columns name and price, the map becomes {1, -1}.
void GridModel::matchColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn &c : m_columns) {
        int index = -1;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields.at(i).compare(c.field, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        m_sourceColumns << index;
    }
}

void GridModel::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::rowsChanged()
{
    beginResetModel();
    // A refresh also rearms the one-time read-failure report.
    m_readFailed = false;
    endResetModel();
}

QVariant GridModel::readValue(int row, int column) const
{
    try {
        return m_rows->value(row, column);
    } catch (const DbError &e) {
        // m_readFailed is mutable because data() is const. It keeps a run of failing cells from
        // raising one message per cell.
        if (!m_readFailed) {
            m_readFailed = true;
            // Said after the paint that asked: no message box inside a paint.
            auto *self = const_cast<GridModel *>(this);
            // The queued call emits readFailed once control is back in the event loop, so a
            // receiver can open a message box outside the paint.
            QMetaObject::invokeMethod(
                self, [self, text = e.message()] { emit self->readFailed(text); }, Qt::QueuedConnection);
        }
        return {};
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : int(m_rows->count());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int GridModel::sourceColumn(int column) const
{
    return column >= 0 && column < m_sourceColumns.size() ? m_sourceColumns.at(column) : -1;
}

QString GridModel::displayText(const QVariant &value, ValueKind kind)
{
    return cellText(value, kind);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!m_rows || !index.isValid())
        return {};
    // The cell is read before the role is checked, so each role a view asks for reads the rows
    // again.
    const QVariant value = readValue(index.row(), sourceColumn(index.column()));
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value, m_columns.at(index.column()).kind);
    case Qt::TextAlignmentRole: {
        if (m_columns.at(index.column()).centred || m_columns.at(index.column()).kind == ValueKind::Bool)
            return QVariant::fromValue(Qt::AlignCenter);
        // Only values that are numbers in the rows align right. A Double 12.5 gives
        // AlignVCenter|AlignRight, while the text "12.5" aligns left.
        const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                            value.typeId() == QMetaType::LongLong;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader(m_columns, section, orientation, role);
}

QVariant GridModel::columnHeader(const QList<GridColumn> &columns, int section, Qt::Orientation orientation, int role)
{
    // Rows carry no numbers: the narrow row header only marks the current row.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= columns.size())
        return {};
    // An empty title falls back to the field name, so a column with field price and no title is
    // headed price.
    if (role == Qt::DisplayRole)
        return columns.at(section).title.isEmpty() ? columns.at(section).field : columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

QVariant GridModel::fieldValue(int row, const QString &field) const
{
    if (!m_rows)
        return {};
    // Searches all row fields, not just the mapped columns, with the same ignore-case first-match
    // rule as matchColumns. An unknown field gives an invalid QVariant.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return readValue(row, i);
    }
    return {};
}

} // namespace tarvo::gui
