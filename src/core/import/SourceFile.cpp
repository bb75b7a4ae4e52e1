#include "SourceFile.h"

#include "CsvTable.h"
#include "DbfTable.h"
#include "WorkbookMessage.h"
#include "XlsTable.h"
#include "XlsxTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

const QByteArray kZipMagic = QByteArrayLiteral("PK\x03\x04");
const QByteArray kCompoundFileMagic = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

quint16 littleEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

// A dBase table header: a known version byte, a plausible last-update date, and a
// header and record long enough to hold a field.
bool looksLikeDbf(const QByteArray &head)
{
    static constexpr uchar versions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                         0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
    if (head.size() < 32 || std::find(std::begin(versions), std::end(versions), uchar(head[0])) == std::end(versions))
        return false;
    return uchar(head[2]) <= 12 && uchar(head[3]) <= 31 && littleEndian16(head, 8) >= 33 &&
           littleEndian16(head, 10) >= 1;
}

// An encrypted workbook is a compound file holding a stream named EncryptedPackage;
// the name is in the directory, stored as UTF-16.
bool holdsEncryptedPackage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray name;
    for (const char c : QByteArrayView("EncryptedPackage"))
        name.append(c).append('\0');
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray piece = carry + file.read(1 << 20);
        if (piece.contains(name))
            return true;
        carry = piece.right(name.size() - 1);
    }
    return false;
}

QString unreadableMessage(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx"_s || suffix == u"xls"_s)
        return WorkbookMessage::invalid(path);
    if (suffix == u"dbf"_s)
        return u"文件“%1”不是有效的DBF文件，或已损坏。"_s.arg(name);
    return u"文件“%1”不是可导入的文件：只能导入Excel工作簿（.xlsx、.xls）、DBF文件和CSV文本文件。"_s.arg(name);
}

// The extension a file of this kind has, and how the operator knows the kind.
std::pair<QString, QString> kindNaming(SourceKind kind)
{
    switch (kind) {
    case SourceKind::Xlsx:
        return {u"xlsx"_s, u"Excel工作簿（.xlsx）"_s};
    case SourceKind::Xls:
        return {u"xls"_s, u"Excel 97-2003工作簿（.xls）"_s};
    case SourceKind::Dbf:
        return {u"dbf"_s, u"DBF文件"_s};
    default:
        return {};
    }
}

// A workbook or table under another of these extensions was misnamed, most often
// by hand; the operator is told, since the file's other programs may refuse it.
void noticeMisnamed(SourceTable &table, const QString &path, SourceKind kind)
{
    static const QStringList namedKinds = {u"xlsx"_s, u"xls"_s, u"dbf"_s};
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto [expected, description] = kindNaming(kind);
    if (!expected.isEmpty() && namedKinds.contains(suffix) && suffix != expected)
        table.addNotice(
            u"文件“%1”的扩展名与内容不符：它实为%2，已按%2读取。"_s.arg(QFileInfo(path).fileName(), description));
}

} // namespace

SourceKind SourceFile::kindOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SourceKind::Unknown;
    const QByteArray head = file.read(512);
    if (head.startsWith(kZipMagic))
        return SourceKind::Xlsx;
    if (head.startsWith(kCompoundFileMagic))
        return holdsEncryptedPackage(path) ? SourceKind::EncryptedWorkbook : SourceKind::Xls;
    if (looksLikeDbf(head))
        return SourceKind::Dbf;
    // Text has no NUL bytes (UTF-16 text is not among the formats read); a text file
    // named as a workbook or a table is not taken for one.
    static const QStringList binarySuffixes = {u"xlsx"_s, u"xls"_s, u"dbf"_s};
    if (!head.isEmpty() && !head.contains('\0') && !binarySuffixes.contains(QFileInfo(path).suffix().toLower()))
        return SourceKind::Csv;
    return SourceKind::Unknown;
}

std::unique_ptr<SourceTable> SourceFile::open(const QString &path, const QString &sheet, QString *error,
                                              std::optional<SourceEncoding> encoding)
{
    const QString name = QFileInfo(path).fileName();
    const auto failed = [error](const QString &message) -> std::unique_ptr<SourceTable> {
        if (error)
            *error = message;
        return nullptr;
    };
    QFileInfo info(path);
    if (!info.isFile())
        return failed(u"文件“%1”不存在。"_s.arg(name));
    if (info.size() == 0)
        return failed(u"文件“%1”是空的。"_s.arg(name));
    const SourceKind kind = kindOf(path);
    std::unique_ptr<SourceTable> table;
    switch (kind) {
    case SourceKind::Csv:
        return CsvTable::open(path, error, encoding);
    case SourceKind::Xls:
        table = XlsTable::open(path, sheet, error);
        break;
    case SourceKind::EncryptedWorkbook:
        return failed(WorkbookMessage::encrypted(path));
    case SourceKind::Dbf:
        table = DbfTable::open(path, error, encoding);
        break;
    case SourceKind::Xlsx:
        table = XlsxTable::open(path, sheet, error);
        break;
    case SourceKind::Unknown:
        return failed(unreadableMessage(path));
    }
    if (table)
        noticeMisnamed(*table, path, kind);
    return table;
}

QStringList SourceFile::sheetNames(const QString &path, QString *error)
{
    switch (kindOf(path)) {
    case SourceKind::Xlsx:
        return XlsxTable::sheetNames(path, error);
    case SourceKind::Xls:
        return XlsTable::sheetNames(path, error);
    default:
        return {};
    }
}

} // namespace tarvo
