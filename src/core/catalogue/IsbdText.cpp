/*
 * Cleans MARC values for display. stripped trims the value and drops final ISBD marks again and
 * again, and endsWithKeptPoint decides whether a final full point stays. withoutHanSpaces works on
 * code points, so a character outside the BMP counts as one, and removes blank runs that sit
 * between two Han characters.
 */
#include "IsbdText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarvo::IsbdText {

namespace {

bool endsWithKeptPoint(const QString &value)
{
    static const QStringList abbreviations{u"Inc"_s, u"Co"_s, u"Ltd"_s, u"Corp"_s, u"etc"_s, u"ed"_s, u"eds"_s,
                                           u"Jr"_s,  u"Sr"_s, u"p"_s,   u"cm"_s,   u"ill"_s, u"v"_s,  u"n.d"_s};
    // Also covers a three-point ellipsis.
    if (value.endsWith(u".."_s))
        return true;
    // The word is the text after the last blank, or all of it when there is none. Example: "Smith,
    // J." gives "J", an initial; "Wiley & Co." gives "Co", a listed abbreviation.
    const QString body = value.chopped(1);
    const QString word = body.sliced(body.lastIndexOf(u' ') + 1);
    // An initial: one capital letter, alone or after an earlier initial ("J.R.R.").
    if (word.size() >= 1 && word.back().isUpper() && (word.size() == 1 || word.at(word.size() - 2) == u'.'))
        return true;
    return abbreviations.contains(word, Qt::CaseInsensitive);
}

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

} // namespace

QString stripped(QString value, bool keepPoint)
{
    static const QString marks = u"/:;=+,"_s;
    // Marks can stack: "Title / :" loses ":" then "/" over two rounds and comes out "Title".
    for (;;) {
        value = value.trimmed();
        if (value.isEmpty())
            return value;
        const QChar last = value.back();
        if (marks.contains(last))
            value.chop(1);
        else if (last == u'.' && !keepPoint && value.size() > 1 && !endsWithKeptPoint(value))
            value.chop(1);
        else
            return value;
    }
}

QString withoutHanSpaces(const QString &value)
{
    const QList<uint> characters = value.toUcs4();
    QList<uint> kept;
    kept.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (QChar::isSpace(characters[i]) && !kept.isEmpty() && isHan(kept.back())) {
            qsizetype next = i;
            while (next < characters.size() && QChar::isSpace(characters[next]))
                ++next;
            if (next < characters.size() && isHan(characters[next])) {
                i = next - 1;
                continue;
            }
        }
        kept.append(characters[i]);
    }
    // When nothing was dropped, the original string is returned as it is.
    if (kept.size() == characters.size())
        return value;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

} // namespace tarvo::IsbdText
