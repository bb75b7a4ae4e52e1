/*
 * Extends the report designer with two plain-text boxes for the lines above and below the notice
 * table, and sends preview and save through the notice template instead of the bare list template.
 * The base part gets a grid made of the collection's item columns and the template's layout, while
 * the two boxes start from the template's header and footer lines joined by newlines. Each edit in
 * either box calls Changed, which redraws the preview. paintPreview then builds a NoticeReport
 * from currentNotice and the sample notices, and writeTemplate saves that same currentNotice to
 * the designer's path.
 */
#include "NoticeDesigner.h"

#include "report/NoticeReport.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// One line of the box becomes one entry. Only trailing blank or whitespace-only lines are dropped;
// blank lines inside are kept. For example, "A\n\nB\n \n" splits into ["A","","B"," ",""], and the
// loop removes "" and then " ", leaving ["A","","B"].
QStringList linesOf(const QPlainTextEdit *box)
{
    QStringList lines = box->toPlainText().split(u'\n');
    // Blank lines at the end would only push the table down.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TFrmNoticeDesigner::TFrmNoticeDesigner(WindowContext &context, const QString &path, const report::NoticeTemplate &start,
                                       OverdueNotices::Notices samples, const AcctInfoRow &library,
                                       const Collection &collection, QWidget *parent)
    : TFrmReportDesigner(context, path, GridData{report::NoticeReport::itemColumns(collection), nullptr}, start.layout,
                         parent)
    , m_header(new QPlainTextEdit(start.header.join(u'\n'), this))
    , m_footer(new QPlainTextEdit(start.footer.join(u'\n'), this))
    , m_samples(std::move(samples))
    , m_collection(collection)
    , m_library(library)
{
    setObjectName(u"FrmNoticeDesigner"_s);
    m_header->setObjectName(u"MemoHeader"_s);
    m_footer->setObjectName(u"MemoFooter"_s);
    auto *box = new QGroupBox(u"通知单文字（每行一段，{字段}处填入读者的内容）"_s, this);
    auto *form = new QFormLayout(box);
    form->addRow(u"表格之上："_s, m_header);
    form->addRow(u"表格之下："_s, m_footer);
    // Lists each name from lineFields in braces, so fields a and b show as "{a} {b}".
    auto *fields = new QLabel(
        u"字段：{"_s + report::NoticeReport::lineFields().join(u"} {"_s) + u"}。行首加“>”的一行靠右。"_s, this);
    fields->setWordWrap(true);
    form->addRow(fields);
    addSection(box);
    // With Tab changing focus, Tab leaves the box instead of typing a tab character, so the form
    // can still be walked by keyboard.
    for (QPlainTextEdit *lines : {m_header, m_footer}) {
        lines->setTabChangesFocus(true);
        connect(lines, &QPlainTextEdit::textChanged, this, &TFrmNoticeDesigner::Changed);
    }
}

report::NoticeTemplate TFrmNoticeDesigner::currentNotice() const
{
    // The base's list template plus the trimmed header and footer lines.
    return {currentTemplate(), linesOf(m_header), linesOf(m_footer)};
}

void TFrmNoticeDesigner::paintPreview(QPrinter *printer)
{
    // Built afresh on each paint from the form's present state, so unsaved edits show with the
    // sample readers.
    const report::NoticeReport preview(currentNotice(), m_samples, m_library, m_collection);
    preview.print(printer);
}

bool TFrmNoticeDesigner::writeTemplate(QString *error)
{
    // Saves the header and footer along with the layout, not the list template alone.
    return currentNotice().save(path(), error);
}

} // namespace tarvo::gui
