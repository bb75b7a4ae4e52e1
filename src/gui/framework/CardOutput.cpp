/*
 * Printing and previewing cards share one check that can stop them: more than 5000 cards, or any
 * barcode the report lists as impossible to make, each raise a yes/no question that defaults to
 * No. Designing loads the template at the path if the file exists. If loading fails, it shows the
 * error and stops; otherwise it opens the designer on the loaded template, or on a default one
 * when there is no file.
 */
#include "CardOutput.h"

#include "CardDesigner.h"
#include "PagedOutput.h"

#include "core/app/Prompt.h"
#include "report/CardReport.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

bool confirmed(WindowContext &context, const QString &question)
{
    // Only an explicit Yes counts. No is the default button, and any answer other than Yes returns
    // false.
    return context.prompt.question(question, u"提示！"_s, Prompt::Button::Yes | Prompt::Button::No,
                                   Prompt::Button::No) == Prompt::Button::Yes;
}

// A preview or printout draws every card first: a very long list is confirmed before.
// So are barcodes that cannot be printed, which would otherwise waste a sheet of labels.
bool confirmCards(WindowContext &context, const report::CardReport &report, const QString &caption)
{
    constexpr qsizetype kManyCards = 5000;
    // The count is checked first, so a declined long run never goes on to ask about barcodes.
    if (report.cardCount() > kManyCards &&
        !confirmed(context, u"共有 %1 张%2，打印需要较长时间，是否继续？"_s.arg(report.cardCount()).arg(caption)))
        return false;
    const QList<report::CardReport::BarcodeFault> faults = report.barcodeFaults();
    if (faults.isEmpty())
        return true;
    // Only the first fault is named. Its card number is zero-based, so card 0 is shown as 第 1 张.
    const report::CardReport::BarcodeFault &first = faults.first();
    return confirmed(context, u"有 %1 个条码无法生成，例如第 %2 张%3的“%4”：%5。\n这些条码处只印出原因，是否继续？"_s
                                  .arg(faults.size())
                                  .arg(first.card + 1)
                                  .arg(caption, first.text, first.reason));
}

} // namespace

void PrintCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption)
{
    if (confirmCards(context, report, caption))
        PrintPages(parent, report, caption);
}

void PreviewCards(QWidget *parent, WindowContext &context, const report::CardReport &report, const QString &caption)
{
    if (confirmCards(context, report, caption))
        PreviewPages(parent, context, report, caption);
}

void DesignCards(QWidget *parent, WindowContext &context, const QString &path, const report::CardData &samples)
{
    report::CardTemplate layout;
    // A missing file leaves the default-constructed template, so the designer starts afresh. An
    // unreadable file returns before the designer opens, so it is never saved over from here.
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
