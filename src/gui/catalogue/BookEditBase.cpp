#include "BookEditBase.h"

#include "BookMemo.h"
#include "FindPublish.h"
#include "SortSet.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"
#include "gui/framework/FindSupplier.h"

#include "core/app/AppState.h"
#include "core/app/Prompt.h"
#include "core/catalogue/BookRecords.h"
#include "core/catalogue/Isbn.h"
#include "core/catalogue/WordList.h"
#include "core/db/DbError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// The word tables behind the drop-downs, in the order they are filled.
const QStringList kWordTables{u"Bookposi"_s, u"BookLang"_s,  u"BookPrint"_s,
                              u"BookSize"_s, u"Bookgrade"_s, u"Bookattch"_s};

} // namespace

TFrmBookEditBase::TFrmBookEditBase(WindowContext &context, BookTable table, QWidget *parent)
    : TFrmBaseDataEdit(context, tableName(table), parent)
    , m_table(table)
{
    BuildForm();
}

FormFields TFrmBookEditBase::Fields()
{
    return FormFields(tableName(m_table), [this](QWidget *box, const QString &field) { Bind(box, field); });
}

void TFrmBookEditBase::BuildForm()
{
    const FormFields fields = Fields();

    Group1 = new QGroupBox(Panel1);
    PairGrid grid1(Group1, 2);
    Grid1 = grid1.layout();
    grid1.skip(); // the copy's number, where there is one
    EditCodeSet = grid1.add(u"卷册号："_s, fields.text(Group1, u"EditCodeSet"_s, u"CodeSet"_s));
    EditIsbn = fields.text(Group1, u"EditIsbn"_s, u"BookIsbn"_s);
    LbIsbnWarning = new QLabel(Group1);
    LbIsbnWarning->setObjectName(u"LbIsbnWarning"_s);
    LbIsbnWarning->setStyleSheet(u"color: #c00000"_s);
    auto *isbnRow = new QWidget(Group1);
    auto *isbnLayout = new QHBoxLayout(isbnRow);
    isbnLayout->setContentsMargins(0, 0, 0, 0);
    isbnLayout->addWidget(EditIsbn, 1);
    isbnLayout->addWidget(LbIsbnWarning);
    grid1.add(u"ISBN号:"_s, isbnRow);
    EditSort = fields.text(Group1, u"EditSort"_s, u"SortCode"_s);
    grid1.add(u"分类号:"_s, withLookup(EditSort, lookupButton(Group1, u"BtSort"_s), [this] { ChooseSort(); }));
    EditSortNum = grid1.add(u"书次号:"_s, fields.text(Group1, u"EditSortNum"_s, u"SortNum"_s));
    EditScode = grid1.add(u"索书号:"_s, fields.text(Group1, u"EditScode"_s, u"Scode"_s));
    EditName = grid1.add(u"中文名称:"_s, fields.text(Group1, u"EditName"_s, u"Name"_s), 3);
    EditYName = grid1.add(u"原文名称:"_s, fields.text(Group1, u"EditYName"_s, u"YName"_s), 3);
    EditPublisher = fields.text(Group1, u"EditPublisher"_s, u"Publisher"_s);
    grid1.add(u"出版社:"_s,
              withLookup(EditPublisher, lookupButton(Group1, u"BtPublisher"_s), [this] { ChoosePublisher(); }));
    EditWriter = grid1.add(u"作  者:"_s, fields.text(Group1, u"EditWriter"_s, u"Writer"_s));
    EditTranslator = grid1.add(u"译  者:"_s, fields.text(Group1, u"EditTranslator"_s, u"Translator"_s));
    Grid1->setColumnStretch(1, 1);
    Grid1->setColumnStretch(3, 1);

    Group2 = new QGroupBox(Panel1);
    PairGrid grid2(Group2, 3);
    CmbPosi = grid2.add(u"架位:"_s, fields.dropDown(Group2, u"CmbPosi"_s, u"BookPosi"_s));
    CmbLang = grid2.add(u"语言:"_s, fields.dropDown(Group2, u"CmbLang"_s, u"language"_s));
    CmbPrint = grid2.add(u"印刷:"_s, fields.dropDown(Group2, u"CmbPrint"_s, u"Print"_s));
    CmbSize = grid2.add(u"尺寸:"_s, fields.dropDown(Group2, u"CmbSize"_s, u"Size"_s));
    CmbGrade = grid2.add(u"等级:"_s, fields.dropDown(Group2, u"CmbGrade"_s, u"Grade"_s));
    CmbAttach = grid2.add(u"附件:"_s, fields.dropDown(Group2, u"CmbAttach"_s, u"Attach"_s));
    EditPubDate = grid2.add(u"出版日期:"_s, fields.text(Group2, u"EditPubDate"_s, u"PubDate"_s));
    EditRegDate = grid2.add(u"登记日期:"_s, fields.date(Group2, u"EditRegDate"_s, u"RegDate"_s));
    EditPrice = grid2.add(u"书籍价格:"_s, fields.money(Group2, u"EditPrice"_s, u"BookPrice"_s, 4));
    EditAvePrice = grid2.add(u"成本价:"_s, fields.money(Group2, u"EditAvePrice"_s, u"AvePrice"_s, 4));
    EditPage = grid2.add(u"书籍页码:"_s, fields.text(Group2, u"EditPage"_s, u"BookPage"_s));
    EditPubNum = grid2.add(u"版次:"_s, fields.text(Group2, u"EditPubNum"_s, u"PubNum"_s));
    CmbLimit = grid2.add(u"限制外借:"_s, fields.dropDown(Group2, u"CmbLimit"_s, u"IsLimit"_s));
    CmbLimit->addItems({QString(), u"限制"_s});
    EditSupplier = fields.text(Group2, u"EditSupplier"_s, u"Supplier"_s);
    grid2.add(u"供应商:"_s,
              withLookup(EditSupplier, lookupButton(Group2, u"BtSupplier"_s), [this] { ChooseSupplier(); }), 3);
    MemoRemarks = fields.memo(Group2, u"MemoRemarks"_s, u"Remarks"_s, [this] { EditMemo(MemoRemarks, u"图书简介"_s); });
    MemoRemarks1 =
        fields.memo(Group2, u"MemoRemarks1"_s, u"Remarks1"_s, [this] { EditMemo(MemoRemarks1, u"图书摘要"_s); });
    auto *memos = new QHBoxLayout;
    for (const auto &[caption, box] : {std::pair{u"内容简介:"_s, MemoRemarks}, {u"摘  要:"_s, MemoRemarks1}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption + u"（双击放大）"_s, Group2));
        column->addWidget(box);
        memos->addLayout(column);
    }
    grid2.addLine(memos);

    ChkCopy = optionButton<QCheckBox>(Panel1, u"ChkCopy"_s, u"新增时是否复制上一本书信息"_s);
    Options = new QHBoxLayout;
    Options->addWidget(ChkCopy);
    Options->addStretch();
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(Group1);
    layout->addWidget(Group2);
    layout->addLayout(Options);

    for (QWidget *w : {static_cast<QWidget *>(EditIsbn), static_cast<QWidget *>(EditSort),
                       static_cast<QWidget *>(MemoRemarks), static_cast<QWidget *>(MemoRemarks1)})
        w->installEventFilter(this);
    connect(EditIsbn, &QLineEdit::textChanged, this, [this](const QString &isbn) {
        LbIsbnWarning->setText(Isbn::looksMistyped(isbn) ? u"校验位有误"_s : QString());
    });
    // After the base has saved and begun the next record; a refused save leaves
    // the dialog as it was.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmBookEditBase::AfterSaveAdd);
    SetTabChain(nullptr);
}

void TFrmBookEditBase::SetTabChain(QWidget *first)
{
    QList<QWidget *> chain{EditCodeSet, EditIsbn,      EditSort,   EditSortNum,    EditScode,   EditName,
                           EditYName,   EditPublisher, EditWriter, EditTranslator, CmbPosi,     CmbLang,
                           CmbPrint,    CmbSize,       CmbGrade,   CmbAttach,      EditPubDate, EditRegDate,
                           EditPrice,   EditAvePrice,  EditPage,   EditPubNum,     CmbLimit,    EditSupplier,
                           MemoRemarks, MemoRemarks1,  BtSaveAdd,  BtSaveExit,     BtCancelExit};
    if (first)
        chain.prepend(first);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TFrmBookEditBase::showEvent(QShowEvent *event)
{
    paint(this, QColor(204, 236, 255));
    paint(Panel1, QColor(204, 236, 255));
    KeyField = u"Id"_s;
    KeyValue = QString::number(RecordId);
    if (CmbPosi->count() == 0)
        FillDropDowns();
    TFrmBaseDataEdit::showEvent(event);
    ShowRest();
    FocusBox(FirstControl());
}

void TFrmBookEditBase::FillDropDowns()
{
    const QList<QComboBox *> boxes{CmbPosi, CmbLang, CmbPrint, CmbSize, CmbGrade, CmbAttach};
    try {
        for (int i = 0; i < boxes.size(); ++i) {
            const QString typed = boxes.at(i)->currentText();
            boxes.at(i)->addItems(QStringList{QString()} + WordList::words(db(), kWordTables.at(i)));
            boxes.at(i)->setCurrentText(typed);
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
}

bool TFrmBookEditBase::CheckData()
{
    try {
        switch (BookRecords::CheckData(db(), prompt(), m_table, AdoqEdit())) {
        case BookRecords::Refusal::None:
            return true;
        case BookRecords::Refusal::Missing:
            for (QLineEdit *box : {EditName, EditSort}) {
                if (box->text().trimmed().isEmpty()) {
                    FocusBox(box);
                    break;
                }
            }
            return false;
        case BookRecords::Refusal::CodeTaken:
            FocusBox(FirstControl());
            return false;
        case BookRecords::Refusal::NoSuchClass:
            EditSort->clear();
            FocusBox(EditSort);
            return false;
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    return false;
}

void TFrmBookEditBase::BeforeSave()
{
    BookRecords::BeforeSave(db(), m_table, AdoqEdit());
}

bool TFrmBookEditBase::LeaveFocusedBox()
{
    return focusWidget() != EditSort || SortLeft();
}

bool TFrmBookEditBase::SaveData()
{
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    SavedId = AdoqEdit().value(u"Id"_s).toString();
    return true;
}

void TFrmBookEditBase::AfterSaveAdd()
{
    if (AdoqEdit().mode() != EditRecord::Mode::Add || AdoqEdit().isModified())
        return;
    if (ChkCopy->isChecked()) {
        try {
            ChangeRecord(
                [this](EditRecord &record) { BookRecords::copySaved(db(), m_table, SavedId.toLongLong(), record); });
        } catch (const DbError &e) {
            prompt().error(e.message());
        }
    }
    ShowRest();
    FocusBox(FirstControl());
}

void TFrmBookEditBase::FindPublisherByIsbn()
{
    const QString isbn = EditIsbn->text().trimmed();
    if (isbn.isEmpty())
        return;
    const QString publisher = BookRecords::publisherByIsbn(db(), isbn);
    if (!publisher.isEmpty())
        EditPublisher->setText(publisher);
}

bool TFrmBookEditBase::SortLeft()
{
    const bool catalogue = m_table == BookTable::Catalogue;
    if (catalogue && !BookRecords::checkClass(db(), prompt(), EditSort->text())) {
        EditSort->clear();
        AdoqEdit().setValue(u"SortCode"_s, QVariant());
        // A new copy's number within the class it no longer has.
        if (EditMode == 1) {
            for (QLineEdit *box : {EditSortNum, EditScode})
                box->clear();
        }
        return false;
    }
    if (EditMode == 1 && !EditSort->text().trimmed().isEmpty())
        ChangeRecord([this](EditRecord &record) { BookRecords::numberCopy(db(), m_table, record); });
    return true;
}

void TFrmBookEditBase::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    TakeLookupResult(EditSort, u"SortCode"_s, picker.ChosenCode);
}

void TFrmBookEditBase::ChoosePublisher()
{
    TFrmFindPublish lookup(context(), this);
    lookup.exec();
    TakeLookupResult(EditPublisher, u"Publisher"_s, lookup.ResultCode);
}

void TFrmBookEditBase::ChooseSupplier()
{
    TFrmFindSupplier lookup(context(), this);
    lookup.exec();
    TakeLookupResult(EditSupplier, u"Supplier"_s, lookup.ResultCode);
}

void TFrmBookEditBase::EditMemo(QPlainTextEdit *memo, const QString &caption)
{
    TFrmBookMemo editor(caption, memo->toPlainText(), this);
    if (editor.exec() == QDialog::Accepted)
        memo->setPlainText(editor.Text());
}

bool TFrmBookEditBase::eventFilter(QObject *watched, QEvent *event)
{
    try {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (!OperatorLeftBox(event))
                break;
            if (watched == EditSort)
                SortLeft();
            else if (watched == EditIsbn)
                IsbnLeft();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (enter && (watched == MemoRemarks || watched == MemoRemarks1)) {
                BtSaveAdd->setFocus(Qt::TabFocusReason); // shown as focused, as a key put it there
                return true;
            }
            // A new copy is numbered in its class: the title comes next.
            if (enter && watched == EditSort && EditMode == 1) {
                if (SortLeft())
                    FocusBox(EditName);
                return true;
            }
            if (enter && watched == EditIsbn) {
                IsbnEntered();
                focusNextChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

} // namespace tarvo::gui
