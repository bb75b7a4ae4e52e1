/*
 * Draws a statistics result as a pie, bar or line chart and sends it to a printer, a print
 * preview, a PNG or a PDF. Each Draw builds a fresh QChart from the rows, reading labels from
 * LabelField, pie legend names from NameField and values from ValueField, then swaps it into the
 * view. The kind buttons and the item box all end in Draw; the box redraws the kind held in
 * ChartKind. Printing, preview and saving all go through RenderTo. RenderTo lays the shown chart
 * out at a fixed page width in the target's proportions, then restores its on-screen size.
 */
#include "BaseChart.h"

#include "gui/controls/FileDialogs.h"
#include "gui/controls/ToolButtons.h"

#include "core/app/Prompt.h"
#include "core/framework/PagedResult.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// The width a chart is laid out at for paper and pictures.
constexpr double kPageWidth = 1400;

// A slice this small has its share in the legend only: its label would cover others.
constexpr double kLabelledShare = 0.02;

// Neighbouring slices in colours told apart at a glance, on paper too.
const QList<QColor> kSliceColours{QColor(0x4e79a7), QColor(0xf28e2b), QColor(0xe15759), QColor(0x76b7b2),
                                  QColor(0x59a14f), QColor(0xedc948), QColor(0xb07aa1), QColor(0xff9da7),
                                  QColor(0x9c755f), QColor(0xbab0ac), QColor(0x86bcb6), QColor(0xd37295)};

} // namespace

// ValueField starts as the first item's field; with no items, value(0) gives an empty Item, so the
// field starts empty.
TFrmBaseChart::TFrmBaseChart(WindowContext &context, const QString &title, const PagedResult &rows,
                             const QString &labelField, const QString &nameField, const QList<Item> &items,
                             QWidget *parent)
    : TFrmBaseD(context, parent)
    , LabelField(labelField)
    , NameField(nameField)
    , ValueField(items.value(0).field)
    , SbtType1(plainButton(this, u"SbtType1"_s, u"饼形"_s))
    , SbtType2(plainButton(this, u"SbtType2"_s, u"柱形"_s))
    , SbtType3(plainButton(this, u"SbtType3"_s, u"线形"_s))
    , CmbItem(new QComboBox(this))
    , DBChart(new QChartView(this))
    , BtPrint(plainButton(this, u"BtPrint"_s, u"打印(&P)"_s))
    , BtPreview(plainButton(this, u"BtPreview"_s, u"预览(&V)"_s))
    , BtSave(plainButton(this, u"BtSave"_s, u"保存(&S)"_s))
    , BtExit(plainButton(this, u"BtExit"_s, u"退出(&E)"_s))
    , m_title(title)
    , m_rows(rows)
    , m_items(items)
{
    setObjectName(u"FrmBaseChart"_s);
    setWindowTitle(u"统计图"_s);
    resize(900, 680);
    CmbItem->setObjectName(u"CmbItem"_s);
    // Each item's field is stored as the entry's data, which the index handler reads back into
    // ValueField.
    for (const Item &item : items)
        CmbItem->addItem(item.caption, item.field);
    DBChart->setObjectName(u"DBChart"_s);
    DBChart->setRenderHint(QPainter::Antialiasing);
    BtSave->setToolTip(u"保存为图片(PNG)或PDF文件"_s);

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {SbtType1, SbtType2, SbtType3})
        tools->addWidget(b);
    tools->addSpacing(16);
    tools->addWidget(new QLabel(u"统计项目："_s, this));
    tools->addWidget(CmbItem);
    tools->addStretch();
    for (QPushButton *b : {BtPrint, BtPreview, BtSave, BtExit})
        tools->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(DBChart, 1);

    connect(SbtType1, &QPushButton::clicked, this, [this] { Draw(1); });
    connect(SbtType2, &QPushButton::clicked, this, [this] { Draw(2); });
    connect(SbtType3, &QPushButton::clicked, this, [this] { Draw(3); });
    // Another value, drawn as the same kind of chart.
    connect(CmbItem, &QComboBox::currentIndexChanged, this, [this] {
        ValueField = CmbItem->currentData().toString();
        Draw(ChartKind);
    });
    connect(BtPrint, &QPushButton::clicked, this, &TFrmBaseChart::Print);
    connect(BtPreview, &QPushButton::clicked, this, &TFrmBaseChart::Preview);
    connect(BtSave, &QPushButton::clicked, this, &TFrmBaseChart::ChooseFileAndSave);
    connect(BtExit, &QPushButton::clicked, this, &TFrmBaseChart::reject);
    // The window always opens on a pie.
    Draw(1);
}

QChart *TFrmBaseChart::chart() const
{
    return DBChart->chart();
}

// The chart is built in full before it is swapped in. Kind 1 is a pie, kind 2 bars, and any other
// kind a line.
void TFrmBaseChart::Draw(int kind)
{
    ChartKind = kind;
    auto *chart = new QChart;
    chart->setTitle(m_title + u" — "_s + CmbItem->currentText());
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);

    QStringList labels;
    QStringList names;
    QList<double> values;
    double total = 0;
    for (qsizetype r = 0; r < m_rows.count(); ++r) {
        labels << m_rows.value(r, LabelField).toString();
        names << m_rows.value(r, NameField).toString();
        values << m_rows.value(r, ValueField).toDouble();
        total += values.last();
    }
    if (kind == 1) {
        auto *pie = new QPieSeries(chart);
        QStringList legend;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Zero and negative values get no slice, but shares still divide by the total of all
            // rows. For example, values 30, 10 and 0 give two slices of 75.0% and 25.0%.
            if (values.at(i) <= 0)
                continue;
            const double share = values.at(i) / total;
            const QString percent = QString::number(share * 100, 'f', 1) + u'%';
            QPieSlice *slice = pie->append(labels.at(i) + u' ' + percent, values.at(i));
            // With kLabelledShare at 0.02, a 1.5% slice shows its share in the legend only, while
            // a 2.0% slice shows its label on the pie too.
            slice->setLabelVisible(share >= kLabelledShare);
            // The colour is picked by the slice count after appending, so the first slice takes
            // the second colour, and the twelfth wraps round to the first.
            slice->setColor(kSliceColours.at(pie->count() % kSliceColours.size()));
            // The legend names the class as well.
            legend << labels.at(i) + u' ' + names.at(i).left(10) + u' ' + percent;
        }
        chart->addSeries(pie);
        QFont small = chart->legend()->font();
        small.setPointSizeF(small.pointSizeF() * 0.78);
        chart->legend()->setFont(small);
        chart->legend()->setAlignment(Qt::AlignRight);
        const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
        // Markers come in slice order and legend has one entry per appended slice, so index i
        // matches in both; the loop stops at the shorter list.
        for (qsizetype i = 0; i < markers.size() && i < legend.size(); ++i)
            markers.at(i)->setLabel(legend.at(i));
    } else {
        auto *categories = new QBarCategoryAxis(chart);
        categories->append(labels);
        auto *axisY = new QValueAxis(chart);
        axisY->setLabelFormat(u"%.0f"_s);
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        QAbstractSeries *series = nullptr;
        if (kind == 2) {
            auto *set = new QBarSet(CmbItem->currentText());
            for (double v : std::as_const(values))
                *set << v;
            auto *bars = new QBarSeries(chart);
            bars->append(set);
            bars->setLabelsVisible(true);
            series = bars;
        } else {
            auto *line = new QLineSeries(chart);
            line->setName(CmbItem->currentText());
            for (qsizetype i = 0; i < values.size(); ++i)
                line->append(double(i), values.at(i));
            line->setPointsVisible(true);
            line->setPointLabelsVisible(true);
            line->setPointLabelsFormat(u"@yPoint"_s);
            series = line;
        }
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(axisY);
        // Round steps from 0, with room above the highest value for its label.
        const double highest = values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
        // For example, a highest value of 50 gives a range up to 54 before nice numbers round it.
        // With no rows, or no value above 0, the top is 1.
        axisY->setRange(0, qMax(1.0, highest * 1.08));
        axisY->applyNiceNumbers();
        chart->legend()->setVisible(false);
    }
    QChart *old = DBChart->chart();
    DBChart->setChart(chart);
    // The view gives up the previous chart without deleting it, so it is deleted here once the new
    // one is in place.
    delete old;
}

void TFrmBaseChart::RenderTo(QPainter &painter, const QRectF &target) const
{
    // Laid out anew at the page's proportions and large enough for every legend
    // entry, then back as the window shows it.
    QChart *shown = DBChart->chart();
    const QSizeF onScreen = shown->size();
    // For example, a 2400×1500 target gives a layout page of 1400×875, so text keeps its size
    // relative to the page whatever the device's resolution.
    const QSizeF page(kPageWidth, kPageWidth * target.height() / target.width());
    shown->resize(page);
    DBChart->scene()->render(&painter, target, QRectF(shown->pos(), page));
    // Restored so the window goes on showing the chart at its own size.
    shown->resize(onScreen);
}

void TFrmBaseChart::PrintOn(QPrinter *printer) const
{
    // Set here as well, so every printer passed in prints in landscape, the preview's included.
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter(printer);
    RenderTo(painter, painter.viewport());
}

void TFrmBaseChart::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"打印统计图"_s);
    if (dialog.exec() == QDialog::Accepted)
        PrintOn(&printer);
}

void TFrmBaseChart::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(u"统计图 - 打印预览"_s);
    preview.resize(960, 720);
    // The preview calls this whenever it needs its pages drawn, which can happen more than once.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter *p) { PrintOn(p); });
    preview.exec();
}

bool TFrmBaseChart::Save(const QString &path) const
{
    // Only a .pdf suffix, in any letter case, writes a PDF; any other suffix, or none, writes a
    // PNG.
    if (QFileInfo(path).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(300);
        pdf.setTitle(m_title);
        QPainter painter(&pdf);
        // If the painter cannot begin on the writer, for example when the file can't be opened,
        // the save fails.
        if (!painter.isActive())
            return false;
        RenderTo(painter, painter.viewport());
        return painter.end();
    }
    // Sharp when pasted into a report.
    QImage picture(2400, 1500, QImage::Format_ARGB32);
    // Filled white first, because the image's pixels start undefined and the chart may leave parts
    // of it transparent.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    RenderTo(painter, picture.rect());
    painter.end();
    // The format is named here, so a suffix other than .png still gets PNG data.
    return picture.save(path, "PNG");
}

void TFrmBaseChart::ChooseFileAndSave()
{
    // Suggests the title as the file name, in the user's documents folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = chooseFileToSave(this, u"保存统计图"_s, QDir(folder).filePath(m_title + u".png"_s),
                                          u"PNG 图片 (*.png);;PDF 文件 (*.pdf)"_s);
    if (path.isEmpty())
        return;
    if (Save(path))
        showWrittenFile(prompt(), path);
    else
        prompt().info(u"保存失败：\n"_s + QDir::toNativeSeparators(path));
}

} // namespace tarvo::gui
