#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace tarvo::gui {

// A small window without caption or buttons: one bold line and a progress bar,
// up while a long piece of work runs.
class TFrmShowProcMess : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmShowProcMess(const QString &text, QWidget *parent = nullptr);

    void setProgress(int percent);
    // Shows the message at its first report and the bar at each, for a long step
    // that runs on this thread; hides it at 100.
    std::function<void(int)> reporter();

private:
    QLabel *LabMess;
    QProgressBar *ProgressBar1;
};

} // namespace tarvo::gui
