/*
 * Builds the sheet editor's form and keeps three views of one sheet in step: the preset combo, the
 * paper combo with its width and height boxes, and the card, count, gap, margin and flag controls.
 * setSheet fills the controls from a template and applyTo reads them back. paper() turns the paper
 * combo's stored page-size id, or the typed size for 自定义, into a QPageSize. Edits to the sheet's
 * spin boxes and to the paper choice end in SheetEdited, which enables the size boxes only for a
 * custom paper and selects the first preset matching the sheet. Choosing a preset only emits
 * presetChosen; this editor does not apply the preset itself.
 */
#include "CardSheetEditor.h"

#include "report/LabelPreset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

// The box shows one decimal, steps by half a millimetre and is bounded by min and max.
// QDoubleSpinBox clamps any setValue outside that range.
QDoubleSpinBox *millimetres(QWidget *parent, const QString &name, qreal min, qreal max)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    // A value counts once typed in full, not at every keystroke.
    box->setKeyboardTracking(false);
    return box;
}

// The special value text shows 0 as 自动, so 0 columns or rows means as many as fit. The most
// allowed is 100.
QSpinBox *cardCount(QWidget *parent, const QString &name, const QString &unit)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 100);
    box->setSuffix(unit);
    box->setSpecialValueText(u"自动"_s);
    box->setToolTip(u"自动：能放下几个就排几个"_s);
    box->setKeyboardTracking(false);
    return box;
}

// Boxes in a row, each after its short caption.
QHBoxLayout *captioned(QWidget *parent, const QList<std::pair<QString, QWidget *>> &boxes)
{
    auto *row = new QHBoxLayout;
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(caption, parent);
        label->setBuddy(box);
        row->addWidget(label);
        // Each box gets stretch 1 and its label none, so the boxes share the row's spare width.
        row->addWidget(box, 1);
    }
    return row;
}

// These are the named papers offered in the paper combo, in this order. Each item stores its id as
// int data, and 自定义, stored as QPageSize::Custom, is added last.
const QPageSize::PageSizeId namedPapers[] = {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::B5,
                                             QPageSize::Letter};

QString paperCaption(QPageSize::PageSizeId id)
{
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    // Example: A4 reads as A4（210×297 毫米）.
    return u"%1（%2×%3 毫米）"_s.arg(QPageSize::name(id)).arg(mm.width()).arg(mm.height());
}

} // namespace

CardSheetEditor::CardSheetEditor(QWidget *parent)
    : QWidget(parent)
    , m_preset(new QComboBox(this))
    , m_paper(new QComboBox(this))
    , m_paperSize{millimetres(this, u"PaperWidth"_s, 20, 2000), millimetres(this, u"PaperHeight"_s, 20, 5000)}
    , m_cardSize{millimetres(this, u"CardWidth"_s, 10, 1000), millimetres(this, u"CardHeight"_s, 10, 1000)}
    , m_columns(cardCount(this, u"SheetColumns"_s, u" 列"_s))
    , m_rows(cardCount(this, u"SheetRows"_s, u" 行"_s))
    , m_gaps{millimetres(this, u"GapAcross"_s, 0, 100), millimetres(this, u"GapDown"_s, 0, 100)}
    , m_margins{millimetres(this, u"MarginLeft"_s, 0, 100), millimetres(this, u"MarginTop"_s, 0, 100),
                millimetres(this, u"MarginRight"_s, 0, 100), millimetres(this, u"MarginBottom"_s, 0, 100)}
    , m_border(new QCheckBox(u"卡片轮廓线"_s, this))
    , m_mirror(new QCheckBox(u"从右向左排（背面）"_s, this))
{
    m_preset->setObjectName(u"CbxPreset"_s);
    // Index 0 is （自定）, so preset i of LabelPreset::all() sits at combo index i + 1. Both the
    // activated handler and SheetEdited rely on this offset.
    m_preset->addItem(u"（自定）"_s);
    for (const report::LabelPreset &preset : report::LabelPreset::all())
        m_preset->addItem(preset.name);
    m_preset->setToolTip(u"选用一种现成的标签纸：纸张、标签大小、行列和间距一并设好，项目随标签缩放"_s);
    m_paper->setObjectName(u"CbxPaper"_s);
    for (QPageSize::PageSizeId id : namedPapers)
        m_paper->addItem(paperCaption(id), int(id));
    m_paper->addItem(u"自定义"_s, int(QPageSize::Custom));
    m_paper->setToolTip(u"标签打印机的卷纸选“自定义”，宽和高为一张标签的大小"_s);
    m_border->setObjectName(u"CardBorder"_s);
    m_mirror->setObjectName(u"CardMirror"_s);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(u"预设："_s, m_preset);
    auto *paperRow = captioned(this, {{u"宽"_s, m_paperSize[0]}, {u"高"_s, m_paperSize[1]}});
    paperRow->insertWidget(0, m_paper, 2);
    form->addRow(u"纸张(毫米)："_s, paperRow);
    form->addRow(u"卡片/标签(毫米)："_s, captioned(this, {{u"宽"_s, m_cardSize[0]}, {u"高"_s, m_cardSize[1]}}));
    form->addRow(u"每页："_s, captioned(this, {{u"横排"_s, m_columns}, {u"竖排"_s, m_rows}}));
    form->addRow(u"间距(毫米)："_s, captioned(this, {{u"左右"_s, m_gaps[0]}, {u"上下"_s, m_gaps[1]}}));
    form->addRow(u"页边距(毫米)："_s, captioned(this, {{u"左"_s, m_margins[0]},
                                                       {u"上"_s, m_margins[1]},
                                                       {u"右"_s, m_margins[2]},
                                                       {u"下"_s, m_margins[3]}}));
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_border);
    flags->addWidget(m_mirror);
    form->addRow(QString(), flags);

    // activated fires only on a user's choice, not on setCurrentIndex, so SheetEdited selecting a
    // matching preset never emits presetChosen. Choosing （自定） emits nothing.
    connect(m_preset, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            emit presetChosen(index - 1);
    });
    connect(m_paper, &QComboBox::currentIndexChanged, this, &CardSheetEditor::PaperChosen);
    for (QDoubleSpinBox *box :
         {m_paperSize[0], m_paperSize[1], m_gaps[0], m_gaps[1], m_margins[0], m_margins[1], m_margins[2], m_margins[3]})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CardSheetEditor::SheetEdited);
    // A change of card size emits cardResized and also updates the preset match.
    for (QDoubleSpinBox *box : m_cardSize) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &CardSheetEditor::cardResized);
        connect(box, &QDoubleSpinBox::valueChanged, this, &CardSheetEditor::SheetEdited);
    }
    for (QSpinBox *box : {m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, &CardSheetEditor::SheetEdited);
}

void CardSheetEditor::setSheet(const report::CardTemplate &layout)
{
    ShowPaper(layout.paper);
    // Each setValue that changes a box emits valueChanged, so SheetEdited runs once per control
    // while later controls still hold their old values.
    m_cardSize[0]->setValue(layout.card.width());
    m_cardSize[1]->setValue(layout.card.height());
    m_columns->setValue(layout.columns);
    m_rows->setValue(layout.rows);
    m_gaps[0]->setValue(layout.gapAcross);
    m_gaps[1]->setValue(layout.gapDown);
    const qreal margins[] = {layout.margins.left(), layout.margins.top(), layout.margins.right(),
                             layout.margins.bottom()};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    m_border->setChecked(layout.border);
    m_mirror->setChecked(layout.mirror);
    // This call is explicit so the enabled state and preset match reflect the finished sheet, even
    // when no value changed and no signal fired.
    SheetEdited();
}

void CardSheetEditor::applyTo(report::CardTemplate &layout) const
{
    layout.paper = paper();
    layout.card = cardSize();
    layout.columns = m_columns->value();
    layout.rows = m_rows->value();
    layout.gapAcross = m_gaps[0]->value();
    layout.gapDown = m_gaps[1]->value();
    layout.margins =
        QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    layout.border = m_border->isChecked();
    layout.mirror = m_mirror->isChecked();
}

QSizeF CardSheetEditor::cardSize() const
{
    return QSizeF(m_cardSize[0]->value(), m_cardSize[1]->value());
}

QPageSize CardSheetEditor::paper() const
{
    // The combo's data holds the page-size id as an int.
    const auto id = QPageSize::PageSizeId(m_paper->currentData().toInt());
    if (id != QPageSize::Custom)
        return QPageSize(id);
    // ExactMatch keeps the typed size as given, instead of letting QPageSize snap it to a nearby
    // standard size.
    return QPageSize(QSizeF(m_paperSize[0]->value(), m_paperSize[1]->value()), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

void CardSheetEditor::ShowPaper(const QPageSize &paper)
{
    // A custom page has id Custom, so it finds the 自定义 item.
    int index = m_paper->findData(int(paper.id()));
    if (index < 0) {
        // A named paper of another list (Legal, B4...) is kept as it is.
        index = m_paper->count() - 1;
        m_paper->insertItem(index, paperCaption(paper.id()), int(paper.id()));
    }
    // The size boxes show the paper's size for named papers too, where they are disabled.
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    m_paperSize[0]->setValue(mm.width());
    m_paperSize[1]->setValue(mm.height());
    m_paper->setCurrentIndex(index);
}

void CardSheetEditor::PaperChosen()
{
    // A named paper overwrites the width and height with its own. 自定义 keeps the values already in
    // the boxes, so switching to it starts from the previous paper's size.
    if (m_paper->currentData().toInt() != int(QPageSize::Custom)) {
        const QSizeF mm = paper().size(QPageSize::Millimeter);
        m_paperSize[0]->setValue(mm.width());
        m_paperSize[1]->setValue(mm.height());
    }
    SheetEdited();
}

void CardSheetEditor::SheetEdited()
{
    const bool custom = m_paper->currentData().toInt() == int(QPageSize::Custom);
    for (QDoubleSpinBox *box : m_paperSize)
        box->setEnabled(custom);
    // A scratch template receives only the sheet fields through applyTo; it has no items when
    // matches compares it.
    report::CardTemplate sheet;
    applyTo(sheet);
    const QList<report::LabelPreset> &presets = report::LabelPreset::all();
    const auto matching =
        std::find_if(presets.begin(), presets.end(), [&](const report::LabelPreset &p) { return p.matches(sheet); });
    // The first match wins, and its position plus one is its combo index. With no match, （自定） is
    // shown.
    m_preset->setCurrentIndex(matching == presets.end() ? 0 : int(matching - presets.begin()) + 1);
}

} // namespace tarvo::gui
