/*
 * Loads the template, reads the overdue notices and hands both to NoticeReport to write the PDF;
 * an empty template file name picks the collection's own template.
 */
#include "OverdueNoticesPdf.h"

#include "NoticeReport.h"

namespace tarvo::report {

bool writeOverdueNoticesPdf(Database &db, const Collection &collection, const QDate &date, const QString &department,
                            const QString &templateFile, const QString &pdfFile, QString *error, int *readers)
{
    std::optional<NoticeTemplate> layout =
        templateFile.isEmpty() ? NoticeTemplate::loadOrDelivered(NoticeTemplate::path(collection), error)
                               : NoticeTemplate::load(templateFile, error);
    if (!layout)
        return false;
    OverdueNotices::Notices notices = OverdueNotices::read(db, collection, date, {department, {}});
    // The count is set before the empty check, so it is 0 when nobody is overdue.
    if (readers)
        *readers = int(notices.readers.size());
    if (notices.readers.isEmpty())
        return true;
    // Without library parameters in the database, a default-constructed AcctInfoRow is used.
    const NoticeReport report(std::move(*layout), std::move(notices), Parameters::find(db).value_or(AcctInfoRow{}),
                              collection);
    return report.writePdf(pdfFile, error);
}

} // namespace tarvo::report
