#pragma once

#include <QString>
#include <optional>

namespace tarvo {

class Database;
class Prompt;

// A class number the classification lacks (I242.4, when the delivered tree stops at
// I24) can be added where it belongs: under the class whose number is the longest
// beginning of it.
namespace ClassOffer {

struct Ancestor
{
    QString key;
    QString code;
};
// The class whose number is the longest proper beginning of the code; none when no
// class begins it.
std::optional<Ancestor> nearestAncestor(Database &db, const QString &code);

// Asks "无此分类号！是否将X加入Y之下？"; on Yes the class is added there, named by its
// number until the librarian names it, and the answer is true. False without asking
// when no class begins the number.
bool offer(Database &db, Prompt &prompt, const QString &code);

} // namespace ClassOffer

} // namespace tarvo
