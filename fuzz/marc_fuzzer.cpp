// A MARC file's bytes along the path of the pre-catalogue import: split into records,
// each record taken apart, its format and encoding chosen, its fields decoded (MARC-8
// through YAZ), read into the book's fields and its price read. Every encoding the
// import offers is tried on each record.

#include "FuzzCheck.h"
#include "core/catalogue/MarcBook.h"
#include "core/catalogue/MarcDecoder.h"
#include "core/catalogue/MarcReader.h"
#include "core/catalogue/MarcRecord.h"
#include "core/framework/GbkCodec.h"

#include <cmath>
#include <cstdint>

using namespace tarvo;

namespace {

// An empty view counts as inside anything, whatever its pointer. Any other view must start at or
// after the first byte of whole and end at or before its end, so a piece passes only if it points
// into those same bytes and not into a copy.
bool within(QByteArrayView part, QByteArrayView whole)
{
    return part.isEmpty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// Bytes of 0x20 and below count as padding, except the field terminator and the subfield
// delimiter, which a piece may begin or end with.
bool isPadding(char c)
{
    return uchar(c) <= 0x20 && c != MarcRecord::kFieldTerminator && c != MarcRecord::kSubfieldDelimiter;
}

// A piece handed out by the reader is not empty, lies inside the file, has no 0x1D byte or line
// break left in it, and has no padding at either end.
void checkRecordPiece(QByteArrayView record, QByteArrayView file)
{
    FUZZ_CHECK(!record.isEmpty());
    FUZZ_CHECK(within(record, file));
    FUZZ_CHECK(!record.contains('\x1D') && !record.contains('\n') && !record.contains('\r'));
    FUZZ_CHECK(!isPadding(record.front()) && !isPadding(record.back()));
}

// The leader is 24 bytes. Each tag is 3 bytes inside the record's bytes, and each field's data
// lies inside the record's data. Subfields a, d and f, once cut out, stay inside their field and
// never carry a delimiter or terminator.
void checkFields(const MarcRecord &record, QByteArrayView bytes)
{
    FUZZ_CHECK(record.leader().size() == 24);
    FUZZ_CHECK(within(record.data(), bytes));
    for (const MarcRecord::Field &field : record.fields()) {
        FUZZ_CHECK(field.tag.size() == 3 && within(field.tag, bytes));
        FUZZ_CHECK(within(field.data, record.data()));
        for (const char code : {'a', 'd', 'f'}) {
            const QByteArrayView value = MarcRecord::subfield(field.data, code);
            FUZZ_CHECK(within(value, field.data));
            FUZZ_CHECK(!value.contains(MarcRecord::kSubfieldDelimiter) &&
                       !value.contains(MarcRecord::kFieldTerminator));
        }
    }
}

// Whichever decoder read the record, every text comes back trimmed and free of control characters.
// A price, when one is read, is finite and 0 or more.
void checkBook(const MarcBook &book)
{
    for (const QString &text : book.texts()) {
        FUZZ_CHECK(text == text.trimmed());
        for (const QChar c : text)
            FUZZ_CHECK(c.category() != QChar::Other_Control);
    }
    if (const std::optional<double> price = book.bookPrice())
        FUZZ_CHECK(std::isfinite(*price) && *price >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file(data, qsizetype(size));
    MarcDecoder decoders[] = {MarcDecoder(MarcEncoding::Auto), MarcDecoder(MarcEncoding::Gbk),
                              MarcDecoder(MarcEncoding::Utf8), MarcDecoder(MarcEncoding::Marc8)};
    GbkCodec gbk;
    MarcReader reader(file);
    QByteArrayView bytes;
    qint64 records = 0;
    qsizetype position = 0;
    while (reader.next(bytes)) {
        // Record numbers count up by one from 1. The position moves strictly forward and never
        // passes the end of the file.
        FUZZ_CHECK(reader.recordNumber() == ++records);
        FUZZ_CHECK(reader.position() > position && reader.position() <= file.size());
        position = reader.position();
        checkRecordPiece(bytes, file);
        // A bad byte becomes one replacement character, a good pair one character.
        FUZZ_CHECK(gbk.toUnicode(bytes).size() <= bytes.size());

        QString reason;
        const std::optional<MarcRecord> record = MarcRecord::parse(bytes, reason);
        // A parse gives either a record and no reason, or a reason and no record.
        FUZZ_CHECK(record.has_value() == reason.isEmpty());
        if (!record)
            continue;
        checkFields(*record, bytes);
        for (MarcDecoder &decoder : decoders)
            checkBook(MarcBook::read(*record, decoder));
    }
    return 0;
}
