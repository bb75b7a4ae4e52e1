/*
 * Shows one template item in a form and emits edited() whenever the operator changes a control.
 * CardItemEditor keeps a copy of the item in m_item, and setItem fills the controls from it.
 * item() lays every control's value over that copy, so parts of the item with no control keep
 * their loaded values. m_loading silences edited() while setItem fills the controls, since each
 * control's change signal is wired to Changed. Colours live on the colour buttons as a dynamic
 * property. With no item the form is disabled and shows a default item.
 */
#include "CardItemEditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

using Kind = report::CardTemplate::Item::Kind;
using Symbology = report::Barcode::Symbology;

// Caption for the kind label; any value the switch does not list gets an empty string.
QString kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return u"文字"_s;
    case Kind::Field:
        return u"字段"_s;
    case Kind::Memo:
        return u"多行字段"_s;
    case Kind::Barcode:
        return u"条码"_s;
    case Kind::Image:
        return u"相片"_s;
    }
    return {};
}

// Name of the property each colour button keeps its colour in; item() reads the colours back from
// it.
const char *const kColourProperty = "cardColour";

} // namespace

CardItemEditor::CardItemEditor(const QStringList &fields, QWidget *parent)
    : QWidget(parent)
    , m_kind(new QLabel(this))
    , m_text(new QLineEdit(this))
    , m_field(new QComboBox(this))
    , m_family(new QFontComboBox(this))
    , m_size(new QDoubleSpinBox(this))
    , m_bold(new QCheckBox(u"粗体"_s, this))
    , m_align(new QComboBox(this))
    , m_valign(new QComboBox(this))
    , m_color(new QToolButton(this))
    , m_filled(new QCheckBox(u"底色"_s, this))
    , m_background(new QToolButton(this))
    , m_frame(new QCheckBox(u"边框"_s, this))
    , m_symbology(new QComboBox(this))
    , m_textUnder(new QCheckBox(u"条码下显示号码"_s, this))
{
    m_text->setObjectName(u"ItemText"_s);
    m_field->setObjectName(u"ItemField"_s);
    // Editable, so a field missing from the sample's list can be typed in; item() trims it.
    m_field->setEditable(true);
    m_field->addItems(fields);
    m_size->setObjectName(u"ItemSize"_s);
    // Font size between 4 and 72 with one decimal.
    m_size->setRange(4, 72);
    m_size->setDecimals(1);
    m_size->setSuffix(u" 磅"_s);
    m_bold->setObjectName(u"ItemBold"_s);
    m_align->addItems({u"居左"_s, u"居中"_s, u"居右"_s});
    m_align->setObjectName(u"ItemAlign"_s);
    m_valign->addItems({u"靠上"_s, u"居中"_s, u"靠下"_s});
    m_valign->setObjectName(u"ItemVAlign"_s);
    m_frame->setObjectName(u"ItemFrame"_s);
    m_filled->setObjectName(u"ItemFilled"_s);
    m_symbology->setObjectName(u"ItemSymbology"_s);
    // Each symbology's int value is the entry's data, so setItem finds it with findData and item()
    // casts it back.
    for (const Symbology symbology : {Symbology::Code128, Symbology::Code39, Symbology::Ean13, Symbology::Qr})
        m_symbology->addItem(report::Barcode::name(symbology), int(symbology));
    m_textUnder->setObjectName(u"ItemTextUnder"_s);

    auto *font = new QHBoxLayout;
    font->addWidget(m_size);
    font->addWidget(m_bold);
    auto *alignment = new QHBoxLayout;
    alignment->addWidget(m_align);
    alignment->addWidget(m_valign);
    auto *colours = new QHBoxLayout;
    colours->addWidget(new QLabel(u"文字"_s, this));
    colours->addWidget(m_color);
    colours->addWidget(m_filled);
    colours->addWidget(m_background);
    colours->addWidget(m_frame);
    colours->addStretch(1);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(u"项目："_s, m_kind);
    form->addRow(u"文字："_s, m_text);
    form->addRow(u"字段："_s, m_field);
    form->addRow(u"字体："_s, m_family);
    form->addRow(u"字号："_s, font);
    form->addRow(u"对齐："_s, alignment);
    form->addRow(u"颜色："_s, colours);
    auto *barcode = new QHBoxLayout;
    barcode->addWidget(m_symbology);
    barcode->addWidget(m_textUnder);
    barcode->addStretch(1);
    form->addRow(u"条码类型："_s, barcode);
    const QString names[] = {u"左"_s, u"上"_s, u"宽"_s, u"高"_s};
    auto *place = new QHBoxLayout;
    auto *size = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_geometry[i] = new QDoubleSpinBox(this);
        m_geometry[i]->setObjectName(u"ItemGeometry"_s + QString::number(i));
        m_geometry[i]->setDecimals(1);
        m_geometry[i]->setSingleStep(0.5);
        // Left and top may be 0, width and height at least 1 mm, the same minimum CardItem keeps.
        m_geometry[i]->setRange(i < 2 ? 0 : 1, 1000);
        m_geometry[i]->setSuffix(u" 毫米"_s);
        // A value counts once typed in full, not at every keystroke.
        m_geometry[i]->setKeyboardTracking(false);
        (i < 2 ? place : size)->addWidget(new QLabel(names[i], this));
        (i < 2 ? place : size)->addWidget(m_geometry[i], 1);
        // The geometry boxes feed Changed as the other controls do.
        connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this, &CardItemEditor::Changed);
    }
    m_geometry[3]->setToolTip(u"条码的高度就是项目的高度（显示号码时含号码）"_s);
    form->addRow(u"位置："_s, place);
    form->addRow(u"大小："_s, size);

    connect(m_text, &QLineEdit::textChanged, this, &CardItemEditor::Changed);
    connect(m_field, &QComboBox::currentTextChanged, this, &CardItemEditor::Changed);
    connect(m_family, &QFontComboBox::currentFontChanged, this, &CardItemEditor::Changed);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, &CardItemEditor::Changed);
    connect(m_bold, &QCheckBox::toggled, this, &CardItemEditor::Changed);
    connect(m_align, &QComboBox::currentIndexChanged, this, &CardItemEditor::Changed);
    connect(m_valign, &QComboBox::currentIndexChanged, this, &CardItemEditor::Changed);
    connect(m_frame, &QCheckBox::toggled, this, &CardItemEditor::Changed);
    connect(m_filled, &QCheckBox::toggled, this, &CardItemEditor::Changed);
    connect(m_symbology, &QComboBox::currentIndexChanged, this, &CardItemEditor::Changed);
    connect(m_textUnder, &QCheckBox::toggled, this, &CardItemEditor::Changed);
    connect(m_color, &QToolButton::clicked, this, [this] { ChooseColour(m_color); });
    connect(m_background, &QToolButton::clicked, this, [this] { ChooseColour(m_background); });
    // Starts empty and disabled until the designer gives it an item.
    setItem(std::nullopt);
}

void CardItemEditor::setItem(const std::optional<report::CardTemplate::Item> &item)
{
    // Set during loading, so the change signals of the controls filled below emit no edited().
    m_loading = true;
    setEnabled(item.has_value());
    m_item = item.value_or(report::CardTemplate::Item());
    m_kind->setText(item ? kindCaption(m_item.kind) : QString());
    m_text->setText(m_item.text);
    m_field->setCurrentText(m_item.field);
    // Only a text item has its own text; the other kinds take their value from the field box.
    m_text->setEnabled(m_item.kind == Kind::Text);
    m_field->setEnabled(m_item.kind != Kind::Text);
    m_family->setCurrentFont(QFont(m_item.font.family));
    m_size->setValue(m_item.font.size);
    m_bold->setChecked(m_item.font.bold);
    const Qt::Alignment h = m_item.align & Qt::AlignHorizontal_Mask;
    // AlignHCenter gives index 1, AlignRight 2, anything else left (0).
    m_align->setCurrentIndex(h & Qt::AlignHCenter ? 1 : h & Qt::AlignRight ? 2 : 0);
    const Qt::Alignment v = m_item.align & Qt::AlignVertical_Mask;
    // AlignTop gives 0, AlignBottom 2, anything else, with no vertical flag included, gives the
    // middle (1); a memo's AlignLeft | AlignTop loads as 0 and 0.
    m_valign->setCurrentIndex(v & Qt::AlignTop ? 0 : v & Qt::AlignBottom ? 2 : 1);
    ShowColour(m_color, m_item.color);
    m_filled->setChecked(m_item.background.isValid());
    // An invalid background means no fill; the button then shows white, so ticking the box later
    // has a colour to use.
    ShowColour(m_background, m_item.background.isValid() ? m_item.background : QColor(Qt::white));
    m_frame->setChecked(m_item.frame);
    m_symbology->setCurrentIndex(m_symbology->findData(int(m_item.symbology)));
    m_textUnder->setChecked(m_item.textUnder);
    const bool barcode = m_item.kind == Kind::Barcode;
    m_symbology->setEnabled(barcode);
    m_textUnder->setEnabled(barcode);
    const qreal geometry[] = {m_item.rect.x(), m_item.rect.y(), m_item.rect.width(), m_item.rect.height()};
    for (int i = 0; i < 4; ++i)
        m_geometry[i]->setValue(geometry[i]);
    m_loading = false;
}

report::CardTemplate::Item CardItemEditor::item() const
{
    report::CardTemplate::Item item = m_item;
    item.text = m_text->text();
    item.field = m_field->currentText().trimmed();
    item.font = {m_family->currentFont().family(), m_size->value(), m_bold->isChecked()};
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // qMax guards against index -1 of a box with nothing chosen, which counts as the first entry.
    item.align = horizontal[qMax(0, m_align->currentIndex())] | vertical[qMax(0, m_valign->currentIndex())];
    item.color = m_color->property(kColourProperty).value<QColor>();
    // Unticked gives an invalid QColor, which means no background, whatever colour the button
    // holds.
    item.background = m_filled->isChecked() ? m_background->property(kColourProperty).value<QColor>() : QColor();
    item.frame = m_frame->isChecked();
    item.symbology = Symbology(m_symbology->currentData().toInt());
    item.textUnder = m_textUnder->isChecked();
    // The rectangle comes from the four geometry boxes, so a geometry edit moves and resizes the
    // designer's item.
    item.rect = QRectF(m_geometry[0]->value(), m_geometry[1]->value(), m_geometry[2]->value(), m_geometry[3]->value());
    return item;
}

void CardItemEditor::Changed()
{
    // The single gate for edited(): nothing is reported while m_loading is set.
    if (!m_loading)
        emit edited();
}

void CardItemEditor::ShowColour(QToolButton *button, const QColor &colour)
{
    // The colour is stored on the button itself and shown as a 28 by 14 swatch with its name as
    // tooltip.
    button->setProperty(kColourProperty, colour);
    QPixmap swatch(28, 14);
    swatch.fill(colour);
    button->setIcon(swatch);
    button->setToolTip(colour.name());
}

void CardItemEditor::ChooseColour(QToolButton *button)
{
    // The dialog opens on the button's current colour; cancelling leaves everything as it was.
    QColorDialog dialog(button->property(kColourProperty).value<QColor>(), this);
    dialog.setWindowTitle(u"颜色"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ShowColour(button, dialog.currentColor());
    // Ticking the fill box for a chosen background is done under m_loading, so the change is
    // reported once, by the Changed call below.
    m_loading = true;
    if (button == m_background)
        m_filled->setChecked(true);
    m_loading = false;
    Changed();
}

} // namespace tarvo::gui
