/*
 * A frameless, application-modal progress window with one bold message and a bar from 0 to 100,
 * centred over its parent when there is one. Long work on the GUI thread takes reporter() as its
 * callback. Each report shows the window if it is hidden, moves the bar and processes pending
 * non-input events so the window repaints. A report of 100 or more hides the window instead.
 */
#include "ShowProcMess.h"

#include "gui/controls/Colours.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmShowProcMess::TFrmShowProcMess(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , LabMess(new QLabel(text, this))
    , ProgressBar1(new QProgressBar(this))
{
    setObjectName(u"FrmShowProcMess"_s);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colours::QueryPanel);
    setPalette(palette);
    QFont font = LabMess->font();
    font.setBold(true);
    LabMess->setFont(font);
    LabMess->setAlignment(Qt::AlignCenter);
    ProgressBar1->setRange(0, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(LabMess);
    layout->addWidget(ProgressBar1);
    setFixedSize(360, 100);
    // Centred by moving the window's centre onto the parent's centre. Without a parent the
    // position is left unchanged.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void TFrmShowProcMess::setProgress(int percent)
{
    ProgressBar1->setValue(percent);
}

std::function<void(int)> TFrmShowProcMess::reporter()
{
    // The callback captures this, so it must not be called after the window is destroyed.
    return [this](int percent) {
        if (percent >= 100) {
            // Done: out of the way of the message that follows.
            hide();
            return;
        }
        if (!isVisible())
            show();
        setProgress(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace tarvo::gui
