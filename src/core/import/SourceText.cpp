#include "SourceText.h"

namespace tarvo {

void Utf8Probe::feed(QByteArrayView bytes)
{
    if (m_failed)
        return;
    // The decoder keeps a sequence cut between two pieces until the next one.
    const QString decoded = m_decoder.decode(bytes);
    m_failed = m_decoder.hasError();
    m_tail.append(bytes.last(qMin<qsizetype>(3, bytes.size())));
    m_tail = m_tail.right(3);
}

bool Utf8Probe::isValid() const
{
    if (m_failed)
        return false;
    // A sequence the last piece left open is a fault too: find the last lead byte
    // and see whether all its continuation bytes came.
    for (qsizetype back = 1; back <= m_tail.size(); ++back) {
        const uchar b = uchar(m_tail[m_tail.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return back >= length;
    }
    return true;
}

QString SourceText::decode(QByteArrayView bytes)
{
    return m_encoding == SourceEncoding::Utf8 ? QString::fromUtf8(bytes) : m_gbk.toUnicode(bytes);
}

} // namespace tarvo
