#include "CardOutput.h"

#include "CardDesigner.h"

#include "core/app/Prompt.h"
#include "gui/controls/FileDialogs.h"
#include "report/CardReport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

bool confirmed(WindowContext &context, const QString &question)
{
    return context.prompt.question(question, u"提示！"_s, Prompt::Button::Yes | Prompt::Button::No,
                                   Prompt::Button::No) == Prompt::Button::Yes;
}

// A preview or printout draws every card first: a very long list is confirmed before.
// So are barcodes that cannot be printed, which would otherwise waste a sheet of labels.
bool confirmCards(WindowContext &context, const report::CardReport &report, const QString &caption)
{
    constexpr qsizetype kManyCards = 5000;
    if (report.cardCount() > kManyCards &&
        !confirmed(context, u"共有 %1 张%2，打印需要较长时间，是否继续？"_s.arg(report.cardCount()).arg(caption)))
        return false;
    const QList<report::CardReport::BarcodeFault> faults = report.barcodeFaults();
    if (faults.isEmpty())
        return true;
    const report::CardReport::BarcodeFault &first = faults.first();
    return confirmed(context, u"有 %1 个条码无法生成，例如第 %2 张%3的“%4”：%5。\n这些条码处只印出原因，是否继续？"_s
                                  .arg(faults.size())
                                  .arg(first.card + 1)
                                  .arg(caption, first.text, first.reason));
}

} // namespace

void PrintCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption)
{
    if (!confirmCards(context, report, caption))
        return;
    QPrinter printer(QPrinter::HighResolution);
    report.applyPageLayout(&printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"打印"_s + caption);
    if (dialog.exec() == QDialog::Accepted)
        report.print(&printer);
}

void PreviewCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption)
{
    if (!confirmCards(context, report, caption))
        return;
    QPrinter printer(QPrinter::HighResolution);
    report.applyPageLayout(&printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(caption + u" - 打印预览"_s);
    preview.resize(960, 720);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter *p) { report.print(p); });
    if (auto *tools = preview.findChild<QToolBar *>()) {
        tools->addSeparator();
        QAction *pdf = tools->addAction(preview.style()->standardIcon(QStyle::SP_DialogSaveButton), u"另存为PDF"_s);
        pdf->setObjectName(u"ActSavePdf"_s);
        pdf->setToolTip(u"另存为PDF文件"_s);
        QObject::connect(pdf, &QAction::triggered, &preview,
                         [&] { SaveCardsAsPdf(&preview, context, report, caption); });
    }
    preview.exec();
}

bool SaveCardsAsPdf(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        chooseFileToSave(parent, u"另存为PDF"_s, QDir(folder).filePath(caption + u".pdf"_s), u"PDF 文件 (*.pdf)"_s);
    if (path.isEmpty())
        return false;
    QString error;
    if (report.writePdf(path, &error))
        return true;
    context.prompt.info(u"保存失败：\n"_s + error);
    return false;
}

void DesignCards(QWidget *parent, WindowContext &context, const QString &path, const report::CardData &samples)
{
    report::CardTemplate layout;
    if (QFile::exists(path)) {
        QString error;
        const auto loaded = report::CardTemplate::load(path, &error);
        if (!loaded) {
            context.prompt.error(error);
            return;
        }
        layout = *loaded;
    }
    TFrmCardDesigner designer(context, layout, path, samples, parent);
    designer.exec();
}

} // namespace tarvo::gui
