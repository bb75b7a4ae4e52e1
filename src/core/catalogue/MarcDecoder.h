#pragma once

#include "Marc8Codec.h"
#include "MarcFormat.h"
#include "core/framework/GbkCodec.h"

#include <QByteArrayView>
#include <QString>

namespace tarvo {

class MarcRecord;

// The character encoding of a MARC file's text: GBK, UTF-8, MARC-8, or found record
// by record.
enum class MarcEncoding { Auto, Gbk, Utf8, Marc8 };

// Turns the fields of a record into text. Left to itself it reads a record as UTF-8
// when the record says so and its bytes agree, or when its bytes are UTF-8 and could
// not be ordinary GBK text; a MARC 21 record that does not say UTF-8 is MARC-8 unless
// its bytes are plainly GBK; anything else is GBK.
class MarcDecoder
{
public:
    explicit MarcDecoder(MarcEncoding encoding = MarcEncoding::Auto)
        : m_encoding(encoding)
    {}

    // Chooses the encoding of the record whose fields are decoded next.
    void setRecord(const MarcRecord &record, MarcFormat format);
    MarcEncoding recordEncoding() const { return m_recordEncoding; }

    // The bytes of a whole field as text, its delimiters and control characters kept.
    QString decode(QByteArrayView field);

    // The encoding the bytes of a record show; `declaredUtf8`: the record says UTF-8;
    // `marc8`: it is a MARC 21 record that does not, so its text may be MARC-8.
    static MarcEncoding detect(QByteArrayView bytes, bool declaredUtf8, bool marc8 = false);
    // MARC 21 leader position 9 "a", or UNIMARC/CNMARC field 100 $a positions 26-27 "50"
    // (character set ISO 10646).
    static bool declaresUtf8(const MarcRecord &record);

private:
    MarcEncoding m_encoding;
    MarcEncoding m_recordEncoding = MarcEncoding::Gbk;
    GbkCodec m_gbk;
    Marc8Codec m_marc8;
};

} // namespace tarvo
