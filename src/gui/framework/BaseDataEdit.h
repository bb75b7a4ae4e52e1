#pragma once

#include "BaseD.h"
#include "core/framework/EditRecord.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace tarvo::gui {

class DateBox;

// The modal dialog that adds or edits one record of a table. A concrete dialog
// names its table, puts its controls on Panel1 bound to fields, and gives its
// checks and derived fields through the hooks; the base saves in one transaction.
class TFrmBaseDataEdit : public TFrmBaseD
{
    Q_OBJECT
public:
    TFrmBaseDataEdit(WindowContext &context, const QString &table, QWidget *parent = nullptr);

    int EditMode = 1; // 1 add, 2 edit
    QString KeyField;
    QString KeyValue;

    EditRecord &AdoqEdit() { return *m_record; }

protected:
    void InitForm() override;
    // False, after the dialog's own message, when the input may not be saved.
    virtual bool CheckData() { return true; }
    // Saves the record: CheckData, then BeforeSave and the write in one transaction.
    virtual bool SaveData();
    // Fills derived fields (and writes side rows) just before the record is written.
    virtual void BeforeSave() {}
    // A save by its key (Alt+A, Alt+S) leaves the box the cursor is in without a
    // focus change: the box's leave step (a check, a numbering) runs here first.
    // False stops the save.
    virtual bool LeaveFocusedBox() { return true; }

    // Moves the focus as the dialog does by itself (a new record, a save), so that
    // the box left runs no leave step: the operator did not leave it.
    void FocusBox(QWidget *box);
    // True when a focus-out event means the operator left the box.
    bool OperatorLeftBox(QEvent *event) const;

    // Binds a control on Panel1 to a field of the record.
    void Bind(QWidget *control, const QString &field);
    // A lookup's result (empty: nothing chosen) into a box and its field; the focus
    // goes back to the box either way.
    void TakeLookupResult(QLineEdit *box, const QString &field, const QString &result);
    // Copies the record into the controls, and the controls into the record.
    void ShowRecord();
    void TakeInput();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QWidget *Panel1;
    QPushButton *BtSaveAdd;
    QPushButton *BtSaveExit;
    QPushButton *BtCancelExit;

private:
    void StartRecord();
    // A date box holding no real date is refused with a message and gets the cursor back.
    bool CheckDate(DateBox *box);
    // So is a number box holding a number its column cannot hold.
    bool CheckNumber(QLineEdit *box);

    std::unique_ptr<EditRecord> m_record;
    bool m_movingFocus = false;
    bool m_refusingDate = false;
    QList<std::pair<QWidget *, QString>> m_bindings;
};

} // namespace tarvo::gui
