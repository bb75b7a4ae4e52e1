#pragma once

#include <QByteArrayView>
#include <QString>

#include <iconv.h>

namespace tarvo {

// GBK text to Unicode and back through iconv (Qt 6 has no GBK codec). Bytes that are
// not GBK become U+FFFD and decoding goes on after them; characters GBK lacks become
// "?". The converters are kept open, so a codec is cheap to use for many short
// values; not thread-safe.
class GbkCodec
{
public:
    GbkCodec();
    ~GbkCodec();
    Q_DISABLE_COPY_MOVE(GbkCodec)

    QString toUnicode(QByteArrayView bytes);
    // `missing`, when given, counts the characters GBK lacks.
    QByteArray fromUnicode(QStringView text, qsizetype *missing = nullptr);

private:
    iconv_t m_cd;
    iconv_t m_encoder;
};

} // namespace tarvo
