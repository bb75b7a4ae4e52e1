#pragma once

#include "core/app/Parameters.h"
#include "core/queries/OverdueNotices.h"
#include "gui/framework/ReportDesigner.h"
#include "report/NoticeTemplate.h"

class QPlainTextEdit;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

// 设计催还通知单: the report designer on a notice template: beside its page, fonts and
// columns, the lines above and below the table, previewed with the given notices.
class TFrmNoticeDesigner : public TFrmReportDesigner
{
    Q_OBJECT
public:
    TFrmNoticeDesigner(WindowContext &context, const QString &path, const report::NoticeTemplate &start,
                       OverdueNotices::Notices samples, const AcctInfoRow &library, const Collection &collection,
                       QWidget *parent = nullptr);

    // The template as the form now describes it.
    report::NoticeTemplate currentNotice() const;

protected:
    void paintPreview(QPrinter *printer) override;
    bool writeTemplate(QString *error) override;

private:
    QPlainTextEdit *m_header;
    QPlainTextEdit *m_footer;
    OverdueNotices::Notices m_samples;
    const Collection &m_collection;
    AcctInfoRow m_library;
};

} // namespace tarvo::gui
