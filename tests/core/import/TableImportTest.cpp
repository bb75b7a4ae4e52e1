/*
 * Tests TableImport, which writes rows read through an ImportSource from a CSV, DBF or Excel file
 * into a library table. It also tests ImportSource's header and column-window handling and
 * ImportTemplate's saved mappings. The fixture's importFile follows the wizard's order: open the
 * file, wrap it in an ImportSource with a header row and a row count, build a FieldMapping list
 * from the headers when none is given, require check() to accept it, then run. Results are read
 * from the Result counters and skip list and from the stored rows. Py is filled in from the name
 * during import; for example, 新书 gives xs.
 */
#include "core/import/TableImport.h"
#include "ImportFiles.h"
#include "core/db/Database.h"
#include "core/framework/XlsxExport.h"
#include "core/import/ImportSource.h"
#include "core/import/ImportTemplate.h"
#include "core/import/SourceFile.h"
#include "support/ListRows.h"
#include "support/Printers.h"
#include "support/RealInputCodes.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {
namespace {

class TableImportTest : public test::DatabaseTest
{
protected:
    // Imports a file through the same steps as the wizard: read the header, check the
    // mapping, run.
    TableImport::Result importFile(const QString &path, const QString &table, QList<FieldMapping> mapping,
                                   bool overwrite = false, int headerRow = 1, qint64 rowCount = 0)
    {
        QString error;
        const auto file = SourceFile::open(path, QString(), &error);
        EXPECT_TRUE(file) << error.toStdString();
        // A default Result is returned when the file would not open, and the failed expectation
        // above has already reported why.
        if (!file)
            return {};
        // headerRow counts from 1, and a rowCount of 0 reads to the end of the file.
        ImportSource source(*file, headerRow, rowCount);
        // With no mapping given, columns are matched to fields by their header titles.
        if (mapping.isEmpty())
            mapping = TableImport::mappingByHeaders(db(), table, source.columns());
        // check() returns an empty string to accept a mapping and a reason to refuse one.
        const QString refusal = TableImport::check(table, mapping, source.columns());
        EXPECT_EQ(refusal, QString());
        return TableImport(db(), table, mapping, overwrite).run(source);
    }
    TableImport::Result importCsv(const QByteArray &csv, const QString &table, const QList<FieldMapping> &mapping,
                                  bool overwrite = false, int headerRow = 1, qint64 rowCount = 0)
    {
        // Every call rewrites list.csv, so each import reads only its own text.
        return importFile(files.write(u"list.csv"_s, csv), table, mapping, overwrite, headerRow, rowCount);
    }
    QString stored(const QString &sql) { return db().scalar(sql).toString(); }

    ImportFiles files;
    test::RealInputCodes inputCodes;
};

TEST(ImportSource, NamesRepeatedAndBlankHeaders)
{
    EXPECT_EQ(ImportSource::columnNames({u"书名"_s, u"书名"_s, u" "_s, u"作者"_s, u"书名"_s}),
              (QStringList{u"书名"_s, u"书名1"_s, QString(), u"作者"_s, u"书名11"_s}));
}

TEST_F(TableImportTest, ValuesByPrefixDefaultKindAndSize)
{
    struct Case
    {
        QString field;
        QByteArray cell;
        QString prefix;
        QString defaultValue;
        QString expected;
    };
    // A blank cell takes the default, and a prefix goes in front of the cell. The serial 43831
    // becomes 2020-01-01. 31 w's are cut to 30 and recorded in cut. A quoted 1,234.50 becomes
    // 1234.5, and 85% becomes 0.85.
    const QList<Case> cases{
        {u"Name"_s, "", {}, u"图书"_s, u"图书"_s},
        {u"Name"_s, "新华字典", u"《"_s, u"图书"_s, u"《新华字典"_s},
        {u"RegDate"_s, "43831", {}, {}, u"2020-01-01"_s},
        {u"RegDate"_s, "2020/1/2", {}, {}, u"2020-01-02"_s},
        {u"BookPrice"_s, "12.5", {}, {}, u"12.5"_s},
        {u"Writer"_s, QByteArray(31, 'w'), {}, {}, QString(30, u'w')},
        // A price as a sheet formatted "#,##0.00" shows it.
        {u"BookPrice"_s, "\"1,234.50\"", {}, {}, u"1234.5"_s},
        {u"BookPrice"_s, "85%", {}, {}, u"0.85"_s},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        // A distinct code per case keeps each row separate, since all cases import into the same
        // table.
        const QString code = u"C%1"_s.arg(i);
        const TableImport::Result result =
            importCsv("Code,V\n" + code.toUtf8() + ',' + c.cell + '\n', u"BookInfo"_s,
                      {{u"Code"_s, u"Code"_s, {}, {}}, {c.field, u"V"_s, c.prefix, c.defaultValue}});
        EXPECT_TRUE(result.finished()) << result.error.toStdString();
        EXPECT_EQ(result.added, 1);
        // Only a cell longer than 30 characters, here the Writer case, records a cut.
        EXPECT_EQ(result.cut.size(), c.cell.size() > 30 ? 1 : 0);
        EXPECT_EQ(stored(u"select "_s + c.field + u" from BookInfo where Code = '"_s + code + u'\''), c.expected)
            << c.field.toStdString() << " " << c.cell.toStdString();
    }
}

TEST_F(TableImportTest, ExistingRowKeptOrOnlyMappedFieldsOverwritten)
{
    // Each round resets the table and reimports the same text. Code 001 with prefix TS matches the
    // existing TS001, and 002 becomes the new TS002.
    for (const bool overwrite : {false, true}) {
        db().exec(u"delete from BookInfo"_s);
        db().exec(
            u"insert into BookInfo (Code, Name, Writer, Publisher, Times) values ('TS001', '旧书', '甲', '社', 3)"_s);
        const TableImport::Result result = importCsv(
            "编号,书名,作者\n001,新书,\n002,字典,乙\n", u"BookInfo"_s,
            {{u"Code"_s, u"编号"_s, u"TS"_s, {}}, {u"Name"_s, u"书名"_s, {}, {}}, {u"Writer"_s, u"作者"_s, {}, {}}},
            overwrite);
        EXPECT_TRUE(result.finished());
        EXPECT_EQ(result.added, 1);
        // Without overwrite TS001 is skipped and keeps its old name. With overwrite its name is
        // replaced and Py is recomputed as xs.
        EXPECT_EQ(result.changed, overwrite ? 1 : 0);
        EXPECT_EQ(result.skipped.size(), overwrite ? 0 : 1);
        EXPECT_EQ(stored(u"select Name from BookInfo where Code = 'TS001'"_s), overwrite ? u"新书"_s : u"旧书"_s);
        EXPECT_EQ(stored(u"select Py from BookInfo where Code = 'TS001'"_s), overwrite ? u"xs"_s : QString());
        // A blank cell writes nothing; unmapped fields keep their values.
        EXPECT_EQ(stored(u"select Writer || Publisher || Times from BookInfo where Code = 'TS001'"_s), u"甲社3"_s);
        // The new row gets Py zd from its name and Times 0, since no cell supplied a value for
        // Times.
        EXPECT_EQ(stored(u"select Py || Times from BookInfo where Code = 'TS002'"_s), u"zd0"_s);
        EXPECT_EQ(db().countRows(u"select * from BookInfo"_s), 2);
    }
}

TEST_F(TableImportTest, ReadsTheRowsUnderTheHeaderRowUpToTheCount)
{
    QByteArray csv = "图书清单\n书籍编号,中文名称\n";
    for (int i = 1; i <= 50; ++i)
        csv += (i == 5 ? QByteArray() : QByteArray::number(i)) + ",书" + QByteArray::number(i) + '\n';
    // With the header on row 2 and a count of 30, rows 1 to 30 are read. The one with a blank code
    // is skipped, so 29 are added and 书31 is never reached.
    const TableImport::Result result = importCsv(csv, u"BookInfo"_s, {}, false, 2, 30);
    EXPECT_TRUE(result.finished());
    EXPECT_EQ(result.added, 29);
    ASSERT_EQ(result.skipped.size(), 1);
    // A skip is reported by its line number in the file, not by its position among the data rows.
    EXPECT_EQ(result.skipped.first().row, 7);
    EXPECT_EQ(result.skipped.first().reason, u"编号为空"_s);
    EXPECT_EQ(db().countRows(u"select * from BookInfo where Name = '书30'"_s), 1);
    EXPECT_EQ(db().countRows(u"select * from BookInfo where Name = '书31'"_s), 0);
}

TEST_F(TableImportTest, ColumnsFromTheStartColumnUpToTheCount)
{
    QString error;
    const auto file = SourceFile::open(files.write(u"cols.csv"_s, "序号,书籍编号,中文名称,作者\n1,B1,书一,张三\n"),
                                       QString(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    // Starting at column 2 and taking 2 columns keeps 书籍编号 and 中文名称, dropping 序号 and 作者 from both
    // the header and the values.
    ImportSource source(*file, 1, 0, 2, 2);
    EXPECT_EQ(source.columns(), (QStringList{u"书籍编号"_s, u"中文名称"_s}));
    QStringList values;
    ASSERT_TRUE(source.next(values));
    EXPECT_EQ(values, (QStringList{u"B1"_s, u"书一"_s}));
}

TEST_F(TableImportTest, TargetFieldsTitledAsInTheListWindow)
{
    const QList<TableImport::TargetField> fields = TableImport::targetFields(db(), u"BookInfo"_s);
    // Every importable field gets a target entry, and each is titled as the list window titles it.
    ASSERT_EQ(fields.size(), TableImport::importableFields(u"BookInfo"_s).size());
    const auto code = std::find_if(fields.begin(), fields.end(), [](const auto &f) { return f.field == u"Code"_s; });
    ASSERT_NE(code, fields.end());
    EXPECT_EQ(code->title, u"书籍编号"_s);
}

TEST(ImportTemplate, SavedBesideTheProgramAndReadBack)
{
    QTemporaryDir dir;
    // The template path joins the given folder, bmp, the table's form name and the grid name.
    const QString path = ImportTemplate::path(dir.path(), u"BookInfo"_s, u"DBGrid1"_s);
    EXPECT_EQ(path, dir.filePath(u"bmp/FrmBookData-DBGrid1"_s));
    // Loading a path that does not exist yet gives an empty mapping rather than an error.
    EXPECT_TRUE(ImportTemplate::load(path).isEmpty());
    const QList<FieldMapping> mapping{{u"Code"_s, u"书号"_s, u"TS"_s, {}}, {u"Name"_s, {}, {}, u"图书"_s}};
    QString error;
    ASSERT_TRUE(ImportTemplate::save(path, mapping, &error)) << error.toStdString();
    const QList<FieldMapping> loaded = ImportTemplate::load(path);
    ASSERT_EQ(loaded.size(), 2);
    // Every part of each mapping survives the round trip, including an empty column paired with a
    // default.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.at(i).field, mapping.at(i).field);
        EXPECT_EQ(loaded.at(i).column, mapping.at(i).column);
        EXPECT_EQ(loaded.at(i).prefix, mapping.at(i).prefix);
        EXPECT_EQ(loaded.at(i).defaultValue, mapping.at(i).defaultValue);
    }
}

TEST_F(TableImportTest, WrongKindStopsAtItsRowAndKeepsTheRowsBefore)
{
    struct Case
    {
        QByteArray header;
        QByteArray bad;
        QString expected;
    };
    // The bad row lies in the third batch, so earlier batches and its own earlier rows must stay.
    for (const Case &c : {Case{"押金", "十元", u"第1102行“押金”列的“十元”不是数字"_s},
                          Case{"登记日期", "2020-13-45", u"第1102行“登记日期”列的“2020-13-45”不是日期"_s}}) {
        db().exec(u"delete from ReaderInfo"_s);
        QByteArray csv = "读者编号,读者姓名,读者类别," + c.header + '\n';
        for (int i = 1; i <= 1200; ++i)
            csv += 'R' + QByteArray::number(i) + ",张三,学生," + (i == 1101 ? c.bad : QByteArray("12")) + '\n';
        const TableImport::Result result = importCsv(csv, u"ReaderInfo"_s, {});
        EXPECT_FALSE(result.finished());
        EXPECT_TRUE(result.error.startsWith(c.expected)) << result.error.toStdString();
        // All 1100 rows before the bad one are kept, both those from earlier batches and those in
        // the bad row's own batch.
        EXPECT_EQ(result.added, 1100);
        EXPECT_EQ(db().countRows(u"select * from ReaderInfo"_s), 1100);
        // A stored row gets Py zs, and BookQty and Times1 are 0, so the concatenation reads zs00.
        EXPECT_EQ(stored(u"select Py || BookQty || Times1 from ReaderInfo where Code = 'R1100'"_s), u"zs00"_s);
    }
}

TEST_F(TableImportTest, DbfIntoThePreCatalogueByName)
{
    // Both the field name and the column name are given in lower case yet match Name and the DBF's
    // TEST column.
    const TableImport::Result result =
        importFile(ImportFiles::fixture(u"cp936.dbf"_s), u"BookInfoPre"_s, {{u"name"_s, u"test"_s, {}, {}}});
    EXPECT_TRUE(result.finished());
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(stored(u"select Name || '/' || Py from BookInfoPre"_s), u"测试中文/cszw"_s);
}

TEST(TableImport, MappingRefusedBeforeAnythingIsRead)
{
    const QStringList columns{u"编号"_s, u"书名"_s};
    const FieldMapping code{u"Code"_s, u"编号"_s, {}, {}};
    // Each mapping is refused: an unknown table Type, fields BookInfo does not take (Color, Id), a
    // column the file lacks, Code mapped twice in different case, BookInfo without Code, and
    // BookInfoPre given only the code.
    const QList<std::pair<QString, QList<FieldMapping>>> cases{
        {u"Type"_s, {code}},
        {u"BookInfo"_s, {code, {u"Color"_s, u"书名"_s, {}, {}}}},
        {u"BookInfo"_s, {code, {u"Id"_s, u"书名"_s, {}, {}}}},
        {u"BookInfo"_s, {code, {u"Name"_s, u"题名"_s, {}, {}}}},
        {u"BookInfo"_s, {code, {u"code"_s, u"书名"_s, {}, {}}}},
        {u"BookInfo"_s, {{u"Name"_s, u"书名"_s, {}, {}}}},
        {u"BookInfoPre"_s, {code}},
    };
    for (const auto &[table, mapping] : cases)
        EXPECT_NE(TableImport::check(table, mapping, columns), QString()) << table.toStdString();
    // Code together with Name is accepted against the same columns.
    EXPECT_EQ(TableImport::check(u"BookInfo"_s, {code, {u"Name"_s, u"书名"_s, {}, {}}}, columns), QString());
}

TEST_F(TableImportTest, AReaderNeedsAReaderTypeThatExists)
{
    db().exec(u"insert into ReaderInfo (Code, Name, SortCode) values ('R9', '旧名', '教师')"_s);
    for (const bool overwrite : {false, true}) {
        // R1 is added. R2 and R3 are refused for an unknown or blank type. R9 already exists with
        // type 教师 and appears twice, once with an unknown type and once with a blank one.
        const TableImport::Result result =
            importCsv("读者编号,读者姓名,读者类别\nR1,张三,学生\nR2,李四,外星人\nR3,王五,\nR9,新名,外星人\nR9,新名,\n",
                      u"ReaderInfo"_s, {}, overwrite);
        EXPECT_TRUE(result.finished());
        QStringList skipped;
        for (const TableImport::Skipped &s : result.skipped)
            skipped << u"%1 %2"_s.arg(s.row).arg(s.reason);
        // With overwrite an existing reader keeps its type when the cell is blank.
        const QStringList expected =
            overwrite ? QStringList{u"3 读者类别“外星人”不存在"_s, u"4 读者类别为空"_s, u"5 读者类别“外星人”不存在"_s}
                      : QStringList{u"3 读者类别“外星人”不存在"_s, u"4 读者类别为空"_s, u"5 “R9”已存在，未覆盖"_s,
                                    u"6 “R9”已存在，未覆盖"_s};
        // With overwrite the second R9 row keeps its stored type 教师, so only its unknown type is
        // refused. Without overwrite both R9 rows are skipped as existing.
        EXPECT_EQ(skipped, expected);
        // The second round finds R1 from the first.
        EXPECT_EQ(result.added, overwrite ? 0 : 1);
        // In the second round R1 already exists from the first, so the changes are R1 and the
        // second R9 row.
        EXPECT_EQ(result.changed, overwrite ? 2 : 0);
        EXPECT_EQ(stored(u"select Name || SortCode from ReaderInfo where Code = 'R9'"_s),
                  overwrite ? u"新名教师"_s : u"旧名教师"_s);
        EXPECT_EQ(db().countRows(u"select * from ReaderInfo"_s), 2);
        // The summary reports a skip as 第N行： followed by its reason.
        EXPECT_TRUE(TableImport::summary(result).contains(u"第3行：读者类别“外星人”不存在"_s));
    }
}

// The wizard's 停止 is answered between batches: the batches written stay.
TEST_F(TableImportTest, StoppedBetweenBatchesKeepsWhatWasWritten)
{
    QByteArray csv = "书籍编号,中文名称\n";
    // The file holds more than two batches, so a stop after the first still leaves rows unread.
    for (int i = 1; i <= 2 * TableImport::kBatchSize + 10; ++i)
        csv += 'S' + QByteArray::number(i) + ",书\n";
    QString error;
    const auto file = SourceFile::open(files.write(u"many.csv"_s, csv), QString(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    ImportSource source(*file);
    const QList<FieldMapping> mapping = TableImport::mappingByHeaders(db(), u"BookInfo"_s, source.columns());
    ASSERT_EQ(TableImport::check(u"BookInfo"_s, mapping, source.columns()), QString());
    TableImport import(db(), u"BookInfo"_s, mapping, false);
    QList<qint64> told;
    // The callback receives the number of rows written so far after each batch, and returning
    // false stops the run.
    const TableImport::Result result = import.run(source, [&told](qint64 rows) {
        told << rows;
        return false;
    });
    // The callback was called once, so the run stopped right after the first batch.
    EXPECT_EQ(told, QList<qint64>{TableImport::kBatchSize});
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.finished());
    EXPECT_EQ(result.added, TableImport::kBatchSize);
    // The first batch stays in the table even though the run was stopped.
    EXPECT_EQ(db().countRows(u"select * from BookInfo"_s), TableImport::kBatchSize);
    EXPECT_TRUE(TableImport::summary(result).endsWith(u"导入已按要求停止，停止前写入的行已保留"_s));
}

// 本系统格式: a list exported by this program goes back in by its column titles, the values
// as the grid showed them (codes with their zeros, prices, dates, flags).
TEST_F(TableImportTest, OwnExportGoesBackByItsColumnTitles)
{
    QHash<QString, QString> titles;
    for (const TableImport::TargetField &f : TableImport::targetFields(db(), u"BookInfo"_s))
        titles.insert(f.field, f.title);
    // The second row has a null price and date and a false flag, to show that blanks and false
    // values round-trip too.
    const test::ListRows rows({{u"0012"_s, u"红楼梦"_s, 1234.5, QDate(2024, 5, 6), true, u"在馆"_s},
                               {u"0013"_s, u"西游记"_s, QVariant(), QVariant(), false, u"外借"_s}});
    // State is given the title 借阅状态, which matches no field, so that column is reported as
    // unmatched.
    const GridData grid{{{u"Code"_s, titles.value(u"Code"_s)},
                         {u"Name"_s, titles.value(u"Name"_s)},
                         {u"BookPrice"_s, titles.value(u"BookPrice"_s), 80, ValueKind::Float},
                         {u"RegDate"_s, titles.value(u"RegDate"_s), 80, ValueKind::Date},
                         {u"IsLimit"_s, titles.value(u"IsLimit"_s), 60, ValueKind::Bool},
                         {u"State"_s, u"借阅状态"_s}},
                        &rows};
    const QString path = files.path(u"图书.xlsx"_s);
    QString error;
    ASSERT_TRUE(XlsxExport::write(path, grid, &error)) << error.toStdString();

    const auto file = SourceFile::open(path, QString(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    ImportSource source(*file);
    QStringList unmatched;
    const QList<FieldMapping> mapping =
        TableImport::mappingByHeaders(db(), u"BookInfo"_s, source.columns(), &unmatched);
    EXPECT_EQ(unmatched, QStringList{u"借阅状态"_s});
    // A workbook whose first row includes the list's key title, 书籍编号, passes the own-format check.
    EXPECT_EQ(TableImport::checkOwnFormat(db(), u"BookInfo"_s, path, mapping), QString());
    const TableImport::Result result = TableImport(db(), u"BookInfo"_s, mapping, false).run(source);
    EXPECT_TRUE(result.finished()) << TableImport::summary(result).toStdString();
    EXPECT_EQ(result.added, 2);
    // A boolean is stored as 是 or 否, so true comes back as 是.
    EXPECT_EQ(stored(u"select Name || '/' || IsLimit from BookInfo where Code = '0012'"_s), u"红楼梦/是"_s);
    EXPECT_EQ(db().scalar(u"select BookPrice from BookInfo where Code = '0012'"_s).toDouble(), 1234.5);
    EXPECT_EQ(db().scalar(u"select RegDate from BookInfo where Code = '0012'"_s).toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(stored(u"select Name || '/' || IsLimit from BookInfo where Code = '0013'"_s), u"西游记/否"_s);

    // A sheet without the list's key title is not this program's export, nor is a CSV file.
    EXPECT_EQ(TableImport::checkOwnFormat(db(), u"BookInfo"_s, path, {{u"Name"_s, u"书名"_s, {}, {}}}),
              u"“图书.xlsx”不是本系统导出的格式：第一行没有“书籍编号”列。"_s);
    EXPECT_EQ(TableImport::checkOwnFormat(db(), u"BookInfo"_s, files.write(u"图书.csv"_s, "书籍编号\n1\n"), mapping),
              u"“图书.csv”不是Excel工作簿：本系统格式是本系统从列表导出的Excel工作簿。"_s);
}

} // namespace
} // namespace tarvo
