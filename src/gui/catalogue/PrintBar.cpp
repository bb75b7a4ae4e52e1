/*
 * Makes and prints barcode stickers and spine labels from one dialog with two tabs: the first
 * makes a run of labels from a prefix and a number range, and the second adds labels one number at
 * a time for reprinting and lists them in a grid. Two LabelLists, one for each kind, hold what
 * will print. The current list follows the radio pair of the current tab, and switching tab or
 * kind clears it. Print, preview and design all take the current list with the template for its
 * kind from the program's report folder, and pass the company name as an extra value.
 */
#include "PrintBar.h"

#include "BarHelp.h"
#include "gui/app/Guarded.h"
#include "gui/controls/Colours.h"
#include "gui/controls/DataGrid.h"
#include "gui/framework/CardOutput.h"

#include "core/app/AppState.h"
#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "report/CardReport.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// Template file names looked up under the program's report folder, one for stickers and one for
// spine labels.
const QString kStickerTemplate = u"PrintBar.rmf"_s;
const QString kSpineTemplate = u"PrintLab.rmf"_s;

QComboBox *collectionBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Index 0 is books and 1 is magazines; ChosenCollection reads the box by index.
    box->addItems({u"图书"_s, u"期刊"_s});
    return box;
}

QRadioButton *radio(QWidget *parent, const QString &text, const QString &name)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit *edit(QWidget *parent, const QString &name, int width)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(name);
    // Prefix and number entries keep at most 20 characters.
    line->setMaxLength(20);
    line->setFixedWidth(width);
    return line;
}

// A page's choice of stickers or spine labels, with the collection for spine labels.
QGroupBox *kindBox(QWidget *page, const QString &caption, QRadioButton *stickers, QRadioButton *spines,
                   QComboBox *collection)
{
    auto *box = new QGroupBox(caption, page);
    auto *row = new QHBoxLayout(box);
    row->addWidget(stickers);
    row->addWidget(spines);
    row->addSpacing(16);
    row->addWidget(collection);
    row->addStretch(1);
    return box;
}

// What the designer shows when nothing has been made yet.
LabelList samples(LabelList::Kind kind)
{
    // One sample row: a single number for stickers, four values for a spine label.
    LabelList list(kind);
    list.append(kind == LabelList::Kind::Stickers ? QStringList{u"B0000001"_s}
                                                  : QStringList{u"I247.5"_s, u"123"_s, u"上"_s, u"B0000001"_s});
    return list;
}

} // namespace

TFrmPrintBar::TFrmPrintBar(WindowContext &context, QWidget *parent)
    : TFrmBaseD(context, parent)
    , PageControl1(new QTabWidget(this))
    , Rb1(radio(this, u"条形码"_s, u"Rb1"_s))
    , Rb2(radio(this, u"书标"_s, u"Rb2"_s))
    , EditFront(edit(this, u"EditFront"_s, 90))
    , EditFrom(edit(this, u"EditFrom"_s, 130))
    , EditTo(edit(this, u"EditTo"_s, 130))
    , EditQty(new QSpinBox(this))
    , Cbxtype(collectionBox(this, u"Cbxtype"_s))
    , Btmake(new QPushButton(u"生成"_s, this))
    , LabCount(new QLabel(this))
    , Rbb1(radio(this, u"条形码"_s, u"Rbb1"_s))
    , Rbb2(radio(this, u"书标"_s, u"Rbb2"_s))
    , Cbxtypeb(collectionBox(this, u"Cbxtypeb"_s))
    , EditFrontb(edit(this, u"EditFrontb"_s, 90))
    , EditCode(edit(this, u"EditCode"_s, 130))
    , LabCountb(new QLabel(this))
    , DBGrid1(new DataGrid(this))
    , SbtPrint(new QPushButton(u"打印"_s, this))
    , SbtPreview(new QPushButton(u"预览"_s, this))
    , SbtDesign(new QPushButton(u"报表设计"_s, this))
    , SbtHelp(new QPushButton(u"报表帮助"_s, this))
    , BtExit(new QPushButton(u"退出(&E)"_s, this))
{
    setObjectName(u"FrmPrintBar"_s);
    setWindowTitle(u"打印条码书标"_s);
    PageControl1->setObjectName(u"PageControl1"_s);
    EditQty->setObjectName(u"EditQty"_s);
    EditQty->setRange(0, 999);
    EditQty->setValue(1);
    Btmake->setObjectName(u"Btmake"_s);
    Btmake->setAutoDefault(false);
    LabCount->setObjectName(u"LabCount"_s);
    LabCountb->setObjectName(u"LabCountb"_s);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // With auto-default off, none of these becomes the default button, so Enter in EditCode goes
    // to its own handler and does not press print or exit.
    const std::pair<QPushButton *, QString> buttons[] = {{SbtPrint, u"SbtPrint"_s},
                                                         {SbtPreview, u"SbtPreview"_s},
                                                         {SbtDesign, u"SbtDesign"_s},
                                                         {SbtHelp, u"SbtHelp"_s},
                                                         {BtExit, u"BtExit"_s}};
    for (const auto &[button, name] : buttons) {
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setMinimumWidth(84);
    }

    // Print, preview, design and help sit on a coloured strip above the tabs; exit sits at the
    // foot.
    auto *panel = new QWidget(this);
    paint(panel, Colours::ToolBar);
    auto *top = new QHBoxLayout(panel);
    top->setContentsMargins(8, 6, 8, 6);
    for (QPushButton *button : {SbtPrint, SbtPreview, SbtDesign, SbtHelp})
        top->addWidget(button);
    top->addStretch(1);

    auto *printPage = new QWidget;
    QGroupBox *kinds = kindBox(printPage, u"打印内容"_s, Rb1, Rb2, Cbxtype);
    auto *range = new QGridLayout;
    range->addWidget(new QLabel(u"前缀:"_s, printPage), 0, 0);
    range->addWidget(EditFront, 0, 1);
    range->addWidget(new QLabel(u"号码从："_s, printPage), 1, 0);
    range->addWidget(EditFrom, 1, 1);
    range->addWidget(new QLabel(u"到"_s, printPage), 1, 2);
    range->addWidget(EditTo, 1, 3);
    range->addWidget(new QLabel(u"重复个数："_s, printPage), 2, 0);
    range->addWidget(EditQty, 2, 1);
    range->setColumnStretch(4, 1);
    auto *make = new QHBoxLayout;
    make->addWidget(Btmake);
    make->addWidget(LabCount, 1);
    auto *printLayout = new QVBoxLayout(printPage);
    printLayout->addWidget(kinds);
    printLayout->addLayout(range);
    printLayout->addLayout(make);
    printLayout->addStretch(1);

    auto *reprintPage = new QWidget;
    QGroupBox *reprintKinds = kindBox(reprintPage, u"补打内容"_s, Rbb1, Rbb2, Cbxtypeb);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(u"前缀:"_s, reprintPage));
    codeRow->addWidget(EditFrontb);
    codeRow->addSpacing(12);
    codeRow->addWidget(new QLabel(u"图书编号："_s, reprintPage));
    codeRow->addWidget(EditCode);
    codeRow->addWidget(new QLabel(u"(回车)"_s, reprintPage));
    codeRow->addSpacing(12);
    codeRow->addWidget(LabCountb, 1);
    auto *reprintLayout = new QVBoxLayout(reprintPage);
    reprintLayout->addWidget(reprintKinds);
    reprintLayout->addLayout(codeRow);
    reprintLayout->addWidget(DBGrid1, 1);

    // Checked once each pair sits in its own box: until then all four are one group.
    Rb1->setChecked(true);
    Rbb1->setChecked(true);
    PageControl1->addTab(printPage, u"打印"_s);
    PageControl1->addTab(reprintPage, u"补打"_s);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(BtExit);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 8);
    body->addWidget(PageControl1, 1);
    body->addLayout(foot);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(body, 1);
    paint(this, Colours::QueryPanel);
    resize(640, 440);

    // Tab walks each page in the order it is filled in, then the buttons.
    const QList<QWidget *> order{Rb1,      Rb2,        Cbxtype,   EditFront, EditFrom,   EditTo,   EditQty,
                                 Btmake,   Rbb1,       Rbb2,      Cbxtypeb,  EditFrontb, EditCode, DBGrid1->view(),
                                 SbtPrint, SbtPreview, SbtDesign, SbtHelp,   BtExit};
    // Each widget is chained to the next, starting from Rb1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    for (QRadioButton *button : {Rb1, Rb2, Rbb1, Rbb2})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                KindChanged();
        });
    for (QLineEdit *number : {EditFrom, EditTo})
        connect(number, &QLineEdit::editingFinished, number, [number] { number->setText(number->text().trimmed()); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmPrintBar::PageChanged);
    connect(Btmake, &QPushButton::clicked, this, &TFrmPrintBar::BtmakeClick);
    connect(EditCode, &QLineEdit::returnPressed, this, &TFrmPrintBar::EditCodeEnter);
    connect(SbtPrint, &QPushButton::clicked, this, &TFrmPrintBar::SbtPrintClick);
    connect(SbtPreview, &QPushButton::clicked, this, &TFrmPrintBar::SbtPreviewClick);
    connect(SbtDesign, &QPushButton::clicked, this, &TFrmPrintBar::SbtDesignClick);
    connect(SbtHelp, &QPushButton::clicked, this, &TFrmPrintBar::SbtHelpClick);
    connect(BtExit, &QPushButton::clicked, this, &QDialog::reject);
    // Run once so the first tab starts with the right boxes shown, an empty list and the cursor in
    // the prefix.
    PageChanged();
}

QString TFrmPrintBar::ReportFile() const
{
    return SpineLabels() ? kSpineTemplate : kStickerTemplate;
}

const LabelList &TFrmPrintBar::labels() const
{
    return SpineLabels() ? m_spines : m_stickers;
}

bool TFrmPrintBar::SpineLabels() const
{
    // The tab decides which pair counts: tab 0 reads Rb2, tab 1 reads Rbb2.
    return PageControl1->currentIndex() == 0 ? Rb2->isChecked() : Rbb2->isChecked();
}

LabelList &TFrmPrintBar::Current()
{
    return SpineLabels() ? m_spines : m_stickers;
}

const Collection &TFrmPrintBar::ChosenCollection() const
{
    const QComboBox *box = PageControl1->currentIndex() == 0 ? Cbxtype : Cbxtypeb;
    // Any index other than 1 means books.
    return box->currentIndex() == 1 ? Collection::magazines() : Collection::books();
}

void TFrmPrintBar::KindChanged()
{
    // The collection choice only matters for spine labels, so it is hidden while stickers are
    // chosen.
    Cbxtype->setVisible(Rb2->isChecked());
    EditQty->setEnabled(!Rb2->isChecked()); // a copy has one spine
    Cbxtypeb->setVisible(Rbb2->isChecked());
    // The reprint grid shows the list of the kind chosen, begun afresh.
    if (PageControl1->currentIndex() == 1) {
        // Switching kind on the reprint tab throws away the labels added so far, and the grid is
        // rebound to the other list with its own columns.
        Current().clear();
        DBGrid1->setRows(&Current(), Current().fields());
        // Spine rows show four columns and stickers one.
        if (SpineLabels())
            DBGrid1->setColumns({{u"BarCode"_s, u"图书编号"_s, 110},
                                 {u"Scode1"_s, u"分类号"_s, 100},
                                 {u"Scode2"_s, u"书次号"_s, 80},
                                 {u"Scode3"_s, u"卷册"_s, 80}});
        else
            DBGrid1->setColumns({{u"Barcode"_s, u"图书编号"_s, 160}});
    }
    // The count is refreshed on either tab, for the list that is current there.
    ShowCount();
}

void TFrmPrintBar::PageChanged()
{
    const bool making = PageControl1->currentIndex() == 0;
    Btmake->setEnabled(making);
    // Current() already follows the new tab's radio pair. On the make tab this is the only clear;
    // on the reprint tab KindChanged clears the list again and rebinds the grid.
    Current().clear();
    KindChanged();
    (making ? EditFront : EditCode)->setFocus();
}

QLabel *TFrmPrintBar::CountLabel() const
{
    return PageControl1->currentIndex() == 0 ? LabCount : LabCountb;
}

void TFrmPrintBar::ShowCount()
{
    const qsizetype count = Current().count();
    // An empty list shows no text; three stickers, for example, show 共 3 个条形码.
    CountLabel()->setText(count == 0 ? QString()
                                     : u"共 %1 个%2"_s.arg(count).arg(SpineLabels() ? u"书标"_s : u"条形码"_s));
}

void TFrmPrintBar::BtmakeClick()
{
    QString refusal;
    Guarded(prompt(), [this, &refusal] {
        // Spine labels are made with the database for the chosen collection; stickers come from
        // the prefix, the range and the repeat count alone.
        refusal = SpineLabels() ? Labels::makeSpineLabels(db(), ChosenCollection(), m_spines, EditFront->text(),
                                                          EditFrom->text(), EditTo->text())
                                : Labels::makeStickers(m_stickers, EditFront->text(), EditFrom->text(), EditTo->text(),
                                                       EditQty->value());
    });
    // The count is refreshed before any refusal is shown, so it matches whatever was made.
    ShowCount();
    if (!refusal.isEmpty())
        prompt().info(refusal);
}

void TFrmPrintBar::EditCodeEnter()
{
    const QString number = EditCode->text().trimmed();
    // found starts true, so stickers, which are never looked up, never report a missing number.
    bool found = true;
    Guarded(prompt(), [this, &number, &found] {
        if (SpineLabels())
            found = Labels::addSpineReprint(db(), ChosenCollection(), m_spines, number);
        else
            Labels::addStickerReprint(m_stickers, EditFrontb->text(), number);
    });
    // The grid is told of the new rows and moves to the last one; with an empty list that row is
    // -1.
    DBGrid1->rowsChanged();
    DBGrid1->setCurrentRow(int(Current().count()) - 1);
    EditCode->clear();
    ShowCount();
    // This replaces the count text just shown, and a blank entry is never reported: number 123 not
    // found among books shows 没有编号为 123 的 followed by the collection's item word.
    if (!found && !number.isEmpty())
        CountLabel()->setText(u"没有编号为 %1 的%2"_s.arg(number, ChosenCollection().itemWord));
}

QString TFrmPrintBar::TemplatePath() const
{
    // The template sits in report/ under the program folder, for example report/PrintLab.rmf for
    // spine labels.
    return QDir(programFolder()).filePath(u"report/"_s + ReportFile());
}

std::optional<report::CardReport> TFrmPrintBar::Prepare()
{
    // Nothing prints from an empty list; the operator is told to make labels first.
    if (Current().count() == 0) {
        prompt().info(u"没有要打印的标签，请先生成！"_s);
        return std::nullopt;
    }
    QString error;
    // A template that fails to load shows the loader's error, and nothing prints.
    std::optional<report::CardTemplate> layout = report::CardTemplate::load(TemplatePath(), &error);
    if (!layout) {
        prompt().error(error);
        return std::nullopt;
    }
    // The report reads the current list's rows and fields, plus CorpName from the system
    // parameters.
    return report::CardReport(std::move(*layout), report::CardData(&Current(), Current().fields(),
                                                                   {{u"CorpName"_s, state().sysParams.CorpName}}));
}

void TFrmPrintBar::SbtPrintClick()
{
    Guarded(prompt(), [this] {
        // When Prepare returns nothing it has already told the operator why.
        if (const auto labels = Prepare())
            PrintCards(this, context(), *labels, SpineLabels() ? u"书标"_s : u"条形码"_s);
    });
}

void TFrmPrintBar::SbtPreviewClick()
{
    Guarded(prompt(), [this] {
        // Preview follows the same path as print, with the same kind word.
        if (const auto labels = Prepare())
            PreviewCards(this, context(), *labels, SpineLabels() ? u"书标"_s : u"条形码"_s);
    });
}

void TFrmPrintBar::SbtDesignClick()
{
    // With no labels made yet, the designer gets the sample of the current kind, so the template
    // has a row to show.
    const LabelList example = samples(Current().kind());
    // shown may refer to example, which lives until DesignCards returns.
    const LabelList &shown = Current().count() > 0 ? Current() : example;
    DesignCards(this, context(), TemplatePath(),
                report::CardData(&shown, shown.fields(), {{u"CorpName"_s, state().sysParams.CorpName}}));
}

void TFrmPrintBar::SbtHelpClick()
{
    TFrmBarHelp help(context(), this);
    help.exec();
}

} // namespace tarvo::gui
