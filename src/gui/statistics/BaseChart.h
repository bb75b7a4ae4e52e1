#pragma once

#include "gui/framework/BaseD.h"

class QChart;
class QChartView;
class QComboBox;
class QPainter;
class QPrinter;
class QPushButton;

namespace tarvo {
class PagedResult;
}

namespace tarvo::gui {

// 统计图: the rows of a statistics window drawn as a pie (with each slice's share),
// bars or a line, one value per class; 统计项目 chooses which value and redraws the
// same kind. The chart prints, previews and saves as PNG or PDF for a report.
class TFrmBaseChart : public TFrmBaseD
{
    Q_OBJECT
public:
    // A value the chart can draw: its caption in 统计项目 and the field it is read from.
    struct Item
    {
        QString caption;
        QString field;
    };
    // The rows stay the caller's while the chart is shown; labelField names each point
    // and nameField says more of it in the pie's legend.
    TFrmBaseChart(WindowContext &context, const QString &title, const PagedResult &rows, const QString &labelField,
                  const QString &nameField, const QList<Item> &items, QWidget *parent = nullptr);

    int ChartKind = 1; // 1 pie, 2 bar, 3 line
    QString LabelField;
    QString NameField;
    QString ValueField;

    QChart *chart() const;
    // Writes the chart as a picture (.png) or a page (.pdf), by the file's suffix.
    bool Save(const QString &path) const;

protected:
    QPushButton *SbtType1;
    QPushButton *SbtType2;
    QPushButton *SbtType3;
    QComboBox *CmbItem;
    QChartView *DBChart;
    QPushButton *BtPrint;
    QPushButton *BtPreview;
    QPushButton *BtSave;
    QPushButton *BtExit;

private:
    void Draw(int kind);
    void RenderTo(QPainter &painter, const QRectF &target) const;
    void PrintOn(QPrinter *printer) const;
    void Print();
    void Preview();
    void ChooseFileAndSave();

    QString m_title;
    const PagedResult &m_rows;
    QList<Item> m_items;
};

} // namespace tarvo::gui
