/*
 * Lets the operator lay out a card template on a QGraphicsScene: the constructor builds the view,
 * a white rounded card shape behind the items, a sheet editor and an item editor, then shows the
 * given template. Items exist only in the scene as CardItem objects, and currentTemplate reads
 * them back from it in stacking order, together with the sheet from the sheet editor. Choosing
 * exactly one item loads it into the item editor. Editor changes flow back to that item through
 * ItemEdited, and the item's own moves flow to the editor through geometryEdited. Card size
 * changes go from the sheet editor through CardChanged to every item and to the view's fit.
 */
#include "CardDesigner.h"

#include "CardItem.h"
#include "CardItemEditor.h"
#include "CardSheetEditor.h"
#include "core/app/Prompt.h"
#include "report/Barcode.h"
#include "report/LabelPreset.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::gui {

namespace {

using Kind = report::CardTemplate::Item::Kind;
// Converts millimetres to scene units; every millimetre value (card size, corner radius) is
// multiplied by it before it reaches the scene.
constexpr qreal u = CardItem::kUnitsPerMm;

} // namespace

TFrmCardDesigner::TFrmCardDesigner(WindowContext &context, const report::CardTemplate &layout, const QString &path,
                                   const report::CardData &samples, QWidget *parent)
    : TFrmBaseD(context, parent)
    , m_path(path)
    , m_samples(samples)
    , m_scene(new QGraphicsScene(this))
    , m_view(new QGraphicsView(m_scene, this))
    , m_cardShape(new QGraphicsPathItem)
    , m_sheet(new CardSheetEditor(this))
    , m_editor(new CardItemEditor(samples.fieldNames(), this))
{
    setObjectName(u"FrmCardDesigner"_s);
    setWindowTitle(u"报表设计 - "_s + QFileInfo(path).fileName());
    resize(1200, 760);

    m_view->setObjectName(u"CardView"_s);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setBackgroundBrush(QColor(0xd8, 0xdc, 0xe0));
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_cardShape->setBrush(Qt::white);
    m_cardShape->setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    // Z value -1 keeps the card shape under every CardItem, whose Z values start at 0 in
    // AddCardItem.
    m_cardShape->setZValue(-1);
    m_scene->addItem(m_cardShape);

    auto *cardBox = new QGroupBox(u"卡片与纸张"_s, this);
    auto *cardLayout = new QVBoxLayout(cardBox);
    cardLayout->addWidget(m_sheet);

    auto *itemBox = new QGroupBox(u"选中的项目"_s, this);
    auto *itemLayout = new QVBoxLayout(itemBox);
    itemLayout->addWidget(m_editor);

    auto *add = new QToolButton(this);
    add->setObjectName(u"BtAddItem"_s);
    add->setText(u"添加项目"_s);
    add->setPopupMode(QToolButton::InstantPopup);
    auto *kinds = new QMenu(add);
    const std::pair<Kind, QString> addable[] = {{Kind::Text, u"文字"_s},
                                                {Kind::Field, u"字段"_s},
                                                {Kind::Memo, u"多行字段"_s},
                                                {Kind::Barcode, u"条码"_s},
                                                {Kind::Image, u"相片"_s}};
    // Each action captures its kind by value, so each menu entry calls AddItem with its own kind.
    for (const auto &[kind, caption] : addable)
        connect(kinds->addAction(caption), &QAction::triggered, this, [this, kind] { AddItem(kind); });
    add->setMenu(kinds);
    auto *remove = new QPushButton(u"删除项目"_s, this);
    remove->setObjectName(u"BtDeleteItem"_s);
    auto *save = new QPushButton(u"保存(&S)"_s, this);
    save->setObjectName(u"BtSave"_s);
    auto *close = new QPushButton(u"关闭(&E)"_s, this);
    close->setObjectName(u"BtClose"_s);
    // With autoDefault off, none of these buttons takes over as the default button when it gets
    // the focus.
    for (QPushButton *b : {remove, save, close})
        b->setAutoDefault(false);
    auto *itemButtons = new QHBoxLayout;
    itemButtons->addWidget(add);
    itemButtons->addWidget(remove);
    itemButtons->addStretch(1);
    itemLayout->addLayout(itemButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(cardBox);
    sideLayout->addWidget(itemBox);
    sideLayout->addStretch(1);
    sideLayout->addWidget(new QLabel(u"方向键移动选中的项目，Shift+方向键改变大小，Delete 删除。"_s, this));
    sideLayout->addLayout(buttons);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_view);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({740, 420});
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(splitter);

    // The template is shown before the signals below are connected, so loading it fires none of
    // these slots; ShowTemplate calls CardChanged itself.
    ShowTemplate(layout);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &TFrmCardDesigner::SelectionChanged);
    connect(m_editor, &CardItemEditor::edited, this, &TFrmCardDesigner::ItemEdited);
    connect(m_sheet, &CardSheetEditor::cardResized, this, &TFrmCardDesigner::CardChanged);
    connect(m_sheet, &CardSheetEditor::presetChosen, this, &TFrmCardDesigner::ChoosePreset);
    connect(remove, &QPushButton::clicked, this, &TFrmCardDesigner::DeleteChosen);
    connect(save, &QPushButton::clicked, this, &TFrmCardDesigner::Save);
    connect(close, &QPushButton::clicked, this, &TFrmCardDesigner::close);
}

void TFrmCardDesigner::ShowTemplate(const report::CardTemplate &layout)
{
    // Clearing the selection first empties the item editor through SelectionChanged before the old
    // items are deleted.
    m_scene->clearSelection();
    for (CardItem *item : items()) {
        m_scene->removeItem(item);
        delete item;
    }
    // Set before the items are added, because each new CardItem is given the card size for its
    // position limits; CardChanged then takes the size from the sheet editor and passes it to
    // every item again.
    m_card = layout.card;
    for (const report::CardTemplate::Item &item : layout.items)
        AddCardItem(item);
    m_sheet->setSheet(layout);
    CardChanged();
}

void TFrmCardDesigner::ChoosePreset(int preset)
{
    report::CardTemplate layout = currentTemplate();
    // The preset, an index into LabelPreset::all(), is applied to the template as it now stands,
    // items included, and the whole scene is rebuilt from the result.
    report::LabelPreset::all().at(preset).applyTo(layout);
    ShowTemplate(layout);
}

QVariant TFrmCardDesigner::SampleValue(const report::CardTemplate::Item &item) const
{
    // The first sample row's value for the item's field; while any row exists it is returned as it
    // is, even when null.
    const QVariant value = m_samples.value(0, item.field);
    if (!value.isNull() || m_samples.count() > 0)
        return value;
    // Without a row to show, a barcode shows its symbology with a number it can encode,
    // another field its name where its value would stand.
    if (item.kind == Kind::Barcode)
        return report::Barcode::sampleText(item.symbology);
    // For example, with no sample rows a field item on Name shows 〔Name〕.
    return u"〔%1〕"_s.arg(item.field);
}

CardItem *TFrmCardDesigner::AddCardItem(const report::CardTemplate::Item &item)
{
    auto *added =
        new CardItem(item, m_card, [this](const report::CardTemplate::Item &shown) { return SampleValue(shown); });
    // The Z value is the number of CardItems already in the scene, for example 2 for the third
    // one, which stacks it above the earlier ones while none has been deleted; items() and so the
    // saved template follow this order.
    added->setZValue(items().size());
    m_scene->addItem(added);
    // The editor is refreshed only when the moved or resized item is the single chosen one.
    connect(added, &CardItem::geometryEdited, this, [this, added] {
        if (added == Chosen())
            m_editor->setItem(added->item());
    });
    return added;
}

QList<CardItem *> TFrmCardDesigner::items() const
{
    QList<CardItem *> result;
    // Ascending stacking order; the card shape is a QGraphicsPathItem, not a QGraphicsObject, so
    // toGraphicsObject gives null and it is skipped.
    for (QGraphicsItem *item : m_scene->items(Qt::AscendingOrder))
        if (auto *card = qobject_cast<CardItem *>(item->toGraphicsObject()))
            result << card;
    return result;
}

CardItem *TFrmCardDesigner::Chosen() const
{
    const QList<QGraphicsItem *> chosen = m_scene->selectedItems();
    // Null when nothing or several items are chosen, so a multiple selection leaves the item
    // editor empty and disabled.
    return chosen.size() == 1 ? qobject_cast<CardItem *>(chosen.first()->toGraphicsObject()) : nullptr;
}

void TFrmCardDesigner::SelectionChanged()
{
    CardItem *chosen = Chosen();
    m_editor->setItem(chosen ? std::optional(chosen->item()) : std::nullopt);
    // The focus lets the arrow keys reach CardItem::keyPressEvent.
    if (chosen)
        chosen->setFocus();
}

void TFrmCardDesigner::ItemEdited()
{
    if (CardItem *chosen = Chosen())
        chosen->setItem(m_editor->item());
}

void TFrmCardDesigner::CardChanged()
{
    m_card = m_sheet->cardSize();
    QPainterPath shape;
    // Corner radius is the smaller of 3.18 mm and an eighth of the shorter side: an 85.6 by 54 mm
    // card gets 3.18 mm (31.8 units), a 20 by 10 mm label 1.25 mm (12.5 units).
    const qreal radius = qMin(3.18, qMin(m_card.width(), m_card.height()) / 8) * u;
    shape.addRoundedRect(QRectF(QPointF(0, 0), m_card * u), radius, radius);
    m_cardShape->setPath(shape);
    // Only the item's limit changes here; items are not moved.
    for (CardItem *item : items())
        item->setCardSize(m_card);
    // The scene rect is the card plus 30 units (3 mm) on every side, so fitting it leaves a margin
    // around the card.
    m_scene->setSceneRect(QRectF(QPointF(0, 0), m_card * u).adjusted(-30, -30, 30, 30));
    FitCard();
}

void TFrmCardDesigner::FitCard()
{
    // Called on resize, show and card change so the whole card with its margin always fills the
    // view at its own aspect ratio.
    m_view->fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
}

void TFrmCardDesigner::resizeEvent(QResizeEvent *event)
{
    TFrmBaseD::resizeEvent(event);
    FitCard();
}

void TFrmCardDesigner::showEvent(QShowEvent *event)
{
    TFrmBaseD::showEvent(event);
    FitCard();
}

void TFrmCardDesigner::AddItem(Kind kind)
{
    report::CardTemplate::Item item;
    item.kind = kind;
    // A kind with no default field, other than text, starts on Name.
    item.field = report::CardTemplate::Item::defaultField(kind);
    if (kind == Kind::Text)
        item.text = u"文字"_s;
    else if (item.field.isEmpty())
        item.field = u"Name"_s;
    // Starting sizes in millimetres per kind.
    const QSizeF size = kind == Kind::Image     ? QSizeF(20, 26)
                        : kind == Kind::Barcode ? QSizeF(50, 12)
                        : kind == Kind::Memo    ? QSizeF(60, 20)
                                                : QSizeF(30, 6);
    // Bounded to the card and centred on it: a 50 by 12 mm barcode on a 40 by 30 mm card becomes
    // 40 by 12 and is placed at (0, 9).
    const QSizeF fitted = size.boundedTo(m_card);
    item.rect = QRectF(QPointF((m_card.width() - fitted.width()) / 2, (m_card.height() - fitted.height()) / 2), fitted);
    if (kind == Kind::Memo)
        item.align = Qt::AlignLeft | Qt::AlignTop;
    CardItem *added = AddCardItem(item);
    // Selecting the new item alone loads it into the editor and gives it the focus through
    // SelectionChanged.
    m_scene->clearSelection();
    added->setSelected(true);
}

void TFrmCardDesigner::DeleteChosen()
{
    // Every chosen item is removed, not just a single one; the card shape is never selectable, so
    // it is never among them.
    const QList<QGraphicsItem *> chosen = m_scene->selectedItems();
    for (QGraphicsItem *item : chosen) {
        m_scene->removeItem(item);
        delete item;
    }
}

void TFrmCardDesigner::keyPressEvent(QKeyEvent *event)
{
    // Delete only acts while the view has the focus, so Delete typed into an editor box edits its
    // text instead.
    if (event->key() == Qt::Key_Delete && m_view->hasFocus()) {
        DeleteChosen();
        return;
    }
    TFrmBaseD::keyPressEvent(event);
}

report::CardTemplate TFrmCardDesigner::currentTemplate() const
{
    report::CardTemplate t;
    // The sheet settings come from the sheet editor, and the items come from the scene in stacking
    // order.
    m_sheet->applyTo(t);
    for (const CardItem *item : items())
        t.items << item->item();
    return t;
}

bool TFrmCardDesigner::Save()
{
    // The template's folder is created first, so a path into a folder that does not yet exist can
    // still be written.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    // On failure the save's error text is shown and false is returned; success is reported and
    // returns true.
    if (!currentTemplate().save(m_path, &error)) {
        prompt().info(u"报表保存失败：\n"_s + error);
        return false;
    }
    prompt().info(u"报表已保存。"_s);
    return true;
}

} // namespace tarvo::gui
