#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <concepts>
#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QEvent;
class QGridLayout;
class QLayout;
class QLocale;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tarvo {
struct TableDef;
}

namespace tarvo::gui {

class DateBox;

// The small "…" button beside a box that opens its lookup (F5 does the same).
QToolButton *lookupButton(QWidget *parent, const QString &name);
// A box with its lookup button on its right, as one widget for a form's layout.
QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button);
// A lookup on a box: its button and F5 in the box both run choose. Returns the box
// with the button on its right, as one widget of the box's parent for the layout.
QWidget *withLookup(QLineEdit *box, QToolButton *button, const std::function<void()> &choose);
// The key pressed in the widget runs the action instead of reaching the widget.
void onKey(QWidget *widget, int key, const std::function<void()> &action);
// A box that shows what its window fills in: never typed in, not in the tab chain.
QLineEdit *shownBox(QWidget *parent, const QString &name);
// Whether a focus-out means the operator left the box: not when a message box, a
// lookup or a menu takes the focus for a moment, nor while the window is hidden.
bool leftBox(const QWidget *window, QEvent *event);
// Enter presses the button while it has the focus, as Space does, without making it
// a default button that Enter in the dialog's boxes would press.
void pressOnEnter(QPushButton *button);

// A check box or radio button of the window rather than of the record (how the
// window works, what it copies from): set with the mouse, out of the tab chain.
template <class Button> Button *optionButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The boxes of an edit form over one table: each is made on its parent, named and
// bound to its field as it is made, so the fields are bound in the order the boxes are
// made; a box of text holds no more characters than its column.
class FormFields
{
public:
    // Binds a box to a field of the form's record.
    using Binder = std::function<void(QWidget *box, const QString &field)>;

    FormFields(const QString &table, Binder bind);

    // A line of text.
    QLineEdit *text(QWidget *parent, const QString &name, const QString &field) const;
    // A drop-down that also takes what is typed: the words of a word list, added later.
    QComboBox *dropDown(QWidget *parent, const QString &name, const QString &field) const;
    // A drop-down of fixed choices only.
    QComboBox *choices(QWidget *parent, const QString &name, const QString &field, const QStringList &items) const;
    // A whole number within what its column holds (0 up to 32767 or 2147483647).
    QLineEdit *whole(QWidget *parent, const QString &name, const QString &field) const;
    // An amount of money, digits with up to the given decimals.
    QLineEdit *money(QWidget *parent, const QString &name, const QString &field, int decimals,
                     Qt::Alignment alignment = Qt::AlignRight) const;
    // A date typed whole (DateBox).
    DateBox *date(QWidget *parent, const QString &name, const QString &field) const;
    // A few lines of text; Tab leaves it, and a double click runs enlarge (a larger editor).
    QPlainTextEdit *memo(QWidget *parent, const QString &name, const QString &field,
                         const std::function<void()> &enlarge) const;
    // A yes/no field.
    QCheckBox *check(QWidget *parent, const QString &name, const QString &field, const QString &caption) const;

private:
    void limit(QLineEdit *box, const QString &field) const;

    const TableDef *m_table;
    Binder m_bind;
};

// Caption and box pairs in a grid, a given number of pairs to a row, in reading
// order; the caption is aligned right against its box. A box spanning more columns
// takes the places of the pairs it covers.
class PairGrid
{
public:
    PairGrid(QWidget *parent, int pairsPerRow);

    QGridLayout *layout() const { return m_grid; }
    // Places a pair; returns the box, so that a row of the form is one statement.
    template <std::derived_from<QWidget> Box> Box *add(const QString &caption, Box *box, int span = 1)
    {
        addWidget(caption, box, span);
        return box;
    }
    // A caption beside boxes laid out together.
    void add(const QString &caption, QLayout *boxes, int span = 1);
    // Leaves the next pair's place empty, for a box another window puts there.
    void skip();
    // A layout across the whole grid, on a row of its own after the pairs.
    void addLine(QLayout *content);

private:
    void addWidget(const QString &caption, QWidget *box, int span);
    // The row and the caption's column of the next pair, which takes span columns.
    std::pair<int, int> take(int span);

    QGridLayout *m_grid;
    int m_pairsPerRow;
    int m_next = 0; // the next pair's place, counted in reading order
};

// How numbers are typed: digits and a point; a group separator ("1,000") is refused.
QLocale typedNumbers();

// A caption and its box at a place of a grid: the caption aligned right in the given
// column, the box in the columns after it.
void addPair(QGridLayout *grid, int row, int column, const QString &caption, QWidget *box, int span = 1);

} // namespace tarvo::gui
