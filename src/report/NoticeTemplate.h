#pragma once

#include "ListTemplate.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo {
struct Collection;
}

namespace tarvo::report {

// The layout of the overdue notices (report/OverdueNotice.rmf for books,
// OverdueNotice1.rmf for magazines): a list template's title, paper, margins, fonts and
// columns, and lines of text above and below the table. The file is JSON:
//
//   {
//     "kind": "notice",
//     "title": "催还通知单",
//     ...                                  (paper, orientation, margins, fonts, columns
//                                           as in a list template)
//     "header": ["读者：{Rcode}  {RName}", "部门：{Department}"],
//     "footer": ["逾期罚款合计：{TotalFine} 元", "地址：{Addr}  电话：{Tel}", ">{CorpName}"]
//   }
//
// A line names fields in braces, and is set flush right when it begins with ">";
// NoticeReport lists the fields.
struct NoticeTemplate
{
    ListTemplate layout;
    QStringList header; // lines above the table
    QStringList footer; // lines below it

    QPageLayout pageLayout() const { return layout.pageLayout(); }

    // Reads a template; nothing, with the reason in error, when the file cannot be
    // read or is not a notice template.
    static std::optional<NoticeTemplate> load(const QString &path, QString *error = nullptr);
    // The template at path; when there is no file there, the one delivered with the
    // program under the same name.
    static std::optional<NoticeTemplate> loadOrDelivered(const QString &path, QString *error = nullptr);
    static std::optional<NoticeTemplate> fromJson(const QByteArray &json, QString *error = nullptr);
    QByteArray toJson() const;
    bool save(const QString &path, QString *error = nullptr) const;

    // Where a collection's notices are kept: report/OverdueNotice.rmf (books) or
    // report/OverdueNotice1.rmf (magazines) in the program folder.
    static QString path(const Collection &collection);
};

} // namespace tarvo::report
