/*
 * Helpers for the forms. They build lookup buttons and box-and-button rows, key and mouse handlers
 * through an EventAction filter parented to the widget it watches, read-only boxes, and buttons
 * pressed by Enter. FormFields builds input widgets, limits text to the column sizes of a Schema
 * table and passes each one with its field to the Binder callback. PairGrid places caption-and-box
 * pairs in a grid with a fixed number of pairs per row, keeping the next free slot in m_next.
 */
#include "FieldWidgets.h"

#include "DateBox.h"

#include "core/db/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Runs an action in place of what the watched widget would do with an event.
class EventAction : public QObject
{
public:
    // The watched object is the parent, so the filter is deleted along with it.
    EventAction(QObject *watched, std::function<bool(const QEvent *)> matches, std::function<void()> action)
        : QObject(watched)
        , m_matches(std::move(matches))
        , m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Unmatched events pass on untouched; a matched one runs the action and is consumed.
        if (!m_matches(event))
            return false;
        m_action();
        return true;
    }

private:
    std::function<bool(const QEvent *)> m_matches;
    std::function<void()> m_action;
};

int pressedKey(const QEvent *event)
{
    // Non-key events give 0, so they never match a real key.
    return event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent *>(event)->key() : 0;
}

void addCaption(QGridLayout *grid, int row, int column, const QString &caption)
{
    // Captions sit right-aligned against their boxes.
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, column, Qt::AlignRight);
}

} // namespace

QToolButton *lookupButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(u"…"_s);
    button->setToolTip(u"点击按钮或按F5键选择设定数据"_s);
    // Without focus the button stays out of the Tab chain; the keyboard reaches it through F5 on
    // the box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The box stretches and the button keeps its size, 1 pixel apart.
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return row;
}

QWidget *withLookup(QLineEdit *box, QToolButton *button, const std::function<void()> &choose)
{
    // The same choose runs on a click and on F5. The box is the receiver, so the click connection
    // ends with it.
    QObject::connect(button, &QToolButton::clicked, box, choose);
    onKey(box, Qt::Key_F5, choose);
    return withButton(box->parentWidget(), box, button);
}

void onKey(QWidget *widget, int key, const std::function<void()> &action)
{
    // A matching key press runs the action and never reaches the widget.
    new EventAction(
        widget, [key](const QEvent *event) { return pressedKey(event) == key; }, action);
}

QLineEdit *shownBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

bool leftBox(const QWidget *window, QEvent *event)
{
    // True only when the focus leaves for another place in the same window. Switching windows,
    // opening a popup, or the window being hidden gives false, so closing a window does not set
    // off checks on its boxes.
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && window->isVisible();
}

void pressOnEnter(QPushButton *button)
{
    new EventAction(
        button,
        [](const QEvent *event) {
            const int key = pressedKey(event);
            // Both the main Return key and keypad Enter count.
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        },
        [button] { button->click(); });
}

FormFields::FormFields(const QString &table, Binder bind)
    : m_table(Schema::table(table))
    , m_bind(std::move(bind))
{}

void FormFields::limit(QLineEdit *box, const QString &field) const
{
    // Only a positive column size limits the box. An unknown field, or a size of 0, leaves the
    // default maximum length.
    if (const ColumnDef *column = m_table->column(field); column && column->size > 0)
        box->setMaxLength(column->size);
}

QLineEdit *FormFields::text(QWidget *parent, const QString &name, const QString &field) const
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    limit(box, field);
    m_bind(box, field);
    return box;
}

QComboBox *FormFields::dropDown(QWidget *parent, const QString &name, const QString &field) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // An editable drop-down limits its typing through its inner line edit.
    box->setEditable(true);
    limit(box->lineEdit(), field);
    m_bind(box, field);
    return box;
}

QComboBox *FormFields::choices(QWidget *parent, const QString &name, const QString &field,
                               const QStringList &items) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Not editable, so only the given items can be chosen.
    box->addItems(items);
    m_bind(box, field);
    return box;
}

QLocale typedNumbers()
{
    QLocale c = QLocale::c();
    // The C locale makes "." the decimal point, and group separators are refused, so "1,000" is
    // not taken.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

QLineEdit *FormFields::whole(QWidget *parent, const QString &name, const QString &field) const
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    const ColumnDef *column = m_table->column(field);
    // The lower bound 0 keeps negatives out. The upper bound is 32767 for an Int16 column and
    // 2147483647 for every other field.
    auto *validator = new QIntValidator(0, column && column->type == ColumnType::Int16 ? 32767 : 2147483647, box);
    validator->setLocale(typedNumbers());
    box->setValidator(validator);
    box->setAlignment(Qt::AlignRight);
    m_bind(box, field);
    return box;
}

QLineEdit *FormFields::money(QWidget *parent, const QString &name, const QString &field, int decimals,
                             Qt::Alignment alignment) const
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // Amounts from 0 to 1e9 with the given number of decimals. Standard notation means no exponent
    // can be typed.
    auto *validator = new QDoubleValidator(0, 1e9, decimals, box);
    validator->setLocale(typedNumbers());
    validator->setNotation(QDoubleValidator::StandardNotation);
    box->setValidator(validator);
    box->setAlignment(alignment);
    m_bind(box, field);
    return box;
}

DateBox *FormFields::date(QWidget *parent, const QString &name, const QString &field) const
{
    auto *box = new DateBox(parent);
    box->setObjectName(name);
    m_bind(box, field);
    return box;
}

QPlainTextEdit *FormFields::memo(QWidget *parent, const QString &name, const QString &field,
                                 const std::function<void()> &enlarge) const
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Tab moves the focus instead of inserting a tab; the height is fixed at 64 pixels.
    box->setTabChangesFocus(true);
    box->setFixedHeight(64);
    // The text area takes the mouse, not the frame around it.
    new EventAction(
        box->viewport(), [](const QEvent *event) { return event->type() == QEvent::MouseButtonDblClick; }, enlarge);
    m_bind(box, field);
    return box;
}

QCheckBox *FormFields::check(QWidget *parent, const QString &name, const QString &field, const QString &caption) const
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    m_bind(box, field);
    return box;
}

// The grid layout is installed on the parent widget.
PairGrid::PairGrid(QWidget *parent, int pairsPerRow)
    : m_grid(new QGridLayout(parent))
    , m_pairsPerRow(pairsPerRow)
{}

void PairGrid::addWidget(const QString &caption, QWidget *box, int span)
{
    const auto [row, column] = take(span);
    addPair(m_grid, row, column, caption, box, span);
}

void PairGrid::add(const QString &caption, QLayout *boxes, int span)
{
    const auto [row, column] = take(span);
    addCaption(m_grid, row, column, caption);
    m_grid->addLayout(boxes, row, column + 1, 1, span);
}

void PairGrid::skip()
{
    // One pair slot is left empty.
    take(1);
}

void PairGrid::addLine(QLayout *content)
{
    // The row index is m_next divided by pairsPerRow, rounded up: the first row not yet touched.
    // The line spans every column, and the next pair starts on the row after it. Example: 3 pairs
    // per row and m_next 4 put the line on row 2 and set m_next to 9, the start of row 3.
    const int rows = (m_next + m_pairsPerRow - 1) / m_pairsPerRow;
    m_grid->addLayout(content, rows, 0, 1, m_pairsPerRow * 2);
    m_next = (rows + 1) * m_pairsPerRow;
}

std::pair<int, int> PairGrid::take(int span)
{
    const int place = m_next;
    // A box spanning span columns, plus its caption, takes (span + 1) / 2 slots: span 1 takes one,
    // span 3 takes two. Example: m_next 4 with 3 pairs per row gives row 1, column 2. A span
    // running past the row end is not checked.
    m_next += (span + 1) / 2;
    return {place / m_pairsPerRow, place % m_pairsPerRow * 2};
}

void addPair(QGridLayout *grid, int row, int column, const QString &caption, QWidget *box, int span)
{
    addCaption(grid, row, column, caption);
    grid->addWidget(box, row, column + 1, 1, span);
}

} // namespace tarvo::gui
