#include "Marc8Codec.h"

#include <yaz/yaz-iconv.h>

#include <algorithm>

namespace tarvo {

Marc8Codec::Marc8Codec()
    : m_cd(yaz_iconv_open("UTF-8", "MARC8"))
{}

Marc8Codec::~Marc8Codec()
{
    if (m_cd)
        yaz_iconv_close(m_cd);
}

QString Marc8Codec::toUnicode(QByteArrayView bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80 && b != 0x1B; });
    if (ascii || !m_cd)
        return ascii ? QString::fromLatin1(bytes) : QString(bytes.size(), QChar::ReplacementCharacter);
    // A MARC-8 character is one to three bytes and never more than four in UTF-8; the
    // room for the diacritics YAZ holds back until their base letter comes is ample.
    QByteArray utf8(bytes.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *out = utf8.data();
    size_t outLeft = size_t(utf8.size());
    yaz_iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (yaz_iconv(m_cd, &in, &inLeft, &out, &outLeft) != size_t(-1) || outLeft < 3)
            break;
        // An invalid or cut-off sequence: replace its first byte and go on after it.
        static constexpr char kReplacement[] = "\xEF\xBF\xBD";
        out = std::copy_n(kReplacement, 3, out);
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    // Diacritics still held back are written out.
    yaz_iconv(m_cd, nullptr, nullptr, &out, &outLeft);
    utf8.truncate(utf8.size() - qsizetype(outLeft));
    return QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
}

} // namespace tarvo
