#pragma once

#include <QDate>
#include <QString>

namespace tarvo {
class Database;
struct Collection;
} // namespace tarvo

namespace tarvo::report {

// 催还通知单 written to a PDF file without a window (tarvodb): the notices of the
// collection's loans overdue on date, of one department (exactly) or of all when empty,
// laid out by templateFile, or when that is empty by the collection's template in the
// program folder (the delivered one when the library has none). Drawing needs a
// QGuiApplication for the fonts. *readers is the number of notices; when nobody is
// overdue nothing is written and the answer is true. False, with the reason in error,
// when the template cannot be read or the file cannot be written.
bool writeOverdueNoticesPdf(Database &db, const Collection &collection, const QDate &date, const QString &department,
                            const QString &templateFile, const QString &pdfFile, QString *error, int *readers);

} // namespace tarvo::report
