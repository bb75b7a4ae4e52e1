/*
 * Holds one template item on the designer's scene, where one unit is a tenth of a millimetre.
 * m_item keeps the item with its rectangle in millimetres, and the item's position is kept equal
 * to that rectangle's top-left corner times kUnitsPerMm. itemChange clamps and snaps every move
 * and writes it back into m_item, and setRectMm does the same for resizes. A left press on a
 * handle starts a resize, which is computed from the rectangle at the press plus the pointer's
 * travel; any other press falls back to Qt's own select and move. Handle size follows the view's
 * zoom so handles keep the same size on screen.
 */
#include "CardItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace tarvo::gui {

namespace {

// Smallest width or height, in millimetres, that setRectMm accepts.
constexpr qreal kMinimumMm = 1;
// Millimetres one arrow key press moves or resizes by.
constexpr qreal kStepMm = 0.5;
// Side of a drawn handle in screen pixels.
constexpr qreal kHandlePixels = 7;

qreal snapped(qreal mm)
{
    // Rounds to the nearest tenth of a millimetre, for example 12.37 to 12.4.
    return std::round(mm * 10) / 10;
}

// Indexed by handle number, clockwise from top-left: corners get diagonal cursors, edge midpoints
// vertical or horizontal ones.
const Qt::CursorShape handleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                         Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                         Qt::SizeBDiagCursor, Qt::SizeHorCursor};

} // namespace

CardItem::CardItem(const report::CardTemplate::Item &item, const QSizeF &cardMm, Sample sample, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_cardMm(cardMm)
    , m_sample(std::move(sample))
{
    // ItemSendsGeometryChanges is what makes itemChange receive ItemPositionChange, which keeps
    // the item on the card.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // m_cardMm is already set, so the first position is clamped against the right card.
    setItem(item);
}

report::CardTemplate::Item CardItem::item() const
{
    return m_item;
}

void CardItem::setItem(const report::CardTemplate::Item &item)
{
    // prepareGeometryChange comes before m_item changes, since boundingRect and shape depend on
    // the rectangle's size.
    prepareGeometryChange();
    m_item = item;
    // The position passes through itemChange, so a rectangle off the card is pulled back onto it
    // and m_item.rect moves to match.
    setPos(item.rect.topLeft() * kUnitsPerMm);
    update();
}

void CardItem::setCardSize(const QSizeF &cardMm)
{
    // Only stores the size; an item already past the edge of a smaller card stays there until it
    // next moves.
    m_cardMm = cardMm;
}

QRectF CardItem::localRect() const
{
    return QRectF(QPointF(0, 0), m_item.rect.size() * kUnitsPerMm);
}

qreal CardItem::handleSize() const
{
    const QList<QGraphicsView *> views = scene() ? scene()->views() : QList<QGraphicsView *>();
    // m11 is the first view's horizontal scale; with no scene or view the zoom counts as 1.
    const qreal zoom = views.isEmpty() ? 1 : views.first()->transform().m11();
    // At zoom 2 a handle is 7 / 2 = 3.5 units, 0.35 mm; a zoom of zero or less counts as 1.
    return kHandlePixels / (zoom > 0 ? zoom : 1);
}

QList<QRectF> CardItem::handles(qreal size) const
{
    const QRectF r = localRect();
    const QPointF points[] = {
        r.topLeft(),     {r.center().x(), r.top()},    r.topRight(),   {r.right(), r.center().y()},
        r.bottomRight(), {r.center().x(), r.bottom()}, r.bottomLeft(), {r.left(), r.center().y()}};
    QList<QRectF> result;
    for (const QPointF &p : points)
        result << QRectF(p.x() - size / 2, p.y() - size / 2, size, size);
    return result;
}

int CardItem::handleAt(const QPointF &point) const
{
    if (!isSelected())
        return -1;
    // Hit squares are 1.6 times the drawn handles, so a handle is easier to grab; only a chosen
    // item has handles.
    const QList<QRectF> all = handles(handleSize() * 1.6);
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).contains(point))
            return i;
    return -1;
}

bool CardItem::anotherHandleAt(const QPointF &scenePoint) const
{
    for (QGraphicsItem *chosen : scene()->selectedItems()) {
        const auto *other = qobject_cast<CardItem *>(chosen->toGraphicsObject());
        // The scene point is mapped into each other chosen item's own coordinates before its
        // handles are tested.
        if (other && other != this && other->handleAt(other->mapFromScene(scenePoint)) >= 0)
            return true;
    }
    return false;
}

QPainterPath CardItem::shape() const
{
    QPainterPath path;
    path.addRect(localRect());
    // The hit squares of the handles count as part of the item, so a press on the part of a handle
    // outside the rectangle still reaches it.
    if (isSelected())
        for (const QRectF &handle : handles(handleSize() * 1.6))
            path.addRect(handle);
    return path;
}

QRectF CardItem::boundingRect() const
{
    const qreal margin = handleSize();
    // One handle size of margin covers the drawn handles, which reach half a handle outside, and
    // the hit squares, which reach 0.8 of one.
    return localRect().adjusted(-margin, -margin, margin, margin);
}

void CardItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const report::CardPainter card(*painter, kUnitsPerMm);
    // Inside the card's rounded corners, as it prints.
    painter->save();
    // The card outline is shifted by -pos() so that it lies in this item's coordinates.
    painter->setClipPath(card.outline(m_cardMm, -pos()), Qt::IntersectClip);
    // An item reads its own field only.
    card.drawItem(m_item, localRect(), [this](const QString &) { return m_sample(m_item); });
    painter->restore();

    // Where each item lies, even an empty one; the chosen one with its handles.
    const qreal pixel = handleSize() / kHandlePixels;
    painter->setBrush(Qt::NoBrush);
    if (!isSelected()) {
        painter->setPen(QPen(QColor(0, 120, 215, 90), pixel, Qt::DotLine));
        painter->drawRect(localRect());
        return;
    }
    painter->setPen(QPen(QColor(0, 120, 215), pixel * 1.5, Qt::DashLine));
    painter->drawRect(localRect());
    painter->setPen(QPen(QColor(0, 90, 180), pixel));
    painter->setBrush(Qt::white);
    for (const QRectF &handle : handles(handleSize()))
        painter->drawRect(handle);
}

QVariant CardItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange) {
        // Kept on the card, at whole tenths of a millimetre.
        const QPointF mm = value.toPointF() / kUnitsPerMm;
        // Clamped to 0 through card width minus item width (0 when the item is wider than the
        // card), then snapped: on an 85.6 mm card a 30 mm item asked to go to x 60.04 stops at
        // 55.6.
        const qreal x = snapped(qBound(0.0, mm.x(), qMax(0.0, m_cardMm.width() - m_item.rect.width())));
        const qreal y = snapped(qBound(0.0, mm.y(), qMax(0.0, m_cardMm.height() - m_item.rect.height())));
        m_item.rect.moveTopLeft(QPointF(x, y));
        // Returning the adjusted point makes Qt place the item there instead of where it was asked
        // to go.
        return QPointF(x, y) * kUnitsPerMm;
    }
    if (change == ItemPositionHasChanged)
        emit geometryEdited();
    return QGraphicsObject::itemChange(change, value);
}

void CardItem::setRectMm(QRectF rect)
{
    // Normalising turns a handle dragged past the opposite edge into a flipped rectangle instead
    // of a negative size.
    rect = rect.normalized();
    rect.setLeft(snapped(qMax(0.0, rect.left())));
    rect.setTop(snapped(qMax(0.0, rect.top())));
    // Edges are cut to the card: a right edge dragged to 90 mm on an 85.6 mm card stays at 85.6.
    rect.setRight(snapped(qMin(m_cardMm.width(), rect.right())));
    rect.setBottom(snapped(qMin(m_cardMm.height(), rect.bottom())));
    // A rectangle under 1 mm either way is refused whole; the item keeps its last rectangle.
    if (rect.width() < kMinimumMm || rect.height() < kMinimumMm)
        return;
    prepareGeometryChange();
    m_item.rect = rect;
    // Placed directly: the position rule would measure the new place with the old size.
    setFlag(ItemSendsGeometryChanges, false);
    setPos(rect.topLeft() * kUnitsPerMm);
    setFlag(ItemSendsGeometryChanges, true);
    update();
    // Emitted by hand because with the flag off no ItemPositionHasChanged arrives.
    emit geometryEdited();
}

void CardItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Only the left button can grab a handle.
    m_handle = event->button() == Qt::LeftButton ? handleAt(event->pos()) : -1;
    if (m_handle < 0 && anotherHandleAt(event->scenePos())) {
        // Ignored so the press goes on to the other chosen item beneath, whose handle lies there.
        event->ignore();
        return;
    }
    if (m_handle < 0) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // Rectangle and pointer at the press, in millimetres, for mouseMoveEvent.
    m_pressRect = m_item.rect;
    m_pressPoint = event->scenePos() / kUnitsPerMm;
    // Accepting makes this item the mouse grabber, so the following moves come here.
    event->accept();
}

void CardItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_handle < 0) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    // Measured from the press each time, not step by step, so snapping does not add up; handle 4
    // dragged by (5, -2) mm turns a 30 by 6 mm rectangle into 35 by 4.
    const QPointF delta = event->scenePos() / kUnitsPerMm - m_pressPoint;
    QRectF r = m_pressRect;
    // Handles run clockwise from the top-left corner.
    if (m_handle == 0 || m_handle == 6 || m_handle == 7)
        r.setLeft(r.left() + delta.x());
    if (m_handle >= 2 && m_handle <= 4)
        r.setRight(r.right() + delta.x());
    if (m_handle <= 2)
        r.setTop(r.top() + delta.y());
    if (m_handle >= 4 && m_handle <= 6)
        r.setBottom(r.bottom() + delta.y());
    setRectMm(r);
}

void CardItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Ends any resize, so the next drag is a plain move again.
    m_handle = -1;
    QGraphicsObject::mouseReleaseEvent(event);
}

void CardItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const int handle = handleAt(event->pos());
    // A resize cursor over a handle of a chosen item, the move cursor elsewhere over the item.
    setCursor(handle >= 0 ? handleCursors[handle] : Qt::SizeAllCursor);
    QGraphicsObject::hoverMoveEvent(event);
}

void CardItem::keyPressEvent(QKeyEvent *event)
{
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-kStepMm, 0};
        break;
    case Qt::Key_Right:
        step = {kStepMm, 0};
        break;
    case Qt::Key_Up:
        step = {0, -kStepMm};
        break;
    case Qt::Key_Down:
        step = {0, kStepMm};
        break;
    default:
        QGraphicsObject::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift resizes only this item and keeps its top-left corner: Shift+Up turns 30 by 6 mm
        // into 30 by 5.5; below 1 mm setRectMm refuses it.
        setRectMm(QRectF(m_item.rect.topLeft(), m_item.rect.size() + QSizeF(step.x(), step.y())));
    } else {
        // Every chosen item moves together, as with the mouse.
        for (QGraphicsItem *chosen : scene()->selectedItems())
            chosen->moveBy(step.x() * kUnitsPerMm, step.y() * kUnitsPerMm);
    }
    // Accepted, so an arrow key moves no scroll bar of the view.
    event->accept();
}

} // namespace tarvo::gui
