/*
 * Writes a grid as CSV through QSaveFile, so the target is replaced only when commit() succeeds
 * and an abandoned write leaves no partial file.
 */
#include "CsvExport.h"

#include "CellText.h"

#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarvo::CsvExport {

namespace {

QString field(const QString &text)
{
    // Example: a,b becomes "a,b" and say "x" becomes "say ""x"""; text without a comma, quote or
    // line break is written as is.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

bool write(const QString &path, const GridData &grid, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"无法写入文件 "_s + path + u": "_s + file.errorString();
        return false;
    }
    QStringList line;
    for (const GridColumn &c : grid.columns)
        line << field(c.title);
    // The byte order mark comes once, before the caption line.
    file.write("\xEF\xBB\xBF");
    file.write((line.join(u',') + u"\r\n"_s).toUtf8());
    // A grid without a row source writes only the caption line.
    const qsizetype rows = grid.rows ? grid.rows->count() : 0;
    for (qsizetype r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < grid.columns.size(); ++c)
            line << field(cellText(grid.rows->value(r, c), grid.columns.at(c).kind));
        file.write((line.join(u',') + u"\r\n"_s).toUtf8());
    }
    // A failed write shows up here, since the results of write() are not checked.
    if (!file.commit()) {
        if (error)
            *error = u"无法写入文件 "_s + path + u": "_s + file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvo::CsvExport
