/*
 * Defines the main window's commands as a table returned by mainCommands. Each entry gives a name,
 * a menu group, an optional shared sub-heading, a caption, a number, a shortcut, the action to run
 * and, on some, a trailing flag; MainMenu consumes it. Actions come from three helpers. openChild
 * reuses or makes one MDI child, showModal runs a fresh dialog, and query opens a query form by
 * name. The 退出, 更换操作员, 帮助主题 and 数据清理 entries use their own lambdas. overdueLists supplies the two
 * overdue lists that TFrmMain::InitForm opens when the IfExcced parameter is set.
 */
#include "Commands.h"

#include "ChangePassword.h"
#include "ClearData.h"
#include "Main.h"
#include "MaintenanceCommands.h"
#include "Parameter.h"
#include "RightSet.h"
#include "ShortCut.h"
#include "gui/catalogue/BookData.h"
#include "gui/catalogue/BookPreData.h"
#include "gui/catalogue/BookPubData.h"
#include "gui/catalogue/FirstData.h"
#include "gui/catalogue/MagzData.h"
#include "gui/catalogue/OrderData.h"
#include "gui/catalogue/PrintBar.h"
#include "gui/catalogue/RejectData.h"
#include "gui/catalogue/SortSet.h"
#include "gui/circulation/BookDest.h"
#include "gui/circulation/BookExceedList.h"
#include "gui/circulation/BorrowBill.h"
#include "gui/circulation/BorrowBill1.h"
#include "gui/circulation/MagzDest.h"
#include "gui/circulation/MagzExceedList.h"
#include "gui/circulation/ReaderFine.h"
#include "gui/circulation/ReaderFine1.h"
#include "gui/framework/HelpViewer.h"
#include "gui/queries/QueryWindow.h"
#include "gui/readers/ReaderData.h"
#include "gui/readers/ReaderFirstData.h"
#include "gui/readers/ReaderTypeData.h"
#include "gui/statistics/QryBorrowS.h"
#include "gui/statistics/QryDataS.h"

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// An MDI list window of the class, one at a time.
template <class T> void openChild(TFrmMain &main)
{
    // TFrmMain::OpenChild brings an existing window of the class to the front instead of making a
    // second one.
    main.OpenChild<T>();
}

// A modal dialog of the class, made for one use.
template <class T> void showModal(TFrmMain &main)
{
    // The dialog is on the stack and parented to the main window, so every run gets a new one,
    // destroyed when exec returns.
    T dialog(main.context(), &main);
    dialog.exec();
}

// A circulation query, ranking or daily report, by its form name.
CommandRun query(const QString &formName)
{
    // The form name is captured by value, so the closure stays valid after the argument is gone.
    return [formName](TFrmMain &main) { ShowQuery(main.context(), formName, &main); };
}

// Moves an overdue list's frame half its width to one side of the centre.
void placeOverdueList(QWidget *list, int side)
{
    // The list is the child widget, and its parent is the QMdiSubWindow that OpenChild made; a
    // list without one is left as it is.
    QWidget *frame = list->parentWidget();
    if (!frame)
        return;
    // A notice to read and close: no minimise or maximise box.
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    // Side by side about the middle of the area, each at most half of it.
    const int half = frame->parentWidget() ? frame->parentWidget()->width() / 2 : frame->width();
    // Half is half the MDI area's width, or the frame's own width when it has no parent. For
    // example, with an area 1000 wide and a frame 600 wide, half is 500 and the frame shrinks to
    // 496; a narrower frame keeps its width.
    frame->resize(qMin(frame->width(), half - 4), frame->height());
    // With those numbers the left list goes to x = max(0, 500 − 2 − 496) = 2 and the right one to
    // x = 502, leaving 4 pixels between them about the centre. The vertical position is kept.
    frame->move(side < 0 ? qMax(0, half - 2 - frame->width()) : half + 2, frame->y());
    // Changing window flags hides a widget in Qt, so it must be shown again.
    frame->show();
}

// Each group with its access key (Alt+letter), shown underlined as the desktop shows it.
const QString kBasic = u"【基本资料】(&B)"_s;
// Each of these labels is the group field of the entries that name it.
const QString kDesk = u"【借还管理】(&J)"_s;
const QString kBookReports = u"【图书报表】(&T)"_s;
const QString kMagzReports = u"【期刊报表】(&Q)"_s;
const QString kSystem = u"【系统 管理】(&X)"_s;
const QString kHelp = u"【系统帮助】(&H)"_s;
// The two sub-headings fill the third field of the ranking and daily-report entries that share
// them; every other entry leaves that field empty.
const QString kRanking = u"借阅排名"_s;
const QString kDaily = u"每日盘点"_s;

} // namespace

// The entries are listed in the order the table gives them, grouped by the constants above.
QList<Command> mainCommands()
{
    // Makes a Ctrl+key shortcut. Ctrl+F4 is one of them, which is why TFrmMain::OpenChild strips
    // the MDI frames' system-menu shortcuts.
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    // clang-format off
    return {
        {u"NSortSet"_s,          kBasic, {}, u"图书分类"_s,     1,  {}, showModal<TFrmSortSet>},
        {u"NFirstData"_s,        kBasic, {}, u"图书词库"_s,     2,  {}, openChild<TFrmFirstData>},
        {u"NBookPubData"_s,      kBasic, {}, u"出版社设置"_s,   -1, {}, openChild<TFrmBookPubData>},
        {u"NBookPreData"_s,      kBasic, {}, u"图书预编"_s,     34, {}, openChild<TFrmBookPreData>, true},
        {u"NBookData"_s,         kBasic, {}, u"图书编目"_s,     0,  ctrl(Qt::Key_F2), openChild<TFrmBookData>},
        {u"NBookShortData"_s,    kBasic, {}, u"图书征订"_s,     7,  {}, openChild<TFrmBookShortData>},
        {u"NBookRejectData"_s,   kBasic, {}, u"图书报废"_s,     6,  {}, openChild<TFrmBookRejectData>},
        {u"NMagzData"_s,         kBasic, {}, u"期刊编目"_s,     23, ctrl(Qt::Key_F3), openChild<TFrmMagzData>, true},
        {u"NMagzOrderData"_s,    kBasic, {}, u"期刊征订"_s,     24, {}, openChild<TFrmMagzOrderData>},
        {u"NMagzRejectData"_s,   kBasic, {}, u"期刊报废"_s,     25, {}, openChild<TFrmMagzRejectData>},
        {u"NPrintBar"_s,         kBasic, {}, u"打印条码书标"_s, -1, {}, showModal<TFrmPrintBar>, true},
        {u"NReaderData"_s,       kBasic, {}, u"读者管理"_s,     3,  ctrl(Qt::Key_F4), openChild<TFrmReaderData>, true},
        {u"NReaderTypeData"_s,   kBasic, {}, u"读者类别"_s,     4,  {}, openChild<TFrmReaderTypeData>},
        {u"NReaderFirstData"_s,  kBasic, {}, u"读者词库"_s,     5,  {}, openChild<TFrmReaderFirstData>},
        {u"NExit"_s,             kBasic, {}, u"退出"_s,         -1, {}, [](TFrmMain &m) { m.close(); }, true},

        {u"NBorrowBill"_s,       kDesk, {}, u"借还图书"_s,      9,  ctrl(Qt::Key_F5), openChild<TFrmBorrowBill>},
        {u"NReaderFine"_s,       kDesk, {}, u"图书罚款"_s,      10, {}, showModal<TFrmReaderFine>},
        {u"NBorrowBill1"_s,      kDesk, {}, u"借还期刊"_s,      26, ctrl(Qt::Key_F6), openChild<TFrmBorrowBill1>, true},
        {u"NReaderFine1"_s,      kDesk, {}, u"期刊罚款"_s,      27, {}, showModal<TFrmReaderFine1>},

        {u"NQryBorrow"_s,        kBookReports, {}, u"借阅查询"_s,         12, ctrl(Qt::Key_F7), query(u"TFrmQryBorrow"_s)},
        {u"NQryLent"_s,          kBookReports, {}, u"还书及罚款查询"_s,   13, {}, query(u"TFrmQryLent"_s)},
        {u"NQryBorrowList"_s,    kBookReports, {}, u"逾期列表"_s,         14, {}, query(u"TFrmQryBorrowList"_s)},
        {u"NQryBorrowOrder"_s,   kBookReports, kRanking, u"借阅读者排行榜"_s, 15, {}, query(u"TFrmQryBorrowOrder"_s), true},
        {u"NQryBorrowOrder1"_s,  kBookReports, kRanking, u"借阅图书排行榜"_s, 15, {}, query(u"TFrmQryBorrowOrder1"_s)},
        {u"NQryBookDataS"_s,     kBookReports, {}, u"图书分类统计"_s,     -1, {}, showModal<TFrmQryBookDataS>},
        {u"NQryBorrowS"_s,       kBookReports, {}, u"图书借还分类统计"_s, -1, {}, showModal<TFrmQryBorrowS>},
        {u"NQryOperator"_s,      kBookReports, {}, u"操作员查询"_s,       22, {}, query(u"TFrmQryOperator"_s), true},
        {u"NQryDayIn"_s,         kBookReports, kDaily, u"每日进书"_s,     16, {}, query(u"TFrmQryDayIn"_s)},
        {u"NQryDayBorrow"_s,     kBookReports, kDaily, u"每日借书"_s,     16, {}, query(u"TFrmQryDayBorrow"_s)},
        {u"NQryDayLent"_s,       kBookReports, kDaily, u"每日还书"_s,     16, {}, query(u"TFrmQryDayLent"_s)},
        {u"NQryDayReject"_s,     kBookReports, kDaily, u"每日报损"_s,     16, {}, query(u"TFrmQryDayReject"_s)},
        {u"NBookDest"_s,         kBookReports, {}, u"预约查询"_s,         -1, {}, showModal<TFrmBookDest>},

        {u"NQryBorrow1"_s,       kMagzReports, {}, u"借阅查询"_s,         28, {}, query(u"TFrmQryBorrow1"_s)},
        {u"NQryLent1"_s,         kMagzReports, {}, u"还书及罚款查询"_s,   29, {}, query(u"TFrmQryLent1"_s)},
        {u"NQryBorrowList1"_s,   kMagzReports, {}, u"逾期列表"_s,         30, {}, query(u"TFrmQryBorrowList1"_s)},
        {u"NQryBorrowOrderq"_s,  kMagzReports, kRanking, u"借阅读者排行榜"_s, 31, {}, query(u"TFrmQryBorrowOrderq"_s), true},
        {u"NQryBorrowOrderq1"_s, kMagzReports, kRanking, u"借阅图书排行榜"_s, 31, {}, query(u"TFrmQryBorrowOrderq1"_s)},
        {u"NQryMagzDataS"_s,     kMagzReports, {}, u"期刊分类统计"_s,     -1, {}, showModal<TFrmQryMagzDataS>},
        {u"NQryBorrowqS"_s,      kMagzReports, {}, u"期刊借还分类统计"_s, -1, {}, showModal<TFrmQryBorrowqS>},
        {u"NQryOperator1"_s,     kMagzReports, {}, u"操作员查询"_s,       33, {}, query(u"TFrmQryOperator1"_s), true},
        {u"NQryDayIn1"_s,        kMagzReports, kDaily, u"每日进书"_s,     32, {}, query(u"TFrmQryDayIn1"_s)},
        {u"NQryDayBorrow1"_s,    kMagzReports, kDaily, u"每日借书"_s,     32, {}, query(u"TFrmQryDayBorrow1"_s)},
        {u"NQryDayLent1"_s,      kMagzReports, kDaily, u"每日还书"_s,     32, {}, query(u"TFrmQryDayLent1"_s)},
        {u"NQryDayReject1"_s,    kMagzReports, kDaily, u"每日报损"_s,     32, {}, query(u"TFrmQryDayReject1"_s)},
        {u"NMagzDest"_s,         kMagzReports, {}, u"预约查询"_s,         -1, {}, showModal<TFrmMagzDest>},

        {u"NChangeUser"_s,       kSystem, {}, u"更换操作员"_s,   -1, {}, [](TFrmMain &m) { m.ChangeOperator(); }},
        {u"NChangePassword"_s,   kSystem, {}, u"更换口令"_s,     -1, {}, showModal<TFrmChangePassword>},
        {u"NRightSet"_s,         kSystem, {}, u"操作员及权限"_s, 17, {}, showModal<TFrmRightSet>, true},
        {u"NParameter"_s,        kSystem, {}, u"系统设置"_s,     18, {}, showModal<TFrmParameter>},
        {u"NRepair"_s,           kSystem, {}, u"数据修复"_s,     -1, {}, RunRepair, true},
        {u"NBackup"_s,           kSystem, {}, u"数据备份"_s,     19, {}, RunBackup},
        {u"NRestore"_s,          kSystem, {}, u"数据恢复"_s,     20, {}, RunRestore},
        {u"NClearData"_s,        kSystem, {}, u"数据清理"_s,     21, {}, [](TFrmMain &m) {
             // This entry does not use showModal because BackupFirst has to be set before exec.
             TFrmClearData dialog(m.context(), &m);
             // Capturing the main window by reference is sound here, since the dialog runs modally
             // inside this lambda while the main window exists.
             dialog.BackupFirst = [&m] { RunBackup(m); };
             // The command offers its backup through the same RunBackup as the 数据备份 entry.
             dialog.exec();
         }},

        {u"NHelp"_s,             kHelp, {}, u"帮助主题"_s, -1, QKeySequence(Qt::Key_F1),
         [](TFrmMain &m) { ShowHelp(&m, QString()); }},
        {u"NShortCut"_s,         kHelp, {}, u"快捷菜单"_s, -1, {}, showModal<TFrmShortCut>},
    };
    // clang-format on
}

// Both lists go through TFrmMain::OpenChild, so a list already open is reused and placed again.
// The side argument is −1 for the left of the centre and 1 for the right.
QList<CommandRun> overdueLists()
{
    // Side by side: books on the left, magazines on the right of the centre.
    return {[](TFrmMain &main) { placeOverdueList(main.OpenChild<TFrmBookExceedList>(), -1); },
            [](TFrmMain &main) { placeOverdueList(main.OpenChild<TFrmMagzExceedList>(), 1); }};
}

} // namespace tarvo::gui
