#pragma once

#include <QString>

class QWidget;

namespace tarvo {
class Prompt;
}

namespace tarvo::gui {

// The program's file dialogs: Qt's own dialog, Chinese throughout whatever the
// machine's locale (file types and dates are written by the program, dates as
// yyyy-MM-dd HH:mm). Each returns the chosen file's path, or an empty text.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
// `selectedFilter`, when given, receives the file type the operator chose.
QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter,
                         QString *selectedFilter = nullptr);

// After a file was written: opens it with the desktop's program for it and says where
// it is; when the desktop has none, offers to open its folder instead.
void showWrittenFile(Prompt &prompt, const QString &path);

} // namespace tarvo::gui
