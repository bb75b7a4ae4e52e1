/*
 * Reads and writes notice templates as JSON. fromJson reads the shared list-template part through
 * ListTemplate::read and the header and footer line lists through lines, all with one TemplateJson
 * that keeps the first fault, and checks that fault only once everything is read. toJson writes
 * the same keys back, and loadOrDelivered falls back to the copy in the program's resources.
 */
#include "NoticeTemplate.h"

#include "TemplateJson.h"
#include "core/app/ProgramFolder.h"
#include "core/catalogue/Collection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tarvo::report {

namespace {

// A missing or null key gives an empty list; a value of the wrong shape records a fault, and
// reading goes on so that the first fault is the one reported.
QStringList lines(TemplateJson &in, const QJsonObject &root, const QString &key)
{
    const QJsonValue value = root.value(key);
    if (!value.isUndefined() && !value.isNull() && !value.isArray())
        in.fail(u"“%1”应为文字行的清单"_s.arg(key));
    QStringList result;
    for (const QJsonValue &line : value.toArray()) {
        if (!line.isString())
            in.fail(u"“%1”的每一行都应为文字"_s.arg(key));
        result << line.toString();
    }
    return result;
}

} // namespace

std::optional<NoticeTemplate> NoticeTemplate::load(const QString &path, QString *error)
{
    return loadTemplate<NoticeTemplate>(path, error);
}

std::optional<NoticeTemplate> NoticeTemplate::loadOrDelivered(const QString &path, QString *error)
{
    if (QFile::exists(path))
        return load(path, error);
    // Only the file name of path is kept, so a template asked for in any folder falls back to the
    // delivered one of that name.
    return load(u":/report/"_s + QFileInfo(path).fileName(), error);
}

std::optional<NoticeTemplate> NoticeTemplate::fromJson(const QByteArray &json, QString *error)
{
    TemplateJson in;
    const QJsonObject root = in.root(json, u"notice"_s, u"通知单"_s);
    // A braced initializer runs its parts left to right, so the list part is read first, then
    // header, then footer, and a fault in an earlier part is the one kept.
    NoticeTemplate t{ListTemplate::read(in, root), lines(in, root, u"header"_s), lines(in, root, u"footer"_s)};
    if (!in.ok()) {
        if (error)
            *error = in.error();
        return std::nullopt;
    }
    return t;
}

QByteArray NoticeTemplate::toJson() const
{
    QJsonObject root = layout.jsonObject(u"notice"_s);
    root.insert(u"header"_s, QJsonArray::fromStringList(header));
    root.insert(u"footer"_s, QJsonArray::fromStringList(footer));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool NoticeTemplate::save(const QString &path, QString *error) const
{
    return TemplateJson::writeFile(path, toJson(), error);
}

QString NoticeTemplate::path(const Collection &collection)
{
    return QDir(programFolder())
        .filePath(collection.isBooks() ? u"report/OverdueNotice.rmf"_s : u"report/OverdueNotice1.rmf"_s);
}

} // namespace tarvo::report
