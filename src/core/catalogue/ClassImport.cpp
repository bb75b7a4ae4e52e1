/*
 * Reads a class list from text lines into table Type. Each line that is neither blank nor starting
 * with # is split into a number and a name, and lines that don't split are refused. The rest are
 * sorted by number length and written one by one inside a single transaction. A number already
 * stored counts as kept. Any other class goes under its nearest ancestor from ClassOffer, or under
 * the root key, through Classification::writeUnder. importFile decodes the file bytes first, as
 * UTF-8 or else GBK, splits them into lines and hands them to importLines.
 */
#include "ClassImport.h"

#include "CatalogueRules.h"
#include "ClassKeys.h"
#include "ClassOffer.h"
#include "Classification.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "core/framework/GbkCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::ClassImport {

namespace {

struct Line
{
    QString code;
    QString name;
};

} // namespace

Result importLines(Database &db, const QStringList &lines)
{
    Result result;
    // The number is the first run of characters that are not blanks, ASCII commas or full-width
    // commas; the name is the rest after any mix of those separators, trailing blanks trimmed.
    // Example: "I24，小说 " gives "I24" and "小说".
    static const QRegularExpression separator(u"^\\s*([^\\s,，]+)[\\s,，]+(.+?)\\s*$"_s);
    QList<Line> classes;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const QRegularExpressionMatch m = separator.match(line);
        if (m.hasMatch())
            classes.append({m.captured(1), m.captured(2)});
        else
            result.refused << line.trimmed();
    }
    // Shorter numbers first: a class's parent is in place before it.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const Line &a, const Line &b) { return a.code.size() < b.code.size(); });
    // A throw from any query here leaves commit() unreached and passes out of importLines.
    Transaction transaction(db);
    for (const Line &c : std::as_const(classes)) {
        // The check sees rows written earlier in this loop, so a number given twice in the file is
        // added once and then counted as kept.
        if (CatalogueRules::classExists(db, c.code)) {
            ++result.kept;
            continue;
        }
        // Because shorter numbers come first, a parent written earlier in this loop is found here:
        // with I24 and I242 in the file, I242 lands under the new I24.
        const std::optional<ClassOffer::Ancestor> parent = ClassOffer::nearestAncestor(db, c.code);
        // writeUnder gives no key once the parent's keys are used up; that class is refused with
        // its number and name while the others go on.
        if (Classification::writeUnder(db, parent ? parent->key : ClassKeys::kRootKey.toString(), c.code, c.name))
            ++result.added;
        else
            result.refused << c.code + u' ' + c.name;
    }
    transaction.commit();
    return result;
}

Result importFile(Database &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(u"无法读取文件: "_s + path);
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any decoding error makes the whole file be read again as GBK, not just the bad part.
    if (utf8.hasError())
        text = GbkCodec().toUnicode(bytes);
    // Both CRLF and LF line ends split correctly; the empty last line after a final line break is
    // skipped by importLines.
    return importLines(db, text.split(QRegularExpression(u"\\r?\\n"_s)));
}

} // namespace tarvo::ClassImport
