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
    return QDir(programFolder).filePath(u"bmp/"_s + TableImport::formOf(table) + u'-' + grid);
}

QList<FieldMapping> ImportTemplate::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<FieldMapping> mapping;
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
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
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(rows).toJson()) < 0 || !file.commit()) {
        *error = u"模板文件 %1 不能写入：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace tarvo
