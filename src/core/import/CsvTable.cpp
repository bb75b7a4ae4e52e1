/*
 * Reads a delimited text file as rows, splitting records into byte fields and decoding them only
 * when readRow hands a row out. open has scan pass over the whole file once: it picks the
 * separator from the first line, counts rows and columns, catches an unclosed quote and feeds
 * every chunk to a Utf8Probe to choose the encoding. rewind then returns to the first record so
 * readRow reads the same records again. nextByte is the one reader of the file, buffering 64 KiB
 * at a time; a read error it meets is kept through fail.
 */
#include "CsvTable.h"

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kChunk = 64 * 1024;
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

CsvTable::CsvTable(const QString &path)
    : m_path(path)
    , m_file(path)
{}

std::unique_ptr<CsvTable> CsvTable::open(const QString &path, QString *error, std::optional<SourceEncoding> encoding)
{
    std::unique_ptr<CsvTable> table(new CsvTable(path));
    if (!table->scan(encoding)) {
        if (error)
            *error = table->error();
        return nullptr;
    }
    return table;
}

bool CsvTable::scan(std::optional<SourceEncoding> encoding)
{
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(u"无法打开文件“%1”。"_s.arg(fileNameOf(m_path)));
    m_separator = detectSeparator();
    if (!rewind())
        return false;
    Utf8Probe probe;
    // The probe lives only for this pass; it is cleared before scan returns so later reads feed
    // nothing to an object that no longer exists.
    m_probe = &probe;
    QList<QByteArray> fields;
    qsizetype lastFilled = 0;
    while (nextRecord(fields)) {
        ++m_rows;
        // Blank lines count as rows and the widest record sets the column count; lastFilled only
        // tells whether any record had fields at all.
        m_columns = qMax(m_columns, int(fields.size()));
        if (!fields.isEmpty())
            lastFilled = m_rows;
    }
    m_probe = nullptr;
    if (!error().isEmpty())
        return false;
    if (lastFilled == 0)
        return fail(u"文件“%1”中没有数据。"_s.arg(fileNameOf(m_path)));
    if (!encoding)
        encoding = m_hasBom || probe.isValid() ? SourceEncoding::Utf8 : SourceEncoding::Gbk;
    m_text = std::make_unique<SourceText>(*encoding);
    // Starts again at the first record, the byte-order mark skipped, for readRow.
    return rewind();
}

bool CsvTable::rewind()
{
    if (!m_file.seek(0))
        return fail(u"读取文件“%1”时出错。"_s.arg(fileNameOf(m_path)));
    m_buffer.clear();
    m_pos = 0;
    m_line = 1;
    // The byte-order mark is not part of the first field.
    m_hasBom = m_file.peek(kUtf8Bom.size()) == kUtf8Bom;
    if (m_hasBom)
        m_file.skip(kUtf8Bom.size());
    return true;
}

std::optional<char> CsvTable::nextByte()
{
    if (m_pos == m_buffer.size()) {
        m_buffer = m_file.read(kChunk);
        m_pos = 0;
        if (m_buffer.isEmpty()) {
            if (m_file.error() != QFileDevice::NoError)
                fail(u"读取文件“%1”时出错：%2"_s.arg(fileNameOf(m_path), m_file.errorString()));
            return std::nullopt;
        }
        if (m_probe)
            m_probe->feed(m_buffer);
    }
    return m_buffer[m_pos++];
}

std::optional<char> CsvTable::peekByte()
{
    const std::optional<char> b = nextByte();
    // Only a byte actually read is stepped back; after a refill the new chunk is already in the
    // buffer, so m_pos stays valid.
    if (b)
        --m_pos;
    return b;
}

void CsvTable::endLine(char lineEnd)
{
    // \r\n and a lone \r end a line as \n does.
    if (lineEnd == '\r' && peekByte() == '\n')
        ++m_pos;
    ++m_line;
}

char CsvTable::detectSeparator()
{
    bool quoted = false;
    qsizetype commas = 0;
    qsizetype tabs = 0;
    // Counts separators on the first line only, with quotes toggling whether they count; a tie
    // such as one tab and one comma picks the comma. This runs before rewind, so a byte-order mark
    // is read too, but it holds neither separator.
    while (const std::optional<char> b = nextByte()) {
        if (*b == '"')
            quoted = !quoted;
        else if (!quoted && (*b == '\n' || *b == '\r'))
            break;
        else if (!quoted && *b == ',')
            ++commas;
        else if (!quoted && *b == '\t')
            ++tabs;
    }
    return tabs > commas ? '\t' : ',';
}

// Separators, quotes and line ends are ASCII bytes, which neither a UTF-8 sequence
// nor a GBK character contains, so records are split as bytes and each field is
// decoded afterwards.
bool CsvTable::nextRecord(QList<QByteArray> &fields)
{
    fields.clear();
    std::optional<char> b = nextByte();
    if (!b)
        return false;
    if (*b == '\n' || *b == '\r') {
        // A blank line is a blank row.
        endLine(*b);
        return true;
    }
    const qsizetype startLine = m_line;
    QByteArray field;
    bool quoted = false;
    bool atFieldStart = true;
    while (b) {
        const char c = *b;
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote; any other quote closes quoting,
            // and the byte after it is handled again outside the quotes.
            if (c == '"') {
                const std::optional<char> next = nextByte();
                if (next && *next == '"') {
                    field += '"';
                } else {
                    quoted = false;
                    b = next;
                    continue;
                }
            } else {
                if (c == '\n')
                    ++m_line;
                field += c;
            }
        } else if (c == '"' && atFieldStart) {
            quoted = true;
        } else if (c == m_separator) {
            fields << field;
            field.clear();
            atFieldStart = true;
            b = nextByte();
            continue;
        } else if (c == '\n' || c == '\r') {
            endLine(c);
            break;
        } else {
            field += c;
        }
        atFieldStart = false;
        b = nextByte();
    }
    if (quoted)
        return fail(u"文件“%1”第%2行的引号没有结束，文件可能不完整。"_s.arg(fileNameOf(m_path)).arg(startLine));
    // A read fault leaves the loop just as the end of the file does; it is told apart here by the
    // error nextByte set.
    if (!error().isEmpty())
        return false;
    // The last field has no separator after it, so it is added here; a record thus always has one
    // field more than its separators.
    fields << field;
    return true;
}

bool CsvTable::readRow(QStringList &row)
{
    row.clear();
    QList<QByteArray> fields;
    if (!nextRecord(fields))
        return false;
    row.reserve(fields.size());
    for (const QByteArray &field : std::as_const(fields))
        row << m_text->decode(field);
    return true;
}

} // namespace tarvo
