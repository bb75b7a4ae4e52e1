/*
 * Shows Qt's own file dialog rather than the platform's, with a proxy model that rewrites the type
 * and date columns in Chinese, and returns the chosen path. chooseFileToOpen and chooseFileToSave
 * set the dialog's mode and hand it to run, which adds the proxy, shows the dialog modally and
 * reads the first selected file. showWrittenFile runs after a write: it asks the desktop to open
 * the file and, when that fails, offers to open its folder.
 */
#include "FileDialogs.h"

#include "core/app/Prompt.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// The file system model's type and date columns follow the process locale, which on
// many machines is C: "Folder", "13 Dec". These two columns are written here instead.
class ChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Columns 2 and 3 of QFileSystemModel are its type and modified-date columns. Every other
        // column or role passes through unchanged, as does any source that is not a file system
        // model.
        if (role != Qt::DisplayRole || !files || (index.column() != 2 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 3)
            return files->lastModified(source).toString(u"yyyy-MM-dd HH:mm"_s);
        if (files->isDir(source))
            return u"文件夹"_s;
        const QString suffix = files->fileInfo(source).suffix();
        // A file without a suffix gets the plain file caption; report.xlsx shows as XLSX followed
        // by the file caption.
        return suffix.isEmpty() ? u"文件"_s : suffix.toUpper() + u" 文件"_s;
    }
};

QString run(QFileDialog &dialog)
{
    // Qt applies a proxy model only in its non-native dialog, so this option must be set for the
    // proxy below to have any effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    dialog.resize(860, 500); // room for the whole date
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text when nothing was selected.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter,
                         QString *selectedFilter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposedPath);
    const QString path = run(dialog);
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return path;
}

void showWrittenFile(Prompt &prompt, const QString &path)
{
    const QString where = u"已保存到：\n"_s + QDir::toNativeSeparators(path);
    // openUrl returns false when the desktop has no program for the file. Only then is the
    // operator asked, with Yes as the default, whether to open the folder that holds the file.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        prompt.info(where);
        return;
    }
    if (prompt.question(where + u"\n\n本机没有打开此类文件的程序。是否打开它所在的文件夹？"_s, u"提示！"_s,
                        Prompt::Button::Yes | Prompt::Button::No, Prompt::Button::Yes) == Prompt::Button::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace tarvo::gui
