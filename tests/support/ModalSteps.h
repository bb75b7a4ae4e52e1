#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tarvo::test {

// Runs the given steps on the next modal dialog as soon as it is up, so that a test
// can answer a dialog that a button opens with exec().
inline void onNextModal(std::function<void(QWidget *)> steps)
{
    QTimer::singleShot(10, [steps] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(steps);
            return;
        }
        steps(modal);
    });
}

// Answers a file dialog with the given file. selectFile() leaves the name box alone
// while it has the focus, which it may or may not have yet: the name is typed in.
inline void chooseFile(QFileDialog *chooser, const QString &path)
{
    chooser->selectFile(path);
    if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    static_cast<QDialog *>(chooser)->accept(); // protected in QFileDialog
}

} // namespace tarvo::test
