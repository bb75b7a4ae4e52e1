/*
 * Keeps table Type and the class window's ClassTree in step. load fills the root's two levels and
 * hangs orphan rows under the root; loadBelow fetches one more level when a node opens, and place
 * attaches fetched rows to the nodes of their parent keys. Each write runs in its own transaction,
 * and the tree changes only after the commit, so a failed save leaves the tree as it was. New keys
 * come from ClassKeys::nextChildKey, and deleting removes every row whose key begins with the
 * class's key.
 */
#include "Classification.h"

#include "ClassKeys.h"
#include "core/app/Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "core/framework/SqlCondition.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Keys bound in one statement when a node's children load theirs.
constexpr qsizetype kKeysPerQuery = 500;

// parent and row are left unset here; ClassTree::append sets them when the node is placed.
std::unique_ptr<ClassNode> nodeOf(const ResultSet &rs)
{
    auto node = std::make_unique<ClassNode>();
    node->key = rs.text(u"sKey");
    node->code = rs.text(u"SortCode");
    node->name = rs.text(u"SortName");
    return node;
}

Classification::Row rowOf(const ResultSet &rs)
{
    return {rs.text(u"sKey"), rs.text(u"ParentKey"), rs.text(u"SortCode"), rs.text(u"SortName")};
}

} // namespace

void Classification::load()
{
    m_tree.clear();
    const QString root = ClassKeys::kRootKey.toString();
    // Both levels come in one query. In sKey order a class sorts before the classes whose keys
    // begin with its key, so each first-level node is already placed when place reaches its
    // children.
    place(m_db.query(u"select * from Type where ParentKey = ? or ParentKey in"
                     " (select sKey from Type where ParentKey = ?) order by sKey"_s,
                     {root, root}));
    // Rows with a key whose parent is neither the root nor any stored key, null parents included;
    // they are appended after the two levels and flagged orphan.
    ResultSet orphans =
        m_db.query(u"select * from Type t where t.sKey <> '' and (t.ParentKey is null or t.ParentKey <> ?)"
                   " and not exists (select 1 from Type p where p.sKey = t.ParentKey) order by t.sKey"_s,
                   {root});
    std::vector<std::unique_ptr<ClassNode>> kept;
    for (; !orphans.eof(); orphans.next()) {
        kept.push_back(nodeOf(orphans));
        kept.back()->orphan = true;
    }
    m_tree.append(m_tree.root(), std::move(kept));
}

void Classification::loadBelow(ClassNode *node)
{
    QStringList keys;
    for (const auto &child : node->children) {
        // Children that already have children are skipped, so opening a node again does not load
        // the same level twice.
        if (child->children.empty())
            keys << child->key;
    }
    // Example: 1,234 keys take three queries, of 500, 500 and 234 keys.
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerQuery) {
        const QStringList some = keys.mid(from, kKeysPerQuery);
        const QStringList marks(some.size(), u"?"_s);
        QVariantList params;
        for (const QString &key : some)
            params << key;
        // Ordered by ParentKey so that place meets each parent's rows together and appends them in
        // one call.
        place(m_db.query(u"select * from Type where ParentKey in ("_s + marks.join(u", "_s) +
                             u") order by ParentKey, sKey"_s,
                         params));
    }
}

void Classification::place(ResultSet rows)
{
    ClassNode *parent = nullptr;
    QString parentKey;
    std::vector<std::unique_ptr<ClassNode>> batch;
    // Each group goes to its parent in one append, so the listener sees one row range; a group
    // with no parent found is dropped.
    const auto flush = [&] {
        if (parent)
            m_tree.append(parent, std::move(batch));
        batch.clear();
    };
    for (; !rows.eof(); rows.next()) {
        // A class without a key could not be found, changed or deleted again.
        if (rows.text(u"sKey").isEmpty())
            continue;
        const QString key = rows.text(u"ParentKey");
        // A change of ParentKey starts a new group; the lookup also repeats while the batch is
        // empty, as after a parent that was not found.
        if (batch.empty() || key != parentKey) {
            flush();
            parentKey = key;
            parent = m_tree.findNode(key);
        }
        // Without its parent in the tree, the row is one of those load() keeps under the root.
        if (parent)
            batch.push_back(nodeOf(rows));
    }
    flush();
}

QList<Classification::Row> Classification::subclasses(const QString &key)
{
    QList<Row> rows;
    for (ResultSet rs = m_db.query(u"select * from Type where ParentKey = ? order by sKey"_s, {key}); !rs.eof();
         rs.next())
        rows << rowOf(rs);
    return rows;
}

std::optional<Classification::Row> Classification::read(const QString &key)
{
    // The limit comes from the database's dialect, so the statement fits the engine in use.
    const ResultSet rs = m_db.query(u"select * from Type where sKey = ?"_s + m_db.dialect().limitClause(1), {key});
    if (rs.isEmpty())
        return std::nullopt;
    return rowOf(rs);
}

bool Classification::checkParent(const ClassNode *parent)
{
    if (parent)
        return true;
    m_prompt.info(u"请选择左边父类别名称!"_s);
    return false;
}

std::optional<QString> Classification::insertUnder(Database &db, Prompt &prompt, const QString &parentKey,
                                                   const QString &code, const QString &name)
{
    std::optional<QString> key;
    // A DbError from the insert or the commit reports the failure and returns nothing; key stays
    // unset then.
    try {
        Transaction transaction(db);
        key = writeUnder(db, parentKey, code, name);
        // No key means the parent has no key left; the transaction goes uncommitted.
        if (key)
            transaction.commit();
    } catch (const DbError &) {
        prompt.info(u"保存失败！"_s);
        return std::nullopt;
    }
    // Said after the rollback, so that no other desk waits on the message.
    if (!key)
        prompt.info(u"该分类已用完,请重建分类!"_s);
    return key;
}

std::optional<QString> Classification::writeUnder(Database &db, const QString &parentKey, const QString &code,
                                                  const QString &name)
{
    // The greatest child key so far is what nextChildKey steps from to give the next one.
    const QVariant greatest = db.scalar(u"select max(sKey) from Type where ParentKey = ?"_s, {parentKey});
    const std::optional<QString> key = ClassKeys::nextChildKey(parentKey, greatest.toString());
    if (key)
        db.exec(u"insert into Type (sKey, SortCode, SortName, ParentKey) values (?, ?, ?, ?)"_s,
                {*key, code.trimmed(), name.trimmed(), parentKey});
    return key;
}

ClassNode *Classification::addClass(ClassNode *parent, const QString &code, const QString &name)
{
    if (!parent || code.trimmed().isEmpty())
        return nullptr;
    const std::optional<QString> key = insertUnder(m_db, m_prompt, parent->key, code, name);
    if (!key)
        return nullptr;
    auto node = std::make_unique<ClassNode>();
    node->key = *key;
    node->code = code.trimmed();
    node->name = name.trimmed();
    ClassNode *added = node.get();
    std::vector<std::unique_ptr<ClassNode>> one;
    one.push_back(std::move(node));
    // The node enters the tree only after insertUnder has committed the row.
    m_tree.append(parent, std::move(one));
    return added;
}

bool Classification::update(const QString &key, const std::optional<QString> &code, const std::optional<QString> &name)
{
    // Only the fields given are set; changeClass passes both and setField one, so the SET list is
    // never empty from them.
    QStringList assignments;
    QVariantList params;
    if (code) {
        assignments << u"SortCode = ?"_s;
        params << *code;
    }
    if (name) {
        assignments << u"SortName = ?"_s;
        params << *name;
    }
    params << key;
    try {
        Transaction transaction(m_db);
        // A class another desk deleted meanwhile is a failed save, not a silent one.
        if (m_db.exec(u"update Type set "_s + assignments.join(u", "_s) + u" where sKey = ?"_s, params) == 0)
            throw DbError(u"no class "_s + key);
        transaction.commit();
    } catch (const DbError &) {
        m_prompt.info(u"保存失败！"_s);
        return false;
    }
    // A class not loaded into the tree, or the root, is written but not shown.
    if (ClassNode *node = m_tree.findNode(key); node && node != m_tree.root())
        m_tree.rename(node, code.value_or(node->code), name.value_or(node->name));
    return true;
}

bool Classification::changeClass(ClassNode *node, const QString &code, const QString &name)
{
    if (!node || node == m_tree.root())
        return false;
    return update(node->key, code.trimmed(), name.trimmed());
}

bool Classification::setField(const QString &key, const QString &field, const QString &value)
{
    // The field name is matched without regard to case; any other field writes nothing, says
    // nothing and returns false.
    if (field.compare(u"SortCode"_s, Qt::CaseInsensitive) == 0)
        return update(key, value.trimmed(), std::nullopt);
    if (field.compare(u"SortName"_s, Qt::CaseInsensitive) == 0)
        return update(key, std::nullopt, value.trimmed());
    return false;
}

bool Classification::deleteClass(ClassNode *node)
{
    if (!node || node == m_tree.root() || node->key.isEmpty())
        return false;
    // Only Cancel, which is also the default, stops the delete.
    if (m_prompt.question(u"请不要随意删除,否则会影响正常运行,是否确定删除此类及其所有子类？"_s, u"提示！"_s,
                          Prompt::Button::Ok | Prompt::Button::Cancel,
                          Prompt::Button::Cancel) == Prompt::Button::Cancel)
        return false;
    // Every class below this one has a key beginning with its key, so the prefix condition takes
    // the whole subtree.
    const SqlCondition subtree = SqlCondition().beginsWith(u"sKey"_s, node->key);
    try {
        Transaction transaction(m_db);
        m_db.exec(u"delete from Type"_s + subtree.whereClause(), subtree.params());
        transaction.commit();
    } catch (const DbError &) {
        m_prompt.info(u"删除出错！"_s);
        return false;
    }
    // The node is destroyed here; the caller's pointer is dead after a true return.
    m_tree.remove(node);
    return true;
}

} // namespace tarvo
