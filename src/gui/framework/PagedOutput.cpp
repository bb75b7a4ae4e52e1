/*
 * Sends a paged report out through the print dialog, a print preview, or a PDF file. Each call
 * sets up a high-resolution printer with the report's own page layout before any dialog appears.
 * The preview adds a save-as-PDF action to its tool bar, which goes through SavePagesAsPdf.
 */
#include "PagedOutput.h"

#include "core/app/Prompt.h"
#include "gui/controls/FileDialogs.h"
#include "report/PagedReport.h"

#include <QAction>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

void PrintPages(QWidget *parent, const report::PagedReport &report, const QString &caption)
{
    QPrinter printer(QPrinter::HighResolution);
    report.applyPageLayout(&printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"打印"_s + caption);
    // Prints only when the dialog is accepted; cancelling does nothing.
    if (dialog.exec() == QDialog::Accepted)
        report.print(&printer);
}

void PreviewPages(QWidget *parent, WindowContext &context, const report::PagedReport &report, const QString &caption)
{
    QPrinter printer(QPrinter::HighResolution);
    report.applyPageLayout(&printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(caption + u" - 打印预览"_s);
    preview.resize(960, 720);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter *p) { report.print(p); });
    // If the preview has no tool bar, the PDF action is simply absent.
    if (auto *tools = preview.findChild<QToolBar *>()) {
        tools->addSeparator();
        QAction *pdf = tools->addAction(preview.style()->standardIcon(QStyle::SP_DialogSaveButton), u"另存为PDF"_s);
        pdf->setObjectName(u"ActSavePdf"_s);
        pdf->setToolTip(u"另存为PDF文件"_s);
        QObject::connect(pdf, &QAction::triggered, &preview,
                         [&] { SavePagesAsPdf(&preview, context, report, caption); });
    }
    preview.exec();
}

bool SavePagesAsPdf(QWidget *parent, WindowContext &context, const report::PagedReport &report, const QString &caption)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Suggests the caption as the file name in the documents folder. An empty path means the
    // operator cancelled.
    const QString path =
        chooseFileToSave(parent, u"另存为PDF"_s, QDir(folder).filePath(caption + u".pdf"_s), u"PDF 文件 (*.pdf)"_s);
    if (path.isEmpty())
        return false;
    QString error;
    if (report.writePdf(path, &error))
        return true;
    // Write errors are shown to the operator before false is returned.
    context.prompt.info(u"保存失败：\n"_s + error);
    return false;
}

} // namespace tarvo::gui
