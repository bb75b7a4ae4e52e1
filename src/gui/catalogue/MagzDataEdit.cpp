/*
 * The editor of one magazine copy. The constructor builds two groups of entries, each bound
 * through Fields() to a record field, then adds the base's circulation group and sets the tab
 * walk. The core's Magazines functions do the checking, numbering, saving and ISSN lookup; this
 * class hands them the database, the prompt and the edit record. The current/back-issue radios are
 * bound to no field. showEvent sets them from IsNew for a stored copy, and SaveData writes them
 * back to IsNew before the base saves.
 */
#include "MagzDataEdit.h"

#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"

#include "core/app/AppState.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Magazines.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmMagzDataEdit::TFrmMagzDataEdit(WindowContext &context, QWidget *parent)
    : TFrmCatalogueEditBase(context, Collection::magazines().items, &Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzDataEdit"_s);
    setWindowTitle(u"期刊信息"_s);
    // Each fields.text, dropDown, date or money call gives the control's object name and then the
    // record field it edits, e.g. EditPubNo edits PubNo.
    const FormFields fields = Fields();

    auto *group1 = new QGroupBox(Panel1);
    PairGrid grid1(group1, 3);
    grid1.add(u"期刊编号:(条形码)"_s, CopyNumberBox(group1));
    grid1.add(u"ISSN号:"_s, IsbnRow(group1));
    EditPubNo = grid1.add(u"统一刊号:"_s, fields.text(group1, u"EditPubNo"_s, u"PubNo"_s));
    EditPostNo = grid1.add(u"邮发代号:"_s, fields.text(group1, u"EditPostNo"_s, u"PostNo"_s));
    grid1.add(u"分类号:"_s, ClassRow(group1));
    EditSortNum = grid1.add(u"书次号:"_s, fields.text(group1, u"EditSortNum"_s, u"SortNum"_s));
    EditScode = grid1.add(u"索刊号:"_s, fields.text(group1, u"EditScode"_s, u"Scode"_s));
    EditName = grid1.add(u"名  称:"_s, fields.text(group1, u"EditName"_s, u"Name"_s), 3);
    EditWriter = grid1.add(u"编辑部:"_s, fields.text(group1, u"EditWriter"_s, u"Writer"_s));
    CmbPubfreq = grid1.add(u"出版周期:"_s, fields.dropDown(group1, u"CmbPubfreq"_s, u"Pubfreq"_s));
    // The empty first item lets a copy be saved with no frequency.
    CmbPubfreq->addItems({QString(), u"周刊"_s, u"半月刊"_s, u"月刊"_s, u"双月刊"_s, u"季刊"_s, u"日报"_s, u"周报"_s,
                          u"旬报"_s, u"半月报"_s, u"月报"_s});
    EditYear = grid1.add(u"订购年度:"_s, fields.text(group1, u"EditYear"_s, u"Orderyear"_s));
    EditPeriodNo = grid1.add(u"期 号:"_s, fields.text(group1, u"EditPeriodNo"_s, u"PeriodNo"_s));
    // Current and back issues: the radios choose which of the two boxes is shown.
    LbZPeriodNo = new QLabel(u"总期号:"_s, group1);
    EditZPeriodNo = fields.text(group1, u"EditZPeriodNo"_s, u"ZPeriodNo"_s);
    RbNew = new QRadioButton(u"现刊"_s, group1);
    RbNew->setObjectName(u"RbNew"_s);
    RbOld = new QRadioButton(u"过刊"_s, group1);
    RbOld->setObjectName(u"RbOld"_s);
    // A new copy starts as a back issue, so ShowIssueKind at the end of the constructor first
    // shows the missing-issues box.
    RbOld->setChecked(true);
    LbPeriodSt = new QLabel(u"缺 期:"_s, group1);
    EditPeriodSt = fields.text(group1, u"EditPeriodSt"_s, u"PeriodSt"_s);
    auto *issue = new QHBoxLayout;
    issue->addWidget(RbNew);
    issue->addWidget(RbOld);
    issue->addSpacing(12);
    issue->addWidget(LbZPeriodNo);
    issue->addWidget(EditZPeriodNo, 1);
    issue->addWidget(LbPeriodSt);
    issue->addWidget(EditPeriodSt, 1);
    grid1.add(QString(), issue, 3);
    // The odd columns take the spare width, so it goes to the entry columns rather than the label
    // columns.
    grid1.layout()->setColumnStretch(1, 1);
    grid1.layout()->setColumnStretch(3, 1);
    grid1.layout()->setColumnStretch(5, 1);

    auto *group2 = new QGroupBox(Panel1);
    PairGrid grid2(group2, 3);
    AddWordDropDowns(grid2, group2);
    EditPubDate = grid2.add(u"出版日期:"_s, fields.date(group2, u"EditPubDate"_s, u"PubDate"_s));
    EditRegDate = grid2.add(u"登记日期:"_s, fields.date(group2, u"EditRegDate"_s, u"RegDate"_s));
    EditPrice = grid2.add(u"期刊价格:"_s, fields.money(group2, u"EditPrice"_s, u"BookPrice"_s, 4));
    EditAvePrice = grid2.add(u"成本价:"_s, fields.money(group2, u"EditAvePrice"_s, u"AvePrice"_s, 4));
    EditPage = grid2.add(u"期刊页码:"_s, fields.text(group2, u"EditPage"_s, u"BookPage"_s));
    grid2.add(u"限制外借:"_s, LimitBox(group2));
    grid2.add(u"供应商:"_s, SupplierRow(group2), 3);
    MemoRemarks = MemoBox(group2, u"MemoRemarks"_s, u"Remarks"_s, u"期刊目录"_s);
    auto *memo = new QVBoxLayout;
    memo->addWidget(new QLabel(u"目  录:（双击放大）"_s, group2));
    memo->addWidget(MemoRemarks);
    grid2.addLine(memo);

    LayOut({group1, group2, CirculationGroup(Panel1)});
    // Both radios are listed in the tab walk; eventFilter makes them behave as a single stop.
    SetTabChain({EditCode,  EditIsbn,     EditPubNo,     EditPostNo,   EditSort,     EditSortNum,
                 EditScode, EditName,     EditWriter,    CmbPubfreq,   EditYear,     EditPeriodNo,
                 RbNew,     RbOld,        EditZPeriodNo, EditPeriodSt, CmbPosi,      CmbLang,
                 CmbPrint,  CmbSize,      CmbGrade,      CmbAttach,    EditPubDate,  EditRegDate,
                 EditPrice, EditAvePrice, EditPage,      CmbLimit,     EditSupplier, MemoRemarks});

    // The filter lets the radios decide where keys and tab focus go.
    for (QRadioButton *radio : {RbNew, RbOld})
        radio->installEventFilter(this);
    // Only RbNew's toggled is connected: the two radios share a parent and exclude each other, so
    // every change of choice toggles RbNew as well.
    connect(RbNew, &QRadioButton::toggled, this, &TFrmMagzDataEdit::ShowIssueKind);
    // Run once by hand because no toggle has happened yet, so the boxes match the starting choice.
    ShowIssueKind();
}

void TFrmMagzDataEdit::showEvent(QShowEvent *event)
{
    TFrmCatalogueEditBase::showEvent(event);
    // A stored copy opens with the radio of its kind; a new one keeps the choice.
    if (AdoqEdit().mode() == EditRecord::Mode::Edit)
        (AdoqEdit().value(u"IsNew"_s).toBool() ? RbNew : RbOld)->setChecked(true);
}

void TFrmMagzDataEdit::ShowIssueKind()
{
    // Each kind's label and box are shown together and the other pair is hidden, so only one of
    // the two boxes is ever visible.
    const bool current = RbNew->isChecked();
    LbZPeriodNo->setVisible(current);
    EditZPeriodNo->setVisible(current);
    LbPeriodSt->setVisible(!current);
    EditPeriodSt->setVisible(!current);
}

bool TFrmMagzDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The two radios are one stop of the walk: the cursor stands on the chosen one, an
    // arrow key or Space chooses the other, Enter and Tab go on to the box it shows.
    if (watched != RbNew && watched != RbOld)
        return TFrmCatalogueEditBase::eventFilter(watched, event);
    auto *radio = static_cast<QRadioButton *>(watched);
    QRadioButton *other = radio == RbNew ? RbOld : RbNew;
    // Tab or Backtab landing on the unchecked radio passes focus on to the checked one. Example:
    // with RbOld checked, Tab from EditPeriodNo reaches RbNew and is moved on to RbOld. Focus
    // given by the mouse is left where it lands.
    if (event->type() == QEvent::FocusIn && !radio->isChecked()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            other->setFocus(reason);
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Space:
            // With only two radios, every arrow and Space simply flips the choice. Returning true
            // keeps the radio's own key handling from acting as well.
            other->setChecked(true);
            other->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            (RbNew->isChecked() ? EditZPeriodNo : EditPeriodSt)->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Backtab:
            // Goes back to the entry before the radios in the tab walk, passing over the other
            // radio.
            EditPeriodNo->setFocus(Qt::BacktabFocusReason);
            return true;
        default:
            break;
        }
    }
    // Events of the radios that are not handled above, and every event of other controls, go on to
    // the base.
    return TFrmCatalogueEditBase::eventFilter(watched, event);
}

QWidget *TFrmMagzDataEdit::FirstControl() const
{
    return EditCode;
}

void TFrmMagzDataEdit::ShowRest()
{
    // Magazines::startYear receives the business date and may set Orderyear in the record. The
    // entry is then refilled from the record so that it shows the value.
    Magazines::startYear(AdoqEdit(), state().BusinessDate);
    EditYear->setText(AdoqEdit().text(u"Orderyear"_s));
    TFrmCatalogueEditBase::ShowRest();
}

CatalogueRules::Refusal TFrmMagzDataEdit::CheckRecord()
{
    // The core checks the whole record and returns the base's refusal value.
    return Magazines::CheckData(db(), prompt(), AdoqEdit());
}

bool TFrmMagzDataEdit::CheckClass()
{
    // The class check uses the class number typed into EditSort.
    return Magazines::checkClass(db(), prompt(), EditSort->text());
}

void TFrmMagzDataEdit::NumberCopy(EditRecord &record)
{
    Magazines::numberCopy(db(), record);
}

void TFrmMagzDataEdit::CopySaved(qint64 id, EditRecord &record)
{
    Magazines::copySaved(db(), id, record);
}

bool TFrmMagzDataEdit::SaveData()
{
    // The radio choice is put into the record before the base saves, so it is stored with the
    // copy.
    AdoqEdit().setValue(u"IsNew"_s, RbNew->isChecked());
    return TFrmCatalogueEditBase::SaveData();
}

void TFrmMagzDataEdit::BeforeSave()
{
    Magazines::BeforeSave(db(), AdoqEdit());
}

void TFrmMagzDataEdit::IsbnLeft()
{
    // A blank ISSN skips the lookup. Otherwise the record is changed through ChangeRecord, and the
    // core fills it from an earlier issue with that ISSN.
    if (!EditIsbn->text().trimmed().isEmpty())
        ChangeRecord([this](EditRecord &record) { Magazines::copyByIssn(db(), EditIsbn->text(), record); });
}

} // namespace tarvo::gui
