/*
 * Keeps an import's field mapping as a JSON array in the program's bmp folder, one object per
 * mapped field, with save writing the same four keys that load reads.
 */
#include "ImportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace tarvo {

QString ImportTemplate::path(const QString &programFolder, const QString &table, const QString &grid)
{
    // The file name is the table's form and the grid joined by a dash, with no extension.
    return QDir(programFolder).filePath(u"bmp/"_s + TableImport::formOf(table) + u'-' + grid);
}

QList<FieldMapping> ImportTemplate::load(const QString &path, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = u"模板文件 %1 %2"_s.arg(QDir::toNativeSeparators(path), why);
        return QList<FieldMapping>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(u"不能读取：%1"_s.arg(file.errorString()));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return failed(u"不是导入模板"_s);
    QList<FieldMapping> mapping;
    const QJsonArray rows = document.array();
    // Every element must be an object with FieldName or the whole template is refused; other keys
    // may be missing and read as empty text. An empty array gives an empty mapping and no error.
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        if (!row.contains(u"FieldName"_s))
            return failed(u"不是导入模板"_s);
        mapping.append({row.value(u"FieldName"_s).toString(), row.value(u"SFieldName"_s).toString(),
                        row.value(u"PreValue"_s).toString(), row.value(u"DefaultValue"_s).toString()});
    }
    return mapping;
}

bool ImportTemplate::save(const QString &path, const QList<FieldMapping> &mapping, QString *error)
{
    QJsonArray rows;
    for (const FieldMapping &m : mapping) {
        rows.append(QJsonObject{{u"FieldName"_s, m.field},
                                {u"SFieldName"_s, m.column},
                                {u"PreValue"_s, m.prefix},
                                {u"DefaultValue"_s, m.defaultValue}});
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier template as it was; the folder is made first when missing.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(rows).toJson()) < 0 || !file.commit()) {
        *error = u"模板文件 %1 不能写入：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace tarvo
