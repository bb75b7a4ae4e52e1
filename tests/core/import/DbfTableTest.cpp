/*
 * Tests the DBF reader behind SourceFile::open, on two fixture files and on small tables that
 * dbf() builds byte by byte. The tests cover column names, row counts, how C, D and L fields come
 * out as text, where the encoding comes from, and which damaged or empty tables are refused and
 * with what message. The builder writes a 32-byte header, one 32-byte descriptor per field, a
 * terminator, then fixed-width records each led by a deletion flag, and finally an end byte. A
 * record count claimed in the header that the file cannot hold is how a damaged table is made.
 */
#include "ImportFiles.h"
#include "core/import/SourceFile.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tarvo::SourceFile;
using tarvo::SourceKind;

namespace {

// One column descriptor: its name, its one-letter type and its width in bytes.
struct Field
{
    QByteArray name;
    char type;
    int width;
};

// A deleted record is written with a leading '*', and its values are padded or cut to each field's
// width.
struct Record
{
    bool deleted;
    QList<QByteArray> values;
};

// Appends value little-endian in size bytes; for example, put(bytes, 0x0102, 2) adds 0x02 and then
// 0x01.
void put(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i) & 0xFF);
}

// A dBase III table as a writer would leave it; `claimed` overrides the record count
// in the header.
QByteArray dbf(const QList<Field> &fields, const QList<Record> &records, uchar driver = 0, int claimed = -1)
{
    // Starts at 1 to count the deletion-flag byte that leads every record.
    int recordLength = 1;
    for (const Field &f : fields)
        recordLength += f.width;
    QByteArray bytes;
    bytes += "\x03\x7E\x01\x01";
    put(bytes, claimed < 0 ? records.size() : claimed, 4);
    // The header length covers the 32-byte header, 32 bytes per field and the terminator, so one
    // field gives 65.
    put(bytes, 32 + 32 * fields.size() + 1, 2);
    put(bytes, recordLength, 2);
    // These 17 zero bytes, the driver byte and 2 more zeros fill the header to 32 bytes: 4 + 4 + 2
    // + 2 + 17 + 1 + 2.
    bytes += QByteArray(17, '\0') + char(driver) + QByteArray(2, '\0');
    for (const Field &f : fields) {
        // The name is padded or cut to 11 bytes, and with the type, 4 zeros, the width and 15
        // zeros the descriptor is 32 bytes.
        bytes += f.name.leftJustified(11, '\0', true) + f.type + QByteArray(4, '\0');
        bytes += char(f.width) + QByteArray(15, '\0');
    }
    bytes += '\x0D';
    for (const Record &r : records) {
        bytes += r.deleted ? '*' : ' ';
        for (int i = 0; i < fields.size(); ++i)
            bytes += r.values.value(i).leftJustified(fields[i].width, ' ', true);
    }
    return bytes + '\x1A';
}

const QByteArray kGbkText = QByteArrayLiteral("\xB2\xE2\xCA\xD4\xD6\xD0\xCE\xC4");

} // namespace

TEST(DbfTable, ReadsRealFiles)
{
    QString error;
    // The file kind is judged before opening, and this fixture is recognised as DBF.
    ASSERT_EQ(SourceFile::kindOf(ImportFiles::fixture(u"cp936.dbf"_s)), SourceKind::Dbf);
    auto table = SourceFile::open(ImportFiles::fixture(u"cp936.dbf"_s), QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columnNames(), QStringList{u"TEST"_s});
    EXPECT_EQ(ImportFiles::readAll(*table), QList<QStringList>{{u"测试中文"_s}});

    table = SourceFile::open(ImportFiles::fixture(u"dbase_03.dbf"_s), QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columnCount(), 31);
    EXPECT_EQ(table->rowCount(), 14);
    const QStringList names = table->columnNames();
    EXPECT_EQ(names.mid(0, 4), (QStringList{u"Point_ID"_s, u"Type"_s, u"Shape"_s, u"Circular_D"_s}));
    const QList<QStringList> rows = ImportFiles::readAll(*table);
    EXPECT_EQ(table->error(), QString());
    ASSERT_EQ(rows.size(), 14);
    const QStringList &first = rows[0];
    ASSERT_EQ(first.size(), 31);
    const auto cell = [&](const QString &name) { return first[names.indexOf(name)]; };
    EXPECT_EQ(cell(u"Point_ID"_s), u"0507121"_s);
    EXPECT_EQ(cell(u"Shape"_s), u"circular"_s);
    // A blank character field reads as an empty QString.
    EXPECT_EQ(cell(u"Non_circul"_s), QString());
    // Date fields come out as yyyy-MM-dd, while a time kept in a character field stays as it was
    // written.
    EXPECT_EQ(cell(u"Date_Visit"_s), u"2005-07-12"_s);
    EXPECT_EQ(cell(u"Time"_s), u"10:56:30am"_s);
    EXPECT_EQ(cell(u"Max_PDOP"_s), u"5.2"_s);
    EXPECT_EQ(first.last(), u"401"_s);
}

TEST(DbfTable, TextEncodingFromTheFileOrItsBytes)
{
    const QList<Field> fields = {{"TITLE", 'C', 20}};
    const struct
    {
        const char *what;
        QByteArray bytes;
        QByteArray codePageFile;
    } cases[] = {
        {"GBK without a language driver", dbf(fields, {{false, {kGbkText}}}), {}},
        {"UTF-8 without a language driver", dbf(fields, {{false, {u"测试中文"_s.toUtf8()}}}), {}},
        {"GBK language driver 0x7A", dbf(fields, {{false, {kGbkText}}}, 0x7A), {}},
        {"a .cpg file saying UTF-8", dbf(fields, {{false, {u"测试中文"_s.toUtf8()}}}, 0x4D), "UTF-8\n"},
    };
    // Each case gets its own folder, so a .cpg written for one case cannot affect the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ImportFiles files;
        const QString path = files.write(u"t.dbf"_s, c.bytes);
        // The code page file shares the table's base name, t, and sits beside it.
        if (!c.codePageFile.isEmpty())
            files.write(u"t.cpg"_s, c.codePageFile);
        QString error;
        const auto table = SourceFile::open(path, QString(), &error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(ImportFiles::readAll(*table), QList<QStringList>{{u"测试中文"_s}});
    }
}

TEST(DbfTable, DeletedRecordsAndMemoFieldsAreLeftOut)
{
    ImportFiles files;
    // The NOTE memo field is dropped from the columns, and a notice names the field and the file.
    const QList<Field> fields = {{"CODE", 'C', 6}, {"NOTE", 'M', 10}, {"DAY", 'D', 8}, {"LENT", 'L', 1}};
    // Record 002 is deleted, so 2 of the 3 records are counted. 20240131 reads as 2024-01-31, T as
    // TRUE, and both a blank date and ? read as empty.
    const QString path = files.write(u"memo.dbf"_s, dbf(fields, {{false, {"001", "1", "20240131", "T"}},
                                                                 {true, {"002", "", "20240201", "F"}},
                                                                 {false, {"003", "", "", "?"}}}));
    QString error;
    const auto table = SourceFile::open(path, QString(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->columnNames(), (QStringList{u"CODE"_s, u"DAY"_s, u"LENT"_s}));
    EXPECT_EQ(table->notices(), QStringList{u"DBF文件“memo.dbf”的备注字段NOTE没有读取。"_s});
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(ImportFiles::readAll(*table),
              (QList<QStringList>{{u"001"_s, u"2024-01-31"_s, u"TRUE"_s}, {u"003"_s, u""_s, u""_s}}));
}

TEST(DbfTable, DamagedOrEmptyTablesAreRefused)
{
    const QList<Field> fields = {{"CODE", 'C', 6}};
    const struct
    {
        QByteArray bytes;
        QString message;
    } cases[] = {
        {dbf(fields, {{false, {"1"}}, {false, {"2"}}}, 0, 5),
         u"DBF文件“t.dbf”已损坏：文件头记载有5条记录，文件只有2条记录的长度。"_s},
        {dbf(fields, {}), u"DBF文件“t.dbf”中没有记录。"_s},
        {dbf(fields, {{true, {"1"}}}), u"DBF文件“t.dbf”中没有记录。"_s},
        {QByteArray(40, 'x').prepend('\0'), u"文件“t.dbf”不是有效的DBF文件，或已损坏。"_s},
    };
    for (const auto &c : cases) {
        ImportFiles files;
        QString error;
        EXPECT_FALSE(SourceFile::open(files.write(u"t.dbf"_s, c.bytes), QString(), &error));
        EXPECT_EQ(error, c.message);
    }
}
