#include "ImportFiles.h"
#include "core/import/SourceFile.h"
#include "support/Printers.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of a sheet, or the message that stopped the reading.
QList<QStringList> readSheet(const QString &path, const QString &sheet, QString *error)
{
    error->clear();
    const auto table = SourceFile::open(path, sheet, error);
    if (!table)
        return {};
    QList<QStringList> rows = ImportFiles::readAll(*table);
    *error = table->error();
    return rows;
}

} // namespace

// books.xls was written by Gnumeric: three sheets, texts in the shared string table,
// a date cell, numbers with the formats 0.00, 0%, #,##0.00 and 000000.
TEST(XlsTable, ReadsTheSheetsOfARealWorkbook)
{
    const QString path = ImportFiles::fixture(u"books.xls"_s);
    EXPECT_EQ(SourceFile::kindOf(path), SourceKind::Xls);
    QString error;
    EXPECT_EQ(SourceFile::sheetNames(path, &error), (QStringList{u"图书"_s, u"读者"_s, u"空表"_s}));
    const auto table = SourceFile::open(path, QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_TRUE(table->notices().isEmpty());
    // FreeXL tells dates by their format but no other number format: numbers show in
    // general form, without the float noise of 0.1+0.2.
    EXPECT_EQ(ImportFiles::readAll(*table),
              (QList<QStringList>{
                  {u"编号"_s, u"书名"_s, u"定价"_s, u"登记日期"_s, u"作者"_s, u"折扣"_s, u"金额"_s, u"序号"_s},
                  {u"0012"_s, u"红楼梦"_s, u"12.5"_s, u"2024-05-06"_s, u"曹雪芹"_s, u"0.85"_s, u"1234.5"_s, u"12"_s},
                  {},
                  {u"TS002"_s, u"西游记"_s, u"0.3"_s, u""_s, u"1200"_s, u""_s, u"-1234.567"_s, u"7"_s}}));
    EXPECT_EQ(table->error(), QString());

    EXPECT_EQ(readSheet(path, u"读者"_s, &error),
              (QList<QStringList>{{u"读者编号"_s, u"姓名"_s}, {u"R001"_s, u"张三"_s}}));
    EXPECT_EQ(error, QString());
    const struct
    {
        QString sheet;
        QString message;
    } refused[] = {
        {u"空表"_s, u"Excel工作簿“books.xls”的工作表“空表”是空的，没有可导入的数据。"_s},
        {u"期刊"_s, u"Excel工作簿“books.xls”中没有名为“期刊”的工作表。"_s},
    };
    for (const auto &r : refused) {
        EXPECT_EQ(readSheet(path, r.sheet, &error), QList<QStringList>());
        EXPECT_EQ(error, r.message);
    }
}

// An Excel 95 workbook keeps its texts in its code page (here 1252), not in UTF-16.
TEST(XlsTable, OlderWorkbookTextsReadInTheirCodePage)
{
    QString error;
    EXPECT_EQ(readSheet(ImportFiles::fixture(u"latin-excel95.xls"_s), QString(), &error),
              (QList<QStringList>{{u"Code"_s, u"Name"_s}, {u"F001"_s, u"Café Müller"_s}}));
    EXPECT_EQ(error, QString());
}

TEST(XlsTable, BadWorkbooksAreRefusedNamingTheFile)
{
    const QByteArray whole = bytesOf(ImportFiles::fixture(u"books.xls"_s));
    ASSERT_FALSE(whole.isEmpty());
    const struct
    {
        QByteArray bytes;
        QString message;
    } cases[] = {
        {bytesOf(ImportFiles::fixture(u"books-password.xls"_s)),
         u"Excel工作簿“b.xls”设有打开密码（已加密），无法读取；请在Excel中取消密码并保存后再导入。"_s},
        {whole.left(whole.size() / 2), u"Excel工作簿“b.xls”已损坏，无法读取（FreeXL错误代码-8）。"_s},
    };
    ImportFiles files;
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(readSheet(files.write(u"b.xls"_s, c.bytes), QString(), &error), QList<QStringList>());
        EXPECT_EQ(error, c.message);
    }
}

// A workbook is read for what it is whatever its name says; the operator is told.
TEST(XlsTable, MisnamedWorkbooksReadForWhatTheyAreWithANotice)
{
    const struct
    {
        QString fixture;
        QString name;
        QString notice;
    } cases[] = {
        {u"books.xls"_s, u"新书.xlsx"_s,
         u"文件“新书.xlsx”的扩展名与内容不符：它实为Excel 97-2003工作簿（.xls），已按Excel 97-2003工作簿（.xls）读取。"_s},
        {u"books.xlsx"_s, u"新书.xls"_s,
         u"文件“新书.xls”的扩展名与内容不符：它实为Excel工作簿（.xlsx），已按Excel工作簿（.xlsx）读取。"_s},
        {u"cp936.dbf"_s, u"新书.xls"_s, u"文件“新书.xls”的扩展名与内容不符：它实为DBF文件，已按DBF文件读取。"_s},
    };
    ImportFiles files;
    for (const auto &c : cases) {
        QString error;
        const auto table =
            SourceFile::open(files.write(c.name, bytesOf(ImportFiles::fixture(c.fixture))), QString(), &error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(table->notices(), QStringList{c.notice});
        QStringList row;
        EXPECT_TRUE(table->readRow(row));
        EXPECT_FALSE(row.isEmpty());
    }
}
