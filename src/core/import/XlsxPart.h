#pragma once

#include "ZipArchive.h"

#include <QXmlStreamReader>

namespace tarvo {

// One XML part of a workbook parsed as it is unzipped: the reader is fed the next
// piece whenever it runs dry, so a sheet of any size streams through.
class XlsxPart
{
public:
    XlsxPart(ZipArchive &archive, const QString &name);

    // The next token; EndDocument at the end, Invalid on a fault.
    QXmlStreamReader::TokenType next();
    // Moves to the next start of an element named `name` (any name when empty)
    // inside the element open now; false when that element ends first. The caller
    // reads the element found to its end before asking again.
    bool nextStart(QStringView name = {});
    // Moves on, at any depth, to the next start of an element named one of `names`;
    // the name found, or empty at the end of the part.
    QString findStart(const QStringList &names);
    // The text of the element just started, up to its end.
    QString elementText();
    // The text of a string item just started (<si> or <is>): its text runs <t>,
    // without the phonetic guides <rPh> East Asian workbooks add.
    QString stringItemText();

    const QXmlStreamReader &xml() const { return m_xml; }
    QStringView attribute(const QString &name) const { return m_xml.attributes().value(name); }
    // True when the part is missing, cannot be unzipped or is not well-formed XML;
    // the archive's fault() tells an encrypted part from a damaged one.
    bool failed() const;

private:
    QString collectText(bool runs);

    ZipArchive &m_archive;
    QXmlStreamReader m_xml;
    bool m_open = false;
};

} // namespace tarvo
