/*
 * A read-only help dialog that shows fixed instructions for printing barcodes and labels and for
 * laying them out in the report designer. Its one button closes it through accept.
 */
#include "BarHelp.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Shown as plain text, so the blank lines between the numbered paragraphs are the only layout. The
// full-width quotation marks need no escaping in the literal.
const QString kHints =
    u"1、打印条形码：在“打印”页选择“条形码”，输入前缀（可不填）、起始号码和终止号码（由小到大，"
    "位数相同），设定每个号码的重复个数，按“生成”，再按“预览”查看或按“打印”打印。"
    "书标按号码范围取已编目的图书或期刊；个别损坏的条码或书标可在“补打”页逐个输入编号后回车补打。\n\n"
    "2、设置条码和版面：按“报表设计”打开设计窗口。单击条码，在右侧选择条码类型"
    "（Code 128、Code 39、EAN-13、QR 码）、是否在条码下显示号码，拖动或输入高度和宽度；"
    "在“卡片与纸张”的“预设”中选择不干胶纸或标签打印机卷纸，或自行设定纸张、标签大小、每页横排和竖排个数、间距，"
    "然后保存。\n\n"
    "3、移动和调整对象：单击选中对象后，用方向键移动，按住 Shift 再按方向键改变大小，"
    "按 Delete 删除；也可以用鼠标拖动对象或其边角。"_s;

} // namespace

TFrmBarHelp::TFrmBarHelp(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
{
    setObjectName(u"FrmBarHelp"_s);
    setWindowTitle(u"报表帮助"_s);
    auto *text = new QPlainTextEdit(kHints, this);
    text->setObjectName(u"Memo1"_s);
    text->setReadOnly(true);
    // The minimum size keeps the long paragraphs readable; the layout gives the text all the extra
    // height.
    text->setMinimumSize(460, 300);
    auto *exit = new QPushButton(u"退出(&E)"_s, this);
    exit->setObjectName(u"BtExit"_s);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(foot);
}

} // namespace tarvo::gui
