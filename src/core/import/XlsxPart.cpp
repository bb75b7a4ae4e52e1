/*
 * Streams one zipped XML part into a QXmlStreamReader. next() returns tokens, and whenever the
 * reader stops for lack of data, it feeds in the archive's next piece and tries again.
 * nextStart(), findStart() and the text collectors all move through the part by calling next(), so
 * they share the reader's position and must be used in document order. failed() reports a fault
 * from any of three sources: opening the part, the archive, or the XML itself.
 */
#include "XlsxPart.h"

namespace tarvo {

XlsxPart::XlsxPart(ZipArchive &archive, const QString &name)
    : m_archive(archive)
    , m_open(archive.openPart(name) == ZipArchive::Fault::None)
{}

bool XlsxPart::failed() const
{
    return !m_open || m_archive.fault() != ZipArchive::Fault::None || m_xml.hasError();
}

QXmlStreamReader::TokenType XlsxPart::next()
{
    if (!m_open)
        return QXmlStreamReader::Invalid;
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::EndDocument) {
            // The checksum is checked only once the part is read to its very end.
            while (!m_archive.readPiece().isEmpty()) {
            }
        }
        // Only a premature end means more data is needed. Any other token, or a real XML error,
        // goes straight back to the caller.
        if (token != QXmlStreamReader::Invalid || m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return token;
        const QByteArray piece = m_archive.readPiece();
        // Running out of pieces while the reader still wants data means the part is truncated. The
        // reader keeps its premature-end error, so failed() reports it.
        if (piece.isEmpty())
            return QXmlStreamReader::Invalid;
        m_xml.addData(piece);
    }
}

bool XlsxPart::nextStart(QStringView name)
{
    // depth counts the elements skipped below the current one. An end tag at depth 0 closes the
    // element that was open when the call began.
    int depth = 0;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            if (name.isEmpty() || m_xml.name() == name)
                return true;
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return false;
            break;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

QString XlsxPart::findStart(const QStringList &names)
{
    for (;;) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement && names.contains(m_xml.name()))
            return m_xml.name().toString();
        // With an empty name list nothing matches, so the call reads the part to its end.
        if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
            return QString();
    }
}

QString XlsxPart::elementText()
{
    return collectText(false);
}

QString XlsxPart::stringItemText()
{
    return collectText(true);
}

QString XlsxPart::collectText(bool runs)
{
    using namespace Qt::StringLiterals;
    QString text;
    // depth counts the elements opened inside the started one. The end tag seen at depth 0 is the
    // started element's own end.
    int depth = 0;
    // Inside a text run <t>, and inside a phonetic guide <rPh> whose runs are not
    // part of the cell's text.
    int textDepth = -1;
    int phoneticDepth = -1;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (m_xml.name() == u"rPh"_s && phoneticDepth < 0)
                phoneticDepth = depth;
            else if (m_xml.name() == u"t"_s && phoneticDepth < 0)
                textDepth = depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return text;
            if (depth == phoneticDepth)
                phoneticDepth = -1;
            if (depth == textDepth)
                textDepth = -1;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // For elementText only character data directly inside the element counts. For string
            // items, any text inside a <t> counts, except a <t> that sits within a phonetic guide.
            if (runs ? textDepth >= 0 : depth == 0)
                text += m_xml.text();
            break;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            // Broken or truncated input returns whatever text was gathered so far; the caller
            // learns of the fault through failed().
            return text;
        default:
            break;
        }
    }
}

} // namespace tarvo
