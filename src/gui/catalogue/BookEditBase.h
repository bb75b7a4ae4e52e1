#pragma once

#include "CatalogueEditBase.h"
#include "core/catalogue/BookTable.h"

class QGridLayout;
class QGroupBox;
class QPushButton;

namespace tarvo::gui {

// What the two book editors share: the description of a title with its publisher,
// original title, translator, edition, contents and summary, and the publisher
// found by ISBN. The catalogue editor adds the copy's number and circulation; the
// pre-catalogue editor is the description alone.
class TFrmBookEditBase : public TFrmCatalogueEditBase
{
    Q_OBJECT
public:
    TFrmBookEditBase(WindowContext &context, BookTable table, QWidget *parent = nullptr);

protected:
    CatalogueRules::Refusal CheckRecord() override;
    bool CheckClass() override;
    void NumberCopy(EditRecord &record) override;
    void CopySaved(qint64 id, EditRecord &record) override;
    void BeforeSave() override;

    void FindPublisherByIsbn();
    // The boxes of the description in the order Tab walks them.
    QList<QWidget *> DescriptionChain() const;
    BookTable Table() const { return m_table; }

    QGroupBox *Group1;
    QGridLayout *Grid1; // its first row's left half is left for the copy's number
    QGroupBox *Group2;
    QLineEdit *EditCodeSet;
    QLineEdit *EditYName;
    QLineEdit *EditPublisher;
    QLineEdit *EditWriter;
    QLineEdit *EditTranslator;
    QLineEdit *EditPubDate;
    DateBox *EditRegDate;
    QLineEdit *EditPrice;
    QLineEdit *EditAvePrice;
    QLineEdit *EditPage;
    QLineEdit *EditPubNum;
    QPlainTextEdit *MemoRemarks;
    QPlainTextEdit *MemoRemarks1;
    QPushButton *BtOnline; // 联机套录, beside the ISBN

private:
    void BuildForm();
    void ChoosePublisher();
    // Copies a description found in a union catalogue by the ISBN (联机套录); the
    // operator checks it and saves.
    void CopyOnline();

    BookTable m_table;
};

} // namespace tarvo::gui
