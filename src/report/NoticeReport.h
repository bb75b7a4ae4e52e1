#pragma once

#include "NoticeTemplate.h"
#include "PagedReport.h"
#include "TableDrawing.h"

#include "core/app/Parameters.h"
#include "core/framework/GridData.h"
#include "core/queries/OverdueNotices.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantHash>
#include <optional>

namespace tarvo::report {

// 催还通知单: each reader's notice on a page of its own: the library's name, the
// template's title and lines above the table filled with the reader's values, the
// overdue copies, the totals and the lines below. A notice with more copies than a page
// holds runs on to further pages, its heading repeated.
//
// Fields of the lines: CorpName, Addr, Tel, Fax (the library); Date (the day the loans
// are overdue on), ItemWord (图书/期刊); Rcode, RName, Department, TelDay, TelNight,
// HandTel, Phones (the reader's numbers that are given), Count, TotalDays, TotalFine.
// A line that names fields, all of them empty, is left out (no "电话：" without a
// number); a name in braces that is no field is printed as it stands. A line begun
// with ">" is set flush right.
class NoticeReport : public PagedReport
{
public:
    NoticeReport(NoticeTemplate layout, OverdueNotices::Notices notices, const AcctInfoRow &library,
                 const Collection &collection);

    int pageCount(const QPagedPaintDevice *device) const override;
    void render(QPainter &painter, QPagedPaintDevice *device, int first, int last) const override;

    // The fields a collection's notice table can show, with their titles, widths (screen
    // pixels) and kinds; the summed ones take the reader's totals. A template without
    // columns prints these.
    static QList<GridColumn> itemColumns(const Collection &collection);
    // The fields a line can name.
    static QStringList lineFields();
    // Those fields with their values on a reader's notice, in that order.
    static QList<std::pair<QString, QString>> lineValues(const AcctInfoRow &library, const QDate &date,
                                                         const QString &itemWord, bool finesCharged,
                                                         const OverdueNotices::Notice &notice);
    // A line with its fields (lower-case names) filled in; nothing when it names fields
    // and every one of them is empty.
    static std::optional<QString> filledLine(const QString &line, const QHash<QString, QString> &values);

protected:
    QPageLayout pageLayout() const override;
    QString pdfTitle() const override;

private:
    struct Geometry;

    Geometry geometry(const QPagedPaintDevice *device) const;
    int pagesOf(const OverdueNotices::Notice &notice, const Geometry &g) const;
    QHash<QString, QString> values(const OverdueNotices::Notice &notice) const;
    QVariantHash itemValues(const OverdueNotices::Item &item) const;
    QList<TableDrawing::ColumnSample> columnSamples() const;
    QStringList totals(const OverdueNotices::Notice &notice) const;
    void drawPage(QPainter &painter, const Geometry &g, const OverdueNotices::Notice &notice, int page,
                  int pages) const;

    NoticeTemplate m_layout;
    OverdueNotices::Notices m_notices;
    AcctInfoRow m_library;
    QString m_itemWord;
    QList<GridColumn> m_columns; // footerSum: the column takes the reader's total
};

} // namespace tarvo::report
