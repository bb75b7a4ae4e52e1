/*
 * Shortens text to a length in code points and lists the first lines under a heading, for the
 * summary an import shows the operator.
 */
#include "ImportReport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {
constexpr qsizetype kListedLines = 20;
}

bool cutToSize(QString &text, int size)
{
    // A QString's size counts UTF-16 units, never fewer than its code points, so text within the
    // limit in units is within it in code points too.
    if (text.size() <= size)
        return false;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= size)
        return false;
    text = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), size);
    return true;
}

void appendListed(QString &text, const QString &heading, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    text += u'\n' + heading;
    for (const QString &line : lines.first(std::min(lines.size(), kListedLines)))
        text += u'\n' + line;
    if (lines.size() > kListedLines)
        text += u"\n……"_s;
}

} // namespace tarvo
