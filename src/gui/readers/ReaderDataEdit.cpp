/*
 * The edit dialog for one ReaderInfo record. The constructor binds each entry box to its field
 * through FormFields and adds six loan counters and a photo frame, none of them bound. What the
 * binding does not show is set by ShowRest, which runs on every show and again once BtSaveAdd has
 * left a fresh record. Checks run in two places: when the operator leaves the number or type box,
 * caught in eventFilter, and before a save in CheckData through Readers::CheckData. OldCode holds
 * the number to fall back to on a clash, and SavedCode holds the last saved number for the list.
 */
#include "ReaderDataEdit.h"

#include "FindReaderSort.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"

#include "core/app/ProgramFolder.h"
#include "core/app/Prompt.h"
#include "core/db/DbError.h"
#include "core/readers/Readers.h"
#include "gui/controls/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmReaderDataEdit::TFrmReaderDataEdit(WindowContext &context, QWidget *parent)
    : TFrmBaseDataEdit(context, u"ReaderInfo"_s, parent)
{
    setObjectName(u"FrmReaderDataEdit"_s);
    setWindowTitle(u"读者信息"_s);

    // Made in tab order; the number box is bound first, as a new record begins there.
    const FormFields fields(u"ReaderInfo"_s, [this](QWidget *box, const QString &field) { Bind(box, field); });
    auto *group1 = new QGroupBox(Panel1);
    PairGrid grid1(group1, 2);
    EditCode = grid1.add(u"读者编号:"_s, fields.text(group1, u"EditCode"_s, u"Code"_s));
    EditName = grid1.add(u"读者姓名:"_s, fields.text(group1, u"EditName"_s, u"Name"_s));
    EditSort = fields.text(group1, u"EditSort"_s, u"SortCode"_s);
    auto *sortButton = lookupButton(group1, u"SpeedButton1"_s);
    for (QWidget *w : {static_cast<QWidget *>(EditSort), static_cast<QWidget *>(sortButton)})
        w->setToolTip(u"点击按钮或按+/F5键选择设定数据"_s);
    // Pressing + in the type box opens the same lookup as the button.
    onKey(EditSort, Qt::Key_Plus, [this] { ChooseSort(); });
    grid1.add(u"读者类别:"_s, withLookup(EditSort, sortButton, [this] { ChooseSort(); }));
    // Two choices only; ShowRest removes the selection when the stored value is empty.
    CmbSax = grid1.add(u"性  别:"_s, fields.choices(group1, u"CmbSax"_s, u"Sax"_s, {u"男"_s, u"女"_s}));
    EditTelDay = grid1.add(u"电话(日):"_s, fields.text(group1, u"EditTelDay"_s, u"TelDay"_s));
    EditTelNight = grid1.add(u"电话(夜):"_s, fields.text(group1, u"EditTelNight"_s, u"TelNight"_s));
    EditHandTel = grid1.add(u"手  机:"_s, fields.text(group1, u"EditHandTel"_s, u"HandTel"_s));
    EditCardId = grid1.add(u"身份证号:"_s, fields.text(group1, u"EditCardId"_s, u"CardId"_s));
    // All 18 characters of an identity card number in view.
    EditCardId->setMinimumWidth(EditCardId->fontMetrics().horizontalAdvance(QString(20, u'0')));
    EditBornDate = grid1.add(u"出生年月:"_s, fields.text(group1, u"EditBornDate"_s, u"BornDate"_s));
    CmbDept = grid1.add(u"部  门:"_s, fields.dropDown(group1, u"CmbDept"_s, u"Department"_s));
    EditRegDate = grid1.add(u"登记日期:"_s, fields.date(group1, u"EditRegDate"_s, u"RegDate"_s));

    auto *group2 = new QGroupBox(Panel1);
    PairGrid grid2(group2, 1);
    EditAddr = grid2.add(u"地址:"_s, fields.text(group2, u"EditAddr"_s, u"Addr"_s));
    EditEmail = grid2.add(u"E_mail:"_s, fields.text(group2, u"EditEmail"_s, u"E_mail"_s));
    EditRemarks = grid2.add(u"备注:"_s, fields.text(group2, u"EditRemarks"_s, u"Remarks"_s));
    EditDepoSum = fields.money(group2, u"EditDepoSum"_s, u"DepoSum"_s, 2, Qt::AlignLeft | Qt::AlignVCenter);
    ChkIsstop = fields.check(group2, u"ChkIsstop"_s, u"Isstop"_s, u"停用否"_s);
    auto *depositRow = new QHBoxLayout;
    depositRow->addWidget(EditDepoSum);
    depositRow->addWidget(ChkIsstop);
    depositRow->addStretch();
    grid2.add(u"押金:"_s, depositRow);

    auto *group3 = new QGroupBox(Panel1);
    PairGrid grid3(group3, 2);
    const QList<std::pair<QString, QString>> counterFields{
        {u"BookQty"_s, u"未还本数(图书):"_s}, {u"BookQty1"_s, u"未还本数(期刊):"_s},
        {u"Times"_s, u"借书次数(图书):"_s},   {u"Times1"_s, u"借书次数(期刊):"_s},
        {u"Overdue"_s, u"超期次数(图书):"_s}, {u"Overdue1"_s, u"超期次数(期刊):"_s}};
    // The counters are plain display boxes, not bound; Counters keeps each box with its field so
    // that ShowRest can fill it from the record.
    for (const auto &[field, caption] : counterFields) {
        QLineEdit *box = grid3.add(caption, shownBox(group3, u"Edit"_s + field));
        box->setMaximumWidth(70);
        Counters.append({box, field});
    }

    auto *photoFrame = new QWidget(Panel1);
    SBtIn = new QToolButton(photoFrame);
    SBtIn->setObjectName(u"SBtIn"_s);
    SBtIn->setText(u"连接相片"_s);
    SBtIn->setFocusPolicy(Qt::NoFocus);
    SpeedButton2 = new QToolButton(photoFrame);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"取消"_s);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    Image1 = new QLabel(photoFrame);
    Image1->setObjectName(u"Image1"_s);
    Image1->setFrameShape(QFrame::Box);
    Image1->setFixedSize(130, 160);
    Image1->setAlignment(Qt::AlignCenter);
    auto *photoButtons = new QHBoxLayout;
    photoButtons->addWidget(SBtIn);
    photoButtons->addWidget(SpeedButton2);
    auto *photoLayout = new QVBoxLayout(photoFrame);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    photoLayout->addLayout(photoButtons);
    photoLayout->addWidget(Image1);
    photoLayout->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(group1);
    left->addWidget(group2);
    left->addWidget(group3);
    auto *layout = new QHBoxLayout(Panel1);
    layout->addLayout(left, 1);
    layout->addWidget(photoFrame);

    // The filter watches these three boxes: number and type for the checks on leaving, remarks for
    // Enter.
    for (QWidget *box :
         {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(EditSort), static_cast<QWidget *>(EditRemarks)})
        box->installEventFilter(this);
    connect(SBtIn, &QToolButton::clicked, this, &TFrmReaderDataEdit::LinkPhoto);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmReaderDataEdit::RemovePhoto);
    // After the base has saved and begun the next reader; a refused save leaves
    // the dialog as it was.
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        // Add mode with no change yet is how the fresh record is recognised.
        if (AdoqEdit().mode() == EditRecord::Mode::Add && !AdoqEdit().isModified())
            ShowRest();
    });
}

void TFrmReaderDataEdit::showEvent(QShowEvent *event)
{
    // Departments are loaded once, on the first show; the typed text is put back because filling
    // the list can change the current text.
    if (CmbDept->count() == 0) {
        try {
            const QString typed = CmbDept->currentText();
            CmbDept->addItems(Readers::departments(db()));
            CmbDept->setCurrentText(typed);
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    }
    TFrmBaseDataEdit::showEvent(event);
    // ShowRest runs after the base's show handling, on every show.
    ShowRest();
}

void TFrmReaderDataEdit::ShowRest()
{
    // An empty stored sex shows no selection rather than the first choice.
    if (AdoqEdit().text(u"Sax"_s).isEmpty())
        CmbSax->setCurrentIndex(-1);
    for (const auto &[box, field] : Counters)
        box->setText(AdoqEdit().value(field).toString());
    // A newly shown record starts with no photo linked in this opening.
    PhotoFile.clear();
    ShowPhoto();
    // OldCode starts from the stored number, the fallback for a clash on leaving the box.
    OldCode = AdoqEdit().text(u"Code"_s);
    FocusBox(EditCode);
}

void TFrmReaderDataEdit::ShowPhoto()
{
    QPixmap picture;
    // Readers::photo gets the stored image bytes, the photo file name and the program folder; when
    // no picture loads from what it returns, the frame is emptied. A loaded picture is stretched
    // to the frame's inside, ignoring its proportions.
    if (picture.loadFromData(Readers::photo(AdoqEdit().value(u"PhotoBmp"_s).toByteArray(), AdoqEdit().text(u"Photo"_s),
                                            programFolder())))
        Image1->setPixmap(
            picture.scaled(Image1->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        Image1->clear();
}

bool TFrmReaderDataEdit::CheckData()
{
    try {
        // Each refusal puts focus where the operator has to act; a database error counts as a
        // refusal.
        switch (Readers::CheckData(db(), prompt(), AdoqEdit())) {
        case Readers::Refusal::None:
            return true;
        case Readers::Refusal::Missing:
            // Focus goes to the first empty box of number, name and type, in that order.
            for (QLineEdit *box : {EditCode, EditName, EditSort}) {
                if (box->text().trimmed().isEmpty()) {
                    box->setFocus();
                    break;
                }
            }
            return false;
        case Readers::Refusal::CodeTaken:
            // Taken meanwhile: a new reader's box is emptied, an existing reader's number restored.
            EditCode->setText(Readers::storedCode(AdoqEdit()));
            EditCode->setFocus();
            return false;
        case Readers::Refusal::NoSuchType:
            // An unknown type is emptied so that the operator must choose again.
            EditSort->clear();
            EditSort->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    return false;
}

void TFrmReaderDataEdit::BeforeSave()
{
    Readers::BeforeSave(db(), AdoqEdit());
}

bool TFrmReaderDataEdit::SaveData()
{
    // SavedCode and OldCode change only after the base has saved.
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    SavedCode = AdoqEdit().text(u"Code"_s);
    OldCode = SavedCode;
    return true;
}

void TFrmReaderDataEdit::EditCodeExit()
{
    // The reader's own stored number is no clash.
    if (Readers::checkCode(db(), prompt(), EditCode->text(), Readers::storedCode(AdoqEdit())))
        return;
    // On a clash, an existing reader (EditMode 2) gets back the number it had when the box was
    // entered; otherwise the box is emptied.
    EditCode->setText(EditMode == 2 ? OldCode : QString());
}

void TFrmReaderDataEdit::EditSortExit()
{
    if (!Readers::checkType(db(), prompt(), EditSort->text()))
        EditSort->clear();
}

void TFrmReaderDataEdit::ChooseSort()
{
    TFrmFindReaderSort lookup(context(), this);
    lookup.exec();
    // lookup.ResultCode is passed on whatever way the lookup was closed.
    TakeLookupResult(EditSort, u"SortCode"_s, lookup.ResultCode);
}

void TFrmReaderDataEdit::LinkPhoto()
{
    // The search starts in the Bmp folder under the program folder; an empty name stops here.
    const QString file = chooseFileToOpen(this, u"查找相片"_s, QDir(programFolder()).filePath(u"Bmp"_s),
                                          u"图片 (*.bmp *.jpg *.jpeg *.png *.gif);;所有文件 (*)"_s);
    if (file.isEmpty())
        return;
    // When the file cannot be linked, PhotoFile and the shown picture stay as they were.
    if (!Readers::linkPhoto(AdoqEdit(), file)) {
        prompt().info(u"相片文件无法读取！"_s);
        return;
    }
    PhotoFile = file;
    ShowPhoto();
}

void TFrmReaderDataEdit::RemovePhoto()
{
    PhotoFile.clear();
    Readers::removePhoto(AdoqEdit());
    ShowPhoto();
}

bool TFrmReaderDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the number box records its trimmed text, the number that EditCodeExit falls back to
    // on a clash.
    if (event->type() == QEvent::FocusIn && watched == EditCode) {
        OldCode = EditCode->text().trimmed();
    } else if ((watched == EditCode || watched == EditSort) && OperatorLeftBox(event)) {
        try {
            // A database error from either check is reported, and the event still passes on to the
            // base filter.
            watched == EditCode ? EditCodeExit() : EditSortExit();
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the remarks box moves focus to BtSaveAdd and is swallowed, so it does not reach
        // the base.
        if (watched == EditRemarks && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            BtSaveAdd->setFocus(Qt::TabFocusReason); // shown as focused, as a key put it there
            return true;
        }
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

} // namespace tarvo::gui
