#pragma once

#include <QDate>
#include <QLineEdit>

namespace tarvo::gui {

// A date typed whole as yyyy-MM-dd: the cursor enters with the date selected, so
// what is typed replaces it; the separators come by themselves. F4 or Alt+Down (or
// the arrow in the box) opens a calendar. An empty box is no date. A date that does
// not exist, or lies outside 1900-01-01..2100-12-31, is not taken: the window says so.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    static const QDate kFirst;
    static const QDate kLast;

    // The date shown; invalid when the box is empty or does not hold a date.
    QDate date() const;
    // Shows the date; an invalid one empties the box.
    void setDate(const QDate &date);
    bool isBlank() const;
    // Empty, or a real date within the range.
    bool holdsDate() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString digits() const;
    void showCalendar();
};

} // namespace tarvo::gui
