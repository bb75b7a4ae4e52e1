#pragma once

#include "core/catalogue/CatalogueRules.h"
#include "gui/framework/BaseDataEdit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo {
struct Collection;
}

namespace tarvo::gui {

class FormFields;
class PairGrid;

// What the editors of the catalogues (books, pre-catalogued titles, magazines)
// share: the record by Id, the class box with its picker and a new copy numbered
// in its class on leaving it, the word-list drop-downs, the supplier lookup, memos
// enlarged by a double click, "新增时是否复制上一本书信息", and for an editor of
// copies the barcode number, which must be the copy's own, with the copy's
// circulation shown. Each catalogue gives its form and its rules.
class TFrmCatalogueEditBase : public TFrmBaseDataEdit
{
    Q_OBJECT
public:
    // copies: the collection whose numbers the editor's copies carry; null for
    // descriptions without a number.
    TFrmCatalogueEditBase(WindowContext &context, const QString &table, const Collection *copies,
                          QWidget *parent = nullptr);

    qint64 RecordId = 0; // the row to edit, in edit mode
    QString SavedId;     // the row saved last; empty until a save
    QString OldCode;     // the number when the number box was last entered

protected:
    void showEvent(QShowEvent *event) override;
    bool CheckData() override;
    bool SaveData() override;
    bool LeaveFocusedBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The catalogue's rules.
    virtual CatalogueRules::Refusal CheckRecord() = 0;
    // Leaving the class box: false after the catalogue's message when the class is refused.
    virtual bool CheckClass() = 0;
    virtual void NumberCopy(EditRecord &record) = 0;
    virtual void CopySaved(qint64 id, EditRecord &record) = 0;

    // The control a new or loaded record starts in.
    virtual QWidget *FirstControl() const = 0;
    // Runs when the record shown has changed: a new, loaded or copied record.
    virtual void ShowRest();
    // Enter in the ISBN box; the base moves on only.
    virtual void IsbnEntered() {}
    // Leaving the ISBN box.
    virtual void IsbnLeft() {}

    // Takes what the boxes hold, changes the record and shows it again; the cursor
    // stays where it is.
    template <class Change> void ChangeRecord(Change change)
    {
        TakeInput();
        change(AdoqEdit());
        ShowRecord();
        ShowRest();
    }

    // The boxes of the form, each bound to its field of the record as it is made.
    FormFields Fields();
    // The boxes the form shares, made on the parent and bound.
    QLineEdit *CopyNumberBox(QWidget *parent);
    QWidget *IsbnRow(QWidget *parent);
    QWidget *ClassRow(QWidget *parent);
    QWidget *SupplierRow(QWidget *parent);
    // 架位, 语言, 印刷, 尺寸, 等级, 附件: drop-downs of the word lists, with captions.
    void AddWordDropDowns(PairGrid &grid, QWidget *parent);
    QComboBox *LimitBox(QWidget *parent);
    // A memo; a double click opens it larger under the caption.
    QPlainTextEdit *MemoBox(QWidget *parent, const QString &name, const QString &field, const QString &caption);
    // 借阅: the copy's circulation, shown only.
    QGroupBox *CirculationGroup(QWidget *parent);
    // The groups of the form one under the other, then the options.
    void LayOut(const QList<QWidget *> &groups);
    // Tab and Enter walk the boxes in this order, then the buttons.
    void SetTabChain(QList<QWidget *> chain);

    QHBoxLayout *Options; // the bottom row: options of the editor
    QCheckBox *ChkCopy;
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditIsbn = nullptr;
    QLabel *LbIsbnWarning = nullptr;
    QLineEdit *EditSort = nullptr;
    QLineEdit *EditSortNum = nullptr;
    QLineEdit *EditScode = nullptr;
    QLineEdit *EditName = nullptr;
    QComboBox *CmbPosi = nullptr;
    QComboBox *CmbLang = nullptr;
    QComboBox *CmbPrint = nullptr;
    QComboBox *CmbSize = nullptr;
    QComboBox *CmbGrade = nullptr;
    QComboBox *CmbAttach = nullptr;
    QComboBox *CmbLimit = nullptr;
    QLineEdit *EditSupplier = nullptr;
    QLineEdit *EditIsOut = nullptr;
    QLineEdit *EditBorrowDate = nullptr;
    QLineEdit *EditTimes = nullptr;
    QLineEdit *EditBorrowman = nullptr;

private:
    void FillDropDowns();
    void ChooseSort();
    void ChooseSupplier();
    void CodeLeft();
    // The class box's leave step: the class checked, a new copy numbered in it.
    bool SortLeft();
    void AfterSaveAdd();

    const Collection *m_copies;
    QList<QPlainTextEdit *> m_memos;
};

} // namespace tarvo::gui
