/*
 * Line edit for one date: an input mask fixes the yyyy-MM-dd shape, and a trailing arrow action
 * opens a popup calendar. date() reads only the digits of the text, so the mask's separators and
 * blanks never matter. A date is read only from exactly eight digits that form a real date within
 * kFirst..kLast. Entering the box selects its text once the click has finished; F4 or Alt+Down
 * open the calendar.
 */
#include "DateBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

// The one range used both by date() and by the calendar.
const QDate DateBox::kFirst(1900, 1, 1);
const QDate DateBox::kLast(2100, 12, 31);

DateBox::DateBox(QWidget *parent)
    : QLineEdit(parent)
{
    // Each 9 takes one digit and shows "_" while blank. digits() reads only the digits, whatever
    // the mask leaves in the other places.
    setInputMask(u"9999-99-99;_"_s);
    QAction *calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setToolTip(u"选择日期 (F4)"_s);
    connect(calendar, &QAction::triggered, this, &DateBox::showCalendar);
}

QString DateBox::digits() const
{
    QString result;
    for (const QChar c : text()) {
        if (c.isDigit())
            result += c;
    }
    return result;
}

QDate DateBox::date() const
{
    const QString d = digits();
    // A partly typed date has fewer than eight digits and reads as no date.
    if (d.size() != 8)
        return {};
    const QDate date(d.left(4).toInt(), d.mid(4, 2).toInt(), d.right(2).toInt());
    // Example: 2024-02-30 has eight digits but is no real date, and 1899-12-31 lies before kFirst;
    // both give an invalid QDate.
    return date.isValid() && date >= kFirst && date <= kLast ? date : QDate();
}

void DateBox::setDate(const QDate &date)
{
    // An invalid date empties the box.
    setText(date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : QString());
}

bool DateBox::isBlank() const
{
    // Blank means no digits at all; the separators alone do not count.
    return digits().isEmpty();
}

bool DateBox::holdsDate() const
{
    // An empty box passes, so an optional date can stay empty.
    return isBlank() || date().isValid();
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    // Alt must be the only modifier on Down.
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || altDown) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::showCalendar()
{
    // The popup deletes itself when it closes, so each opening builds a fresh calendar. It starts
    // on the box's date, or on today when the box holds none.
    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setGridVisible(true);
    calendar->setDateRange(kFirst, kLast);
    const QDate shown = date();
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    // On activation the date is written, the popup closes and the focus returns to the box.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate &chosen) {
        setDate(chosen);
        calendar->close();
        setFocus();
    });
    // Placed just below the box, in screen coordinates.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus();
}

} // namespace tarvo::gui
