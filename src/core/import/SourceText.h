#pragma once

#include "core/framework/GbkCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace tarvo {

enum class SourceEncoding { Utf8, Gbk };

// Watches bytes go by, in pieces of any size, and tells whether all of them
// together are valid UTF-8: files that are not are taken for GBK, the code page of
// Chinese Windows, since GBK text is seldom valid UTF-8.
class Utf8Probe
{
public:
    void feed(QByteArrayView bytes);
    bool isValid() const;

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    bool m_failed = false;
    QByteArray m_tail;
};

// Decodes the text of a file's cells in the file's encoding.
class SourceText
{
public:
    explicit SourceText(SourceEncoding encoding)
        : m_encoding(encoding)
    {}
    QString decode(QByteArrayView bytes);

private:
    SourceEncoding m_encoding;
    GbkCodec m_gbk;
};

} // namespace tarvo
