#pragma once

#include <QString>

class QWidget;

namespace tarvo::gui {

// The program's file dialogs: Qt's own dialog, Chinese throughout whatever the
// machine's locale (file types and dates are written by the program, dates as
// yyyy-MM-dd HH:mm). Each returns the chosen file's path, or an empty text.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter);

} // namespace tarvo::gui
