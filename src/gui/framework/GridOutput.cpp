/*
 * Output for a grid window: Excel export, print preview, printing and the report designer. Preview
 * and printing build a ListReport from the window's template in the program folder's report
 * directory, or from a blank template titled with the window's caption. They add CorpName, the
 * condition and the business date. Both first confirm lists of over 5000 rows and offer landscape
 * when the columns do not fit a portrait page. Export asks for a file, suggesting one in the
 * documents folder named after the caption, then shows the written file.
 */
#include "GridOutput.h"

#include "ReportDesigner.h"
#include "core/app/AppState.h"
#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/framework/XlsxExport.h"
#include "gui/controls/FileDialogs.h"
#include "report/ListReport.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

QString templatePath(const QString &reportFile)
{
    // Example: for reportFile x the path is report/x inside the program folder.
    return QDir(programFolder()).filePath(u"report/"_s + reportFile);
}

// The window's template, or a plain list of the grid's columns when it has none yet.
report::ListTemplate listTemplate(const ReportRequest &request)
{
    if (!request.reportFile.isEmpty()) {
        // A file that is missing or does not load falls back to the plain list without showing any
        // error.
        if (auto loaded = report::ListTemplate::load(templatePath(request.reportFile)))
            return *loaded;
    }
    report::ListTemplate plain;
    plain.title = request.title;
    return plain;
}

report::ListReport makeReport(WindowContext &context, const ReportRequest &request, const GridData &grid)
{
    report::ListTemplate layout = listTemplate(request);
    // The template's own title wins; the window's caption stands in when it has none.
    const QString title = layout.title.isEmpty() ? request.title : QString();
    return report::ListReport(std::move(layout), grid,
                              {context.state.sysParams.CorpName, title, request.condition, context.state.BusinessDate});
}

// Columns wider together than a portrait page: landscape is offered.
void offerLandscape(WindowContext &context, const report::ListReport &report, QPrinter &printer)
{
    // The question is asked only when the layout is portrait and the report says its columns do
    // not fit. Yes is the default answer.
    if (printer.pageLayout().orientation() != QPageLayout::Portrait || report.fitsAcross(&printer))
        return;
    if (context.prompt.question(u"表格的列较多，竖向打印会缩小或截断内容。是否横向打印？"_s, u"提示！"_s,
                                Prompt::Button::Yes | Prompt::Button::No, Prompt::Button::Yes) == Prompt::Button::Yes)
        printer.setPageOrientation(QPageLayout::Landscape);
}

// A preview or printout draws every page first: a very long list is confirmed before.
bool confirmLongReport(WindowContext &context, const GridData &grid)
{
    constexpr qsizetype kLongList = 5000;
    // A grid without rows counts as 0 rows and is never asked about.
    const qsizetype rows = grid.rows ? grid.rows->count() : 0;
    if (rows <= kLongList)
        return true;
    return context.prompt.question(u"共有 %1 条记录，打印需要较长时间，是否继续？"_s.arg(rows), u"提示！"_s,
                                   Prompt::Button::Yes | Prompt::Button::No, Prompt::Button::No) == Prompt::Button::Yes;
}

} // namespace

void ExportToExcel(QWidget *parent, WindowContext &context, const QString &caption, const GridData &grid)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = chooseFileToSave(parent, u"导出Excel"_s, QDir(folder).filePath(caption + u".xlsx"_s),
                                          u"Excel 工作簿 (*.xlsx)"_s);
    if (path.isEmpty())
        return;
    // The bar appears only if the export lasts over half a second, and it runs from 0 to 100 as a
    // percentage.
    QProgressDialog progress(u"正在导出..."_s, u"取消"_s, 0, 100, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QString error;
    const bool written = XlsxExport::write(path, grid, &error, [&](qsizetype done, qsizetype total) {
        // Example: 250 of 1000 rows gives 25, and a total of 0 shows 100. Once Cancel is pressed
        // the callback returns false, asking the writer to stop.
        progress.setValue(total > 0 ? int(done * 100 / total) : 100);
        return !progress.wasCanceled();
    });
    progress.reset();
    if (!written) {
        // A failure with no error text shows nothing.
        if (!error.isEmpty())
            context.prompt.info(u"导出失败：\n"_s + error);
        return;
    }
    showWrittenFile(context.prompt, path);
}

void PreviewReport(QWidget *parent, WindowContext &context, const ReportRequest &request, const GridData &grid)
{
    if (!confirmLongReport(context, grid))
        return;
    const report::ListReport report = makeReport(context, request, grid);
    QPrinter printer(QPrinter::HighResolution);
    // The template's page layout is applied before the landscape offer, so the check sees its
    // orientation.
    report.applyPageLayout(&printer);
    offerLandscape(context, report, printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(u"报表预览"_s);
    preview.resize(960, 720);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter *p) { report.print(p); });
    preview.exec();
}

void PrintReport(QWidget *parent, WindowContext &context, const ReportRequest &request, const GridData &grid)
{
    if (!confirmLongReport(context, grid))
        return;
    const report::ListReport report = makeReport(context, request, grid);
    QPrinter printer(QPrinter::HighResolution);
    report.applyPageLayout(&printer);
    offerLandscape(context, report, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"报表打印"_s);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        report.print(&printer);
}

void DesignReport(QWidget *parent, WindowContext &context, const ReportRequest &request, const GridData &grid)
{
    // A window without a template file has nothing to design, so no designer opens.
    if (request.reportFile.isEmpty())
        return;
    TFrmReportDesigner designer(context, templatePath(request.reportFile), request.title, grid, parent);
    designer.exec();
}

} // namespace tarvo::gui
