/*
 * Builds the messages shown to the operator about workbooks that cannot be read. Each function
 * fills a fixed text with the file's name, and some also take a sheet name or a note on where the
 * damage was found.
 */
#include "WorkbookMessage.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarvo::WorkbookMessage {

namespace {
QString nameOf(const QString &path)
{
    // Only the file name is kept, so "/data/in/a.xls" appears as "a.xls".
    return QFileInfo(path).fileName();
}
} // namespace

QString invalid(const QString &path)
{
    return u"文件“%1”不是有效的Excel工作簿，或已损坏。"_s.arg(nameOf(path));
}

QString encrypted(const QString &path)
{
    return u"Excel工作簿“%1”设有打开密码（已加密），无法读取；请在Excel中取消密码并保存后再导入。"_s.arg(nameOf(path));
}

QString damaged(const QString &path, const QString &part)
{
    return u"Excel工作簿“%1”已损坏，无法读取（%2）。"_s.arg(nameOf(path), part);
}

QString noSheets(const QString &path)
{
    return u"Excel工作簿“%1”中没有工作表。"_s.arg(nameOf(path));
}

QString noSuchSheet(const QString &path, const QString &sheet)
{
    return u"Excel工作簿“%1”中没有名为“%2”的工作表。"_s.arg(nameOf(path), sheet);
}

QString emptySheet(const QString &path, const QString &sheet)
{
    return u"Excel工作簿“%1”的工作表“%2”是空的，没有可导入的数据。"_s.arg(nameOf(path), sheet);
}

} // namespace tarvo::WorkbookMessage
