/*
 * Reads a dBase file through shapelib as rows of text, one per record not marked deleted. load
 * first checks the header against the file's length, opens the file under a .dbf name, sets aside
 * memo fields, settles one text encoding and decodes the field names with it, then counts the live
 * records. readRow walks the records with a cursor and cellText turns each stored value into text
 * by field type. The shapelib handle and the temporary directory holding any link are kept for the
 * table's whole life.
 */
#include "DbfTable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

// Language drivers of code page 936 (simplified Chinese, GBK).
constexpr uchar kGbkDrivers[] = {0x4D, 0x7A};

// Reads an unsigned number of `size` bytes stored least significant first, e.g. the bytes 0x10
// 0x27 give 0x2710.
quint32 littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

} // namespace

DbfTable::DbfTable(const QString &path)
    : m_path(path)
{}

DbfTable::~DbfTable()
{
    // Closing in the body, before members are destroyed, keeps the linked directory in m_alias in
    // place while shapelib still has the file open.
    if (m_dbf)
        DBFClose(m_dbf);
}

std::unique_ptr<DbfTable> DbfTable::open(const QString &path, QString *error, std::optional<SourceEncoding> encoding)
{
    std::unique_ptr<DbfTable> table(new DbfTable(path));
    if (!table->load(encoding)) {
        if (error)
            *error = table->error();
        return nullptr;
    }
    return table;
}

// shapelib trusts the header's record count; a file cut short would read past its
// end, so the length is checked first.
bool DbfTable::checkLength()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"无法打开文件“%1”。"_s.arg(fileNameOf(m_path)));
    const QByteArray header = file.read(32);
    if (header.size() < 32)
        return fail(u"DBF文件“%1”已损坏：文件头不完整。"_s.arg(fileNameOf(m_path)));
    // The dBase header keeps the record count in four bytes at offset 4, and the header and record
    // lengths in two bytes each at offsets 8 and 10.
    const qint64 records = littleEndian(header, 4, 4);
    const qint64 headerLength = littleEndian(header, 8, 2);
    const qint64 recordLength = littleEndian(header, 10, 2);
    if (headerLength < 33 || recordLength == 0)
        return fail(u"文件“%1”不是有效的DBF文件，或已损坏。"_s.arg(fileNameOf(m_path)));
    // Whole records that fit after the header, e.g. 1000 bytes with a 200-byte header and 80-byte
    // records hold 10, so a header claiming 12 is refused.
    const qint64 room = qMax<qint64>(0, file.size() - headerLength) / recordLength;
    if (headerLength > file.size() || room < records)
        return fail(u"DBF文件“%1”已损坏：文件头记载有%2条记录，文件只有%3条记录的长度。"_s.arg(fileNameOf(m_path))
                        .arg(records)
                        .arg(room));
    return true;
}

// shapelib puts .dbf in place of any other extension, so a table saved as .xls or
// without an extension is opened through a link named .dbf, its .cpg beside it.
QString DbfTable::nameForShapelib()
{
    const QFileInfo info(m_path);
    if (info.suffix().compare(u"dbf"_s, Qt::CaseInsensitive) == 0)
        return m_path;
    // The directory is held in m_alias, so the links stay while shapelib reads through them.
    m_alias = std::make_unique<QTemporaryDir>();
    const QString alias = m_alias->filePath(u"table.dbf"_s);
    QFile::link(info.absoluteFilePath(), alias);
    const QString codePage = info.absoluteDir().filePath(info.completeBaseName() + u".cpg"_s);
    if (QFileInfo::exists(codePage))
        QFile::link(codePage, m_alias->filePath(u"table.cpg"_s));
    return alias;
}

std::optional<SourceEncoding> DbfTable::declaredEncoding() const
{
    // shapelib gives the .cpg file's text, else "LDID/n" for the header's driver.
    const QString codePage = QString::fromLatin1(DBFGetCodePage(m_dbf)).trimmed().toUpper();
    // A driver number not listed in kGbkDrivers gives no answer, leaving the choice to
    // detectEncoding.
    if (codePage.startsWith(u"LDID/"_s)) {
        const uint driver = codePage.mid(5).toUInt();
        if (std::find(std::begin(kGbkDrivers), std::end(kGbkDrivers), driver) != std::end(kGbkDrivers))
            return SourceEncoding::Gbk;
        return std::nullopt;
    }
    // A .cpg text is compared trimmed and upper-cased, so cp936 and CP936 match alike; any other
    // name gives no answer.
    static const QStringList gbk = {u"936"_s, u"CP936"_s, u"GBK"_s, u"GB2312"_s, u"GB18030"_s, u"ANSI 936"_s};
    static const QStringList utf8 = {u"UTF-8"_s, u"UTF8"_s, u"65001"_s};
    if (gbk.contains(codePage))
        return SourceEncoding::Gbk;
    if (utf8.contains(codePage))
        return SourceEncoding::Utf8;
    return std::nullopt;
}

SourceEncoding DbfTable::detectEncoding()
{
    Utf8Probe probe;
    const int records = DBFGetRecordCount(m_dbf);
    // Every record is fed, deleted ones included, but only the fields kept as columns; all field
    // names are fed below as well, memo fields included.
    for (int r = 0; r < records; ++r) {
        for (const int f : std::as_const(m_fields)) {
            probe.feed(QByteArrayView(DBFReadStringAttribute(m_dbf, r, f)));
            // Values are checked one by one: no character runs from one into the next.
            probe.feed(" ");
        }
    }
    for (int f = 0; f < DBFGetFieldCount(m_dbf); ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(m_dbf, f, name, nullptr, nullptr);
        probe.feed(QByteArrayView(name));
        probe.feed(" ");
    }
    return probe.isValid() ? SourceEncoding::Utf8 : SourceEncoding::Gbk;
}

bool DbfTable::load(std::optional<SourceEncoding> encoding)
{
    if (!checkLength())
        return false;
    m_dbf = DBFOpen(QFile::encodeName(nameForShapelib()).constData(), "rb");
    if (!m_dbf || DBFGetFieldCount(m_dbf) == 0)
        return fail(u"文件“%1”不是有效的DBF文件，或已损坏。"_s.arg(fileNameOf(m_path)));
    QList<QByteArray> memoNames;
    for (int f = 0; f < DBFGetFieldCount(m_dbf); ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(m_dbf, f, name, nullptr, nullptr);
        const char type = DBFGetNativeFieldType(m_dbf, f);
        // These three types are treated as memo fields and get no column, only the notice below;
        // m_fields keeps shapelib's index of each other field.
        if (type == 'M' || type == 'G' || type == 'P')
            memoNames << QByteArray(name);
        else
            m_fields << f;
    }
    if (!encoding)
        encoding = declaredEncoding();
    // The encoding is settled before any name is decoded: the given one, else the declared one,
    // else one detected from the bytes.
    m_text = std::make_unique<SourceText>(encoding ? *encoding : detectEncoding());
    for (const int f : std::as_const(m_fields)) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(m_dbf, f, name, nullptr, nullptr);
        m_names << m_text->decode(QByteArrayView(name));
    }
    if (!memoNames.isEmpty()) {
        QStringList names;
        for (const QByteArray &name : std::as_const(memoNames))
            names << m_text->decode(name);
        addNotice(u"DBF文件“%1”的备注字段%2没有读取。"_s.arg(fileNameOf(m_path), names.join(u'、')));
    }
    for (int r = 0; r < DBFGetRecordCount(m_dbf); ++r)
        m_rows += DBFIsRecordDeleted(m_dbf, r) ? 0 : 1;
    if (m_rows == 0)
        return fail(u"DBF文件“%1”中没有记录。"_s.arg(fileNameOf(m_path)));
    return true;
}

QString DbfTable::cellText(int record, int field)
{
    // Stored values are padded with spaces, hence the trim before any type check.
    const QByteArray raw = QByteArray(DBFReadStringAttribute(m_dbf, record, field)).trimmed();
    switch (DBFGetNativeFieldType(m_dbf, field)) {
    case 'D': {
        // A date is stored as eight digits, year then month then day; anything else in a date
        // field is decoded and shown as it stands.
        const QDate date = QDate::fromString(QString::fromLatin1(raw), u"yyyyMMdd"_s);
        return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : m_text->decode(raw);
    }
    case 'L':
        if (raw == "T" || raw == "t" || raw == "Y" || raw == "y")
            return u"TRUE"_s;
        if (raw == "F" || raw == "f" || raw == "N" || raw == "n")
            return u"FALSE"_s;
        // Any other mark, such as ? for a value never set, gives an empty cell.
        return QString();
    default:
        return m_text->decode(raw);
    }
}

bool DbfTable::readRow(QStringList &row)
{
    row.clear();
    const int records = DBFGetRecordCount(m_dbf);
    // m_next is the cursor; deleted records are passed over so each call returns the next live
    // record.
    while (m_next < records && DBFIsRecordDeleted(m_dbf, m_next))
        ++m_next;
    if (m_next >= records)
        return false;
    for (const int f : std::as_const(m_fields))
        row << cellText(m_next, f);
    ++m_next;
    return true;
}

} // namespace tarvo
