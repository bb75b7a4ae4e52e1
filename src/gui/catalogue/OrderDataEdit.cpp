/*
 * Builds the order-line edit form for either collection from the collection's orders table,
 * binding each box to its column through FormFields; the book and magazine forms differ in labels
 * and in the fields shown. An event filter on the number, price, quantity and remarks boxes fills
 * in the amount when price or quantity is left, checks a new number when it is left, and sends
 * Enter in the remarks to the save-and-add button. The check before saving is made by Orders,
 * which decides the refusal; the form only moves the cursor to the box to fix. StartLine runs each
 * time the form is shown and after each save-and-add.
 */
#include "OrderDataEdit.h"

#include "BookMemo.h"
#include "FindPublish.h"
#include "SortSet.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"

#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/catalogue/Orders.h"
#include "core/catalogue/WordList.h"
#include "core/db/DbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmOrderDataEdit::TFrmOrderDataEdit(WindowContext &context, const Collection &collection, QWidget *parent)
    : TFrmBaseDataEdit(context, collection.orders, parent)
    , m_collection(collection)
{
    setWindowTitle(u"征订信息"_s);
    setMinimumWidth(740);
    const bool books = collection.isBooks();
    // Every box made through fields is bound to its column by Bind, so loading and saving go
    // through the base.
    const FormFields fields(collection.orders, [this](QWidget *box, const QString &field) { Bind(box, field); });
    PairGrid grid(Panel1, 2);
    grid.layout()->setContentsMargins(12, 12, 12, 6);
    EditCode = grid.add(u"登记编号:"_s, fields.text(Panel1, u"EditCode"_s, u"Code"_s));
    EditName = grid.add(books ? u"中文名称:"_s : u"期刊名称:"_s, fields.text(Panel1, u"EditName"_s, u"Name"_s));
    if (books)
        grid.add(u"原文名称:"_s, fields.text(Panel1, u"EditYName"_s, u"YName"_s), 3);
    EditSort = fields.text(Panel1, u"EditSort"_s, u"Sortcode"_s);
    // Class and publisher each get a lookup button beside the box, which opens a picker and writes
    // the choice back.
    grid.add(u"分类号:"_s, withLookup(EditSort, lookupButton(Panel1, u"BtSort"_s), [this] { ChooseSort(); }));
    EditPublisher = fields.text(Panel1, u"EditPublisher"_s, u"Publisher"_s);
    grid.add(u"出版社:"_s,
             withLookup(EditPublisher, lookupButton(Panel1, u"BtPublisher"_s), [this] { ChoosePublisher(); }));
    grid.add(books ? u"作  者:"_s : u"编辑部:"_s, fields.text(Panel1, u"EditWriter"_s, u"Writer"_s));
    if (books) {
        grid.add(u"译  者:"_s, fields.text(Panel1, u"EditTranslator"_s, u"Translator"_s));
        grid.add(u"ISBN号:"_s, fields.text(Panel1, u"EditIsbn"_s, u"BookIsbn"_s));
    } else {
        // The period list starts with an empty item, so a line can be left without a period.
        grid.add(u"出版周期:"_s, fields.dropDown(Panel1, u"CmbPubfreq"_s, u"Pubfreq"_s))
            ->addItems({QString(), u"周刊"_s, u"半月刊"_s, u"月刊"_s, u"双月刊"_s, u"季刊"_s, u"日报"_s, u"周报"_s,
                        u"旬报"_s, u"半月报"_s, u"月报"_s});
        // Magazines keep their ISSN in the same BookIsbn column that books use for the ISBN.
        grid.add(u"ISSN号:"_s, fields.text(Panel1, u"EditIsbn"_s, u"BookIsbn"_s));
        grid.add(u"统一刊号:"_s, fields.text(Panel1, u"EditPubNo"_s, u"PubNo"_s));
        grid.add(u"邮发代号:"_s, fields.text(Panel1, u"EditPostNo"_s, u"PostNo"_s));
        grid.add(u"起止订期:"_s, fields.text(Panel1, u"EditOrderPeriod"_s, u"OrderPeriod"_s));
        grid.add(u"创刊年:"_s, fields.text(Panel1, u"EditStartYear"_s, u"StartYear"_s));
    }
    auto *language = grid.add(u"语  系:"_s, fields.dropDown(Panel1, u"CmbLang"_s, u"Language"_s));
    EditPrice =
        grid.add(books ? u"书籍价格:"_s : u"期刊价格:"_s, fields.money(Panel1, u"EditPrice"_s, u"BookPrice"_s, 4));
    EditQty = grid.add(u"订购数量:"_s, fields.whole(Panel1, u"EditQty"_s, u"RegQty"_s));
    grid.add(u"已到数量:"_s, fields.whole(Panel1, u"EditBeBuy"_s, u"BeBuy"_s));
    EditSum = grid.add(u"订购金额:"_s, fields.money(Panel1, u"EditSum"_s, u"BookSum"_s, 2));
    grid.add(books ? u"订购日期:"_s : u"预订日期:"_s, fields.date(Panel1, u"EditRegDate"_s, u"RegDate"_s));
    grid.add(u"联系电话:"_s, fields.text(Panel1, u"EditTel"_s, u"Tel"_s));
    grid.add(u"联系人:"_s, fields.text(Panel1, u"EditLinkMan"_s, u"LinkMan"_s));
    grid.add(u"开户行:"_s, fields.text(Panel1, u"EditBank"_s, u"Bank"_s));
    grid.add(u"通信地址:"_s, fields.text(Panel1, u"EditAddr"_s, u"Addr"_s), 3);
    grid.add(u"银行帐号:"_s, fields.text(Panel1, u"EditBankNo"_s, u"BankNo"_s));
    grid.skip();
    MemoRemarks =
        fields.memo(Panel1, u"MemoRemarks"_s, u"Remarks"_s, [this] { enlargeMemo(MemoRemarks, u"备注"_s, this); });
    MemoRemarks->setMaximumHeight(70);
    grid.add(u"备  注:"_s, MemoRemarks, 3);
    grid.layout()->setColumnStretch(1, 1);
    grid.layout()->setColumnStretch(3, 1);
    // The language list is read from the BookLang word list; if the read fails, the error is shown
    // and the form still opens with the box empty.
    try {
        language->addItems(QStringList{QString()} + WordList::words(db(), u"BookLang"_s));
    } catch (const DbError &e) {
        prompt().error(e.message());
    }

    // Only these four boxes pass through eventFilter.
    for (QWidget *box : {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(EditPrice),
                         static_cast<QWidget *>(EditQty), static_cast<QWidget *>(MemoRemarks)})
        box->installEventFilter(this);
    // After the base has saved and begun the next line.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmOrderDataEdit::StartLine);
}

void TFrmOrderDataEdit::showEvent(QShowEvent *event)
{
    TFrmBaseDataEdit::showEvent(event);
    // StartLine reads EditMode, so it runs again each time the form is shown.
    StartLine();
}

void TFrmOrderDataEdit::StartLine()
{
    // In mode 2 the number of a stored line can't be changed; in mode 1 it is open.
    EditCode->setReadOnly(EditMode == 2);
    FocusBox(EditMode == 2 ? EditName : EditCode);
}

void TFrmOrderDataEdit::ShowAmount()
{
    // Orders::amount returns an invalid value when it can't compute one, and the sum is then left
    // as it was. Otherwise two decimals are kept and trailing zeros, with a bare point, are
    // dropped: 12.50 shows as 12.5, 30.00 as 30, 0.00 as 0.
    const QVariant amount = Orders::amount(EditQty->text(), EditPrice->text());
    if (amount.isValid())
        EditSum->setText(QString::number(amount.toDouble(), 'f', 2).remove(QRegularExpression(u"\\.?0+$"_s)));
}

bool TFrmOrderDataEdit::CheckData()
{
    try {
        // Orders makes the checks and any prompts; here only the cursor is placed by the kind of
        // refusal.
        switch (Orders::CheckData(db(), prompt(), m_collection, AdoqEdit())) {
        case Orders::Refusal::None:
            return true;
        case Orders::Refusal::Missing:
            // A missing value is put down to the number when it is blank, and otherwise to the
            // title.
            FocusBox(EditCode->text().trimmed().isEmpty() ? EditCode : EditName);
            return false;
        case Orders::Refusal::CodeTaken:
            // A number already in use is cleared, so another must be typed.
            EditCode->clear();
            FocusBox(EditCode);
            return false;
        }
    } catch (const DbError &e) {
        prompt().error(e.message());
    }
    // Reached after a database error, so the save is refused.
    return false;
}

bool TFrmOrderDataEdit::SaveData()
{
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Read from the saved record only after the base's save succeeds; a failed save leaves
    // SavedCode as it was.
    SavedCode = AdoqEdit().text(u"Code"_s);
    return true;
}

void TFrmOrderDataEdit::ChooseSort()
{
    TFrmSortSet picker(context(), this);
    picker.exec();
    // The picker's choice is passed on whatever exec returned.
    TakeLookupResult(EditSort, u"Sortcode"_s, picker.ChosenCode);
}

void TFrmOrderDataEdit::ChoosePublisher()
{
    TFrmFindPublish lookup(context(), this);
    lookup.exec();
    TakeLookupResult(EditPublisher, u"Publisher"_s, lookup.ResultCode);
}

bool TFrmOrderDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Work is done only on a focus-out that OperatorLeftBox accepts.
    if (event->type() == QEvent::FocusOut && OperatorLeftBox(event)) {
        if (watched == EditPrice || watched == EditQty) {
            ShowAmount();
        } else if (watched == EditCode && EditMode == 1) {
            try {
                if (!Orders::checkCode(db(), prompt(), m_collection, EditCode->text()))
                    EditCode->clear();
            } catch (const DbError &e) {
                prompt().error(e.message());
            }
        }
    } else if (watched == MemoRemarks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the remarks moves to save-and-add instead of breaking the line, and
            // returning true keeps the key from the box.
            BtSaveAdd->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // All other events, and the focus-outs handled above, go on to the base.
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

TFrmBookShortDataEdit::TFrmBookShortDataEdit(WindowContext &context, QWidget *parent)
    : TFrmOrderDataEdit(context, Collection::books(), parent)
{
    setObjectName(u"FrmBookShortDataEdit"_s);
    setWindowTitle(u"图书征订"_s);
}

TFrmMagzOrderDataEdit::TFrmMagzOrderDataEdit(WindowContext &context, QWidget *parent)
    : TFrmOrderDataEdit(context, Collection::magazines(), parent)
{
    setObjectName(u"FrmMagzOrderDataEdit"_s);
}

} // namespace tarvo::gui
