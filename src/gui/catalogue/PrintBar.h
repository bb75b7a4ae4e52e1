#pragma once

#include "core/catalogue/Labels.h"
#include "gui/framework/BaseD.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {
struct Collection;
}

namespace tarvo::report {
class CardReport;
}

namespace tarvo::gui {

class DataGrid;

// 打印条码书标: barcode stickers for a range of new numbers, spine labels for a range
// of catalogued copies, or either reprinted one by one, printed with the label
// templates "PrintBar.rmf" and "PrintLab.rmf".
class TFrmPrintBar : public TFrmBaseD
{
    Q_OBJECT
public:
    explicit TFrmPrintBar(WindowContext &context, QWidget *parent = nullptr);

    // The template chosen, and the labels it prints.
    QString ReportFile() const;
    const LabelList &labels() const;

    QTabWidget *PageControl1;
    // 打印
    QRadioButton *Rb1;
    QRadioButton *Rb2;
    QLineEdit *EditFront;
    QLineEdit *EditFrom;
    QLineEdit *EditTo;
    QSpinBox *EditQty;
    QComboBox *Cbxtype;
    QPushButton *Btmake;
    QLabel *LabCount;
    // 补打
    QRadioButton *Rbb1;
    QRadioButton *Rbb2;
    QComboBox *Cbxtypeb;
    QLineEdit *EditFrontb;
    QLineEdit *EditCode;
    QLabel *LabCountb;
    DataGrid *DBGrid1;

    QPushButton *SbtPrint;
    QPushButton *SbtPreview;
    QPushButton *SbtDesign;
    QPushButton *SbtHelp;
    QPushButton *BtExit;

private:
    bool SpineLabels() const;
    LabelList &Current();
    const Collection &ChosenCollection() const;
    void KindChanged();
    void PageChanged();
    void ShowCount();
    QLabel *CountLabel() const;
    void BtmakeClick();
    void EditCodeEnter();
    void SbtPrintClick();
    void SbtPreviewClick();
    void SbtDesignClick();
    void SbtHelpClick();
    QString TemplatePath() const;
    // The labels with their template; nothing when there are none or the template
    // cannot be read (said).
    std::optional<report::CardReport> Prepare();

    LabelList m_stickers{LabelList::Kind::Stickers};
    LabelList m_spines{LabelList::Kind::SpineLabels};
};

} // namespace tarvo::gui
