/*
 * The shared editor for a book description, used for catalogued copies and for pre-catalogue
 * entries. BuildForm lays out two group boxes of field widgets and sets the Tab order from
 * DescriptionChain, which subclasses extend. The record check, copy numbering, copying after save
 * and the pre-save step are passed to BookRecords with the table this editor serves. Only the
 * catalogue is given Collection::books() and has its class checked. An entered ISBN fills in the
 * publisher, and 联机套录 copies a chosen online MARC record into the record through ChangeRecord.
 */
#include "BookEditBase.h"

#include "FindPublish.h"
#include "OnlineCatalogue.h"
#include "gui/controls/DateBox.h"
#include "gui/controls/FieldWidgets.h"

#include "core/catalogue/BookRecords.h"
#include "core/catalogue/Collection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

TFrmBookEditBase::TFrmBookEditBase(WindowContext &context, BookTable table, QWidget *parent)
    : TFrmCatalogueEditBase(context, tableName(table), table == BookTable::Catalogue ? &Collection::books() : nullptr,
                            parent)
    , m_table(table)
{
    BuildForm();
}

void TFrmBookEditBase::BuildForm()
{
    const FormFields fields = Fields();

    Group1 = new QGroupBox(Panel1);
    PairGrid grid1(Group1, 2);
    // Grid1 is kept so that subclasses can place widgets into the grid after it is built, as
    // TFrmBookDataEdit does at cell 0,0.
    Grid1 = grid1.layout();
    grid1.skip(); // the copy's number, where there is one
    EditCodeSet = grid1.add(u"卷册号："_s, fields.text(Group1, u"EditCodeSet"_s, u"CodeSet"_s));
    QWidget *isbnRow = IsbnRow(Group1);
    BtOnline = new QPushButton(u"联机套录"_s, isbnRow);
    BtOnline->setObjectName(u"BtOnline"_s);
    BtOnline->setAutoDefault(false);
    BtOnline->setFocusPolicy(Qt::NoFocus); // off the Tab walk of the boxes
    connect(BtOnline, &QPushButton::clicked, this, &TFrmBookEditBase::CopyOnline);
    // The button is appended to the ISBN row's own layout, so IsbnRow must give that row a
    // QHBoxLayout.
    static_cast<QHBoxLayout *>(isbnRow->layout())->addWidget(BtOnline);
    grid1.add(u"ISBN号:"_s, isbnRow);
    grid1.add(u"分类号:"_s, ClassRow(Group1));
    EditSortNum = grid1.add(u"书次号:"_s, fields.text(Group1, u"EditSortNum"_s, u"SortNum"_s));
    EditScode = grid1.add(u"索书号:"_s, fields.text(Group1, u"EditScode"_s, u"Scode"_s));
    EditName = grid1.add(u"中文名称:"_s, fields.text(Group1, u"EditName"_s, u"Name"_s), 3);
    EditYName = grid1.add(u"原文名称:"_s, fields.text(Group1, u"EditYName"_s, u"YName"_s), 3);
    EditPublisher = fields.text(Group1, u"EditPublisher"_s, u"Publisher"_s);
    grid1.add(u"出版社:"_s,
              withLookup(EditPublisher, lookupButton(Group1, u"BtPublisher"_s), [this] { ChoosePublisher(); }));
    EditWriter = grid1.add(u"作  者:"_s, fields.text(Group1, u"EditWriter"_s, u"Writer"_s));
    EditTranslator = grid1.add(u"译  者:"_s, fields.text(Group1, u"EditTranslator"_s, u"Translator"_s));
    // Only columns 1 and 3 stretch; the other columns keep their natural width.
    Grid1->setColumnStretch(1, 1);
    Grid1->setColumnStretch(3, 1);

    Group2 = new QGroupBox(Panel1);
    PairGrid grid2(Group2, 3);
    AddWordDropDowns(grid2, Group2);
    EditPubDate = grid2.add(u"出版日期:"_s, fields.text(Group2, u"EditPubDate"_s, u"PubDate"_s));
    EditRegDate = grid2.add(u"登记日期:"_s, fields.date(Group2, u"EditRegDate"_s, u"RegDate"_s));
    EditPrice = grid2.add(u"书籍价格:"_s, fields.money(Group2, u"EditPrice"_s, u"BookPrice"_s, 4));
    EditAvePrice = grid2.add(u"成本价:"_s, fields.money(Group2, u"EditAvePrice"_s, u"AvePrice"_s, 4));
    EditPage = grid2.add(u"书籍页码:"_s, fields.text(Group2, u"EditPage"_s, u"BookPage"_s));
    EditPubNum = grid2.add(u"版次:"_s, fields.text(Group2, u"EditPubNum"_s, u"PubNum"_s));
    grid2.add(u"限制外借:"_s, LimitBox(Group2));
    grid2.add(u"供应商:"_s, SupplierRow(Group2), 3);
    MemoRemarks = MemoBox(Group2, u"MemoRemarks"_s, u"Remarks"_s, u"图书简介"_s);
    MemoRemarks1 = MemoBox(Group2, u"MemoRemarks1"_s, u"Remarks1"_s, u"图书摘要"_s);
    auto *memos = new QHBoxLayout;
    // Each memo gets its caption above it, and the two columns sit side by side on one full line
    // of the grid.
    for (const auto &[caption, box] : {std::pair{u"内容简介:"_s, MemoRemarks}, {u"摘  要:"_s, MemoRemarks1}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption + u"（双击放大）"_s, Group2));
        column->addWidget(box);
        memos->addLayout(column);
    }
    grid2.addLine(memos);

    LayOut({Group1, Group2});
    SetTabChain(DescriptionChain());
}

// The fields in Tab order. Every widget here must already exist, so this is valid only after
// BuildForm. TFrmBookDataEdit puts its copy number in front of this list.
QList<QWidget *> TFrmBookEditBase::DescriptionChain() const
{
    return {EditCodeSet,   EditIsbn,   EditSort,       EditSortNum, EditScode,   EditName,     EditYName,
            EditPublisher, EditWriter, EditTranslator, CmbPosi,     CmbLang,     CmbPrint,     CmbSize,
            CmbGrade,      CmbAttach,  EditPubDate,    EditRegDate, EditPrice,   EditAvePrice, EditPage,
            EditPubNum,    CmbLimit,   EditSupplier,   MemoRemarks, MemoRemarks1};
}

CatalogueRules::Refusal TFrmBookEditBase::CheckRecord()
{
    return BookRecords::CheckData(db(), prompt(), m_table, AdoqEdit());
}

bool TFrmBookEditBase::CheckClass()
{
    // A pre-catalogued title takes any class.
    return m_table != BookTable::Catalogue || BookRecords::checkClass(db(), prompt(), EditSort->text());
}

void TFrmBookEditBase::NumberCopy(EditRecord &record)
{
    BookRecords::numberCopy(db(), m_table, record);
}

void TFrmBookEditBase::CopySaved(qint64 id, EditRecord &record)
{
    BookRecords::copySaved(db(), m_table, id, record);
}

void TFrmBookEditBase::BeforeSave()
{
    BookRecords::BeforeSave(db(), m_table, AdoqEdit());
}

void TFrmBookEditBase::FindPublisherByIsbn()
{
    const QString isbn = EditIsbn->text().trimmed();
    if (isbn.isEmpty())
        return;
    const QString publisher = BookRecords::publisherByIsbn(db(), isbn);
    // An ISBN with no known publisher leaves the publisher as typed.
    if (!publisher.isEmpty())
        EditPublisher->setText(publisher);
}

void TFrmBookEditBase::CopyOnline()
{
    TFrmOnlineCatalogue online(context(), Z3950Search::Kind::Isbn, EditIsbn->text().trimmed(), this);
    // The record changes only when the dialog is accepted with a record chosen. Either way, focus
    // returns to the ISBN box.
    if (online.exec() == QDialog::Accepted && online.Chosen)
        ChangeRecord([&](EditRecord &record) { BookRecords::copyMarc(record, *online.Chosen); });
    EditIsbn->setFocus();
}

void TFrmBookEditBase::ChoosePublisher()
{
    TFrmFindPublish lookup(context(), this);
    lookup.exec();
    // TakeLookupResult is given ResultCode whether or not a publisher was chosen.
    TakeLookupResult(EditPublisher, u"Publisher"_s, lookup.ResultCode);
}

} // namespace tarvo::gui
