/*
 * Creates named buttons for windows: push buttons kept from becoming auto-default, and text-only
 * tool buttons placed in a tool bar through insertBefore.
 */
#include "ToolButtons.h"

#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::gui {

QPushButton *plainButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint,
                           QWidget *before)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(61, 20);
    insertBefore(bar, before, button);
    return button;
}

void insertBefore(QToolBar *bar, QWidget *before, QWidget *widget)
{
    // The widget goes in front of the action whose widget is before. When no action matches, it is
    // appended at the end of the bar.
    for (QAction *action : bar->actions()) {
        if (bar->widgetForAction(action) == before) {
            bar->insertWidget(action, widget);
            return;
        }
    }
    bar->addWidget(widget);
}

} // namespace tarvo::gui
