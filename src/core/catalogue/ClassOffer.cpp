/*
 * Finds where a missing class number belongs and offers to add it there. nearestAncestor binds
 * every proper beginning of the trimmed number into one query on table Type and keeps the longest
 * one found. offer asks the librarian and, on Yes, writes the class through
 * Classification::insertUnder with its number as its name.
 */
#include "ClassOffer.h"

#include "Classification.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"

using namespace Qt::StringLiterals;

namespace tarvo::ClassOffer {

std::optional<Ancestor> nearestAncestor(Database &db, const QString &typed)
{
    const QString code = typed.trimmed();
    QStringList beginnings;
    QVariantList params;
    // Example: "I242.4" binds "I242.", "I242", "I24", "I2" and "I", never the whole code; a code
    // of one character or none binds nothing and gets no ancestor.
    for (qsizetype length = code.size() - 1; length > 0; --length) {
        beginnings << u"?"_s;
        params << code.left(length);
    }
    if (beginnings.isEmpty())
        return std::nullopt;
    const ResultSet rows =
        db.query(u"select sKey, SortCode from Type where SortCode in ("_s + beginnings.join(u", "_s) + u')', params);
    std::optional<Ancestor> nearest;
    // Rows that share a SortCode are decided by the smaller sKey, so the answer does not depend on
    // the order the rows come in.
    for (qsizetype r = 0; r < rows.count(); ++r) {
        const QString found = rows.at(r, 1).toString();
        if (!nearest || found.size() > nearest->code.size() ||
            (found.size() == nearest->code.size() && rows.at(r, 0).toString() < nearest->key))
            nearest = Ancestor{rows.at(r, 0).toString(), found};
    }
    return nearest;
}

bool offer(Database &db, Prompt &prompt, const QString &typed)
{
    const QString code = typed.trimmed();
    const std::optional<Ancestor> ancestor = nearestAncestor(db, code);
    if (!ancestor)
        return false;
    if (prompt.question(u"无此分类号！是否将%1加入%2之下？"_s.arg(code, ancestor->code), u"询问"_s,
                        Prompt::Button::Yes | Prompt::Button::No, Prompt::Button::Yes) != Prompt::Button::Yes)
        return false;
    // True only when a key came back; when none did, insertUnder has already told the librarian
    // why.
    return Classification::insertUnder(db, prompt, ancestor->key, code, code).has_value();
}

} // namespace tarvo::ClassOffer
