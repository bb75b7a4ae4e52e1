#pragma once

#include "CatalogueEditBase.h"

class QLabel;
class QRadioButton;

namespace tarvo::gui {

// 期刊信息: one copy of one magazine issue: its barcode number, the magazine's
// title, class and serial numbers, the issue's year and numbers, current (现刊,
// with its running number) or back issue (过刊, with the issues missing), and the
// circulation fields (shown only). A new copy is numbered from the call numbers of
// its class and subscribed in the business date's year; leaving the ISSN box fills
// the description from an earlier issue with that ISSN.
class TFrmMagzDataEdit : public TFrmCatalogueEditBase
{
    Q_OBJECT
public:
    explicit TFrmMagzDataEdit(WindowContext &context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    CatalogueRules::Refusal CheckRecord() override;
    bool CheckClass() override;
    void NumberCopy(EditRecord &record) override;
    void CopySaved(qint64 id, EditRecord &record) override;
    void BeforeSave() override;
    bool SaveData() override;
    QWidget *FirstControl() const override;
    void ShowRest() override;
    void IsbnLeft() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *EditPubNo;
    QLineEdit *EditPostNo;
    QLineEdit *EditWriter;
    QComboBox *CmbPubfreq;
    QLineEdit *EditYear;
    QLineEdit *EditPeriodNo;
    QLabel *LbZPeriodNo;
    QLineEdit *EditZPeriodNo;
    QRadioButton *RbNew;
    QRadioButton *RbOld;
    QLabel *LbPeriodSt;
    QLineEdit *EditPeriodSt;
    DateBox *EditPubDate;
    DateBox *EditRegDate;
    QLineEdit *EditPrice;
    QLineEdit *EditAvePrice;
    QLineEdit *EditPage;
    QPlainTextEdit *MemoRemarks;

private:
    // 现刊 shows the running number, 过刊 the issues missing.
    void ShowIssueKind();
};

} // namespace tarvo::gui
