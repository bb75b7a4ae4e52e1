/*
 * Gathers overdue notices from the database and either prints or previews them, or opens the
 * notice designer on them. Both entry points read the notices and the library's parameters inside
 * one Guarded call, and a false return from it ends the call. Each then loads the collection's
 * notice template through noticeTemplate, which shows the load error itself. Printing stops when
 * nobody is overdue, or when more than 200 readers are listed and the operator does not answer
 * Yes. The designer keeps at most the first three readers and uses one made-up reader when none is
 * overdue.
 */
#include "OverdueNotices.h"

#include "NoticeDesigner.h"
#include "gui/app/Guarded.h"
#include "gui/framework/PagedOutput.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/circulation/DueDate.h"
#include "report/NoticeReport.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

const QString kCaption = u"催还通知单"_s;

// A preview or printout draws every page first: a great many notices are confirmed before.
bool confirmManyNotices(WindowContext &context, qsizetype readers)
{
    // 200 readers go ahead without asking; 201 or more ask, and only a Yes answer continues.
    constexpr qsizetype kManyNotices = 200;
    if (readers <= kManyNotices)
        return true;
    return context.prompt.question(u"共有 %1 位读者的催还通知单，打印需要较长时间，是否继续？"_s.arg(readers),
                                   u"提示！"_s, Prompt::Button::Yes | Prompt::Button::No,
                                   Prompt::Button::No) == Prompt::Button::Yes;
}

// The template, or nothing when it cannot be read (which is said).
std::optional<report::NoticeTemplate> noticeTemplate(WindowContext &context, const Collection &collection)
{
    QString error;
    std::optional<report::NoticeTemplate> layout =
        report::NoticeTemplate::loadOrDelivered(report::NoticeTemplate::path(collection), &error);
    if (!layout)
        context.prompt.error(error);
    return layout;
}

// What the designer shows when nobody is overdue.
constexpr double kSampleFine = 0.1;
OverdueNotices::Notice sampleNotice(const QDate &date)
{
    // Totals start at zero and the loop below fills them.
    OverdueNotices::Notice notice{u"000001"_s, u"张三"_s, u"高一(1)班"_s, u"0755-12345678"_s, {}, u"13800000000"_s, {},
                                  0,           0};
    const QString titles[] = {u"红楼梦"_s, u"平凡的世界"_s};
    for (int i = 0; i < 2; ++i) {
        // Gives 3 days late for the first item and 10 for the second. Each item is lent 30 days
        // before its due date, and that due date lies days before date.
        const int days = 3 + 7 * i;
        // The code is padded to six digits with zeros: B000001, B000002.
        notice.items << OverdueNotices::Item{u"B%1"_s.arg(i + 1, 6, 10, QChar(u'0')),
                                             titles[i],
                                             u"2024"_s,
                                             QString::number(i + 1),
                                             date.addDays(-30 - days),
                                             date.addDays(-days),
                                             days,
                                             DueDate::fine(days, kSampleFine, true)};
        notice.totalDays += days;
    }
    // The total fine comes from the summed days (3 + 10 = 13), not from adding the item fines.
    notice.totalFine = DueDate::fine(notice.totalDays, kSampleFine, true);
    return notice;
}

} // namespace

void PrintOverdueNotices(QWidget *parent, WindowContext &context, const Collection &collection, const QDate &date,
                         const QString &department, bool preview)
{
    OverdueNotices::Notices notices;
    AcctInfoRow library;
    // Without a parameters row, the library's details are left empty and the notices still print.
    if (!Guarded(context.prompt, [&] {
            notices = OverdueNotices::read(context.db, collection, date, {department, {}});
            library = Parameters::find(context.db).value_or(AcctInfoRow{});
        }))
        return;
    if (notices.readers.isEmpty()) {
        context.prompt.info(u"没有逾期未还的读者"_s);
        return;
    }
    std::optional<report::NoticeTemplate> layout = noticeTemplate(context, collection);
    // The template is loaded before the question, so a template that cannot be read stops the call
    // without asking first.
    if (!layout || !confirmManyNotices(context, notices.readers.size()))
        return;
    // The layout and the notices are moved into the report; neither is used afterwards.
    const report::NoticeReport report(std::move(*layout), std::move(notices), library, collection);
    if (preview)
        PreviewPages(parent, context, report, kCaption);
    else
        PrintPages(parent, report, kCaption);
}

void DesignOverdueNotices(QWidget *parent, WindowContext &context, const Collection &collection, const QDate &date)
{
    OverdueNotices::Notices samples;
    AcctInfoRow library;
    if (!Guarded(context.prompt, [&] {
            samples = OverdueNotices::read(context.db, collection, date);
            library = Parameters::find(context.db).value_or(AcctInfoRow{});
        }))
        return;
    // A few readers are enough to see the layout by.
    samples.readers = samples.readers.mid(0, 3);
    if (samples.readers.isEmpty()) {
        // Marks the samples as fines charged, to match the fines the made-up reader carries.
        samples.finesCharged = true;
        samples.readers << sampleNotice(date);
    }
    const std::optional<report::NoticeTemplate> layout = noticeTemplate(context, collection);
    if (!layout)
        return;
    // Modal; any saving happens inside the designer before exec returns.
    TFrmNoticeDesigner designer(context, report::NoticeTemplate::path(collection), *layout, std::move(samples), library,
                                collection, parent);
    designer.exec();
}

} // namespace tarvo::gui
