#pragma once

#include <QByteArrayView>
#include <QString>

struct yaz_iconv_struct;

namespace tarvo {

// MARC-8 text (the character sets of MARC 21 records whose leader position 9 is
// blank: ASCII, ANSEL diacritics, EACC for Chinese, Japanese and Korean, switched by
// escape sequences) to Unicode, through YAZ. A sequence YAZ cannot read becomes
// U+FFFD and decoding goes on after it. Not thread-safe.
class Marc8Codec
{
public:
    Marc8Codec();
    ~Marc8Codec();
    Q_DISABLE_COPY_MOVE(Marc8Codec)

    // The bytes of one field: escape sequences hold until the end of the field, so a
    // field is decoded whole, never a subfield alone.
    QString toUnicode(QByteArrayView bytes);

private:
    yaz_iconv_struct *m_cd;
};

} // namespace tarvo
