// The planner grid's keyboard place as the user sees it (the focus frame) and
// as assistive technology hears it (the focused place's text and events).
#include "appointments/planner/plannerwidget.h"

#include "appointments/planner/boxcolor.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/planneraccessible.h"
#include "appointments/planner/plannerdescription.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPainter>

namespace {
constexpr int FrameWidth = 2;
constexpr int FrameInset = 2; // inside a selected box's own border
} // namespace

QColor PlannerWidget::selectionFill() const
{
    return palette().color(QPalette::Highlight).lighter(160);
}

QString PlannerWidget::focusDescription() const
{
    int column = 0;
    PlannerSpot spot;
    if (!cursor(&column, &spot))
        return QString();
    if (spot.isEvent()) {
        const PlannerItem *it = itemAt(spot.item);
        return it ? PlannerDescription::event(*it) : QString();
    }
    if (hasSlotSelection())
        return PlannerDescription::slotSpan(selectionStart(), selectionEnd(), !selectionOccupied());
    const QDateTime from = slotTime(column, spot.slot);
    const QDateTime to = slotTime(column, spot.slot + 1);
    return PlannerDescription::slotSpan(from, to, !occupied(from, to));
}

QRect PlannerWidget::focusRect() const
{
    int column = 0;
    PlannerSpot spot;
    if (!cursor(&column, &spot))
        return QRect();
    if (spot.isEvent()) {
        if (const PlannerItem *it = itemAt(spot.item))
            return itemRect(it->key);
        return QRect();
    }
    return slotRect(column, spot.slot);
}

void PlannerWidget::paintFocusFrame(QPainter &p)
{
    int column = 0;
    PlannerSpot spot;
    if (!cursor(&column, &spot))
        return;
    const QRect r = focusRect().adjusted(FrameInset, FrameInset, -FrameInset, -FrameInset);
    if (r.width() <= 2 * FrameWidth || r.height() <= 2 * FrameWidth)
        return;
    // The frame must stand out from what it is drawn on: the box's colour,
    // the selection's, or the slot's band.
    QColor under;
    if (spot.isEvent()) {
        if (const PlannerItem *it = itemAt(spot.item))
            under = BoxColors::resolve(it->color, palette()).fill;
    } else if (hasSlotSelection()) {
        under = selectionFill();
    } else {
        const bool working =
            scale.hasActiveBand() && spot.slot >= scale.activeStart && spot.slot < scale.activeEnd;
        under = working ? ActiveColor : InactiveColor;
    }
    const QColor frame = BoxColors::focusFrame(palette().color(QPalette::Highlight), under);
    p.fillRect(QRect(r.left(), r.top(), r.width(), FrameWidth), frame);
    p.fillRect(QRect(r.left(), r.bottom() - FrameWidth + 1, r.width(), FrameWidth), frame);
    p.fillRect(QRect(r.left(), r.top(), FrameWidth, r.height()), frame);
    p.fillRect(QRect(r.right() - FrameWidth + 1, r.top(), FrameWidth, r.height()), frame);
}

void PlannerWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    // Arriving by keyboard, the place is scrolled into view; a click chooses
    // its own place where the pointer is.
    if (event->reason() != Qt::MouseFocusReason)
        revealCursor();
    announce(true);
}

void PlannerWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    announced.clear();
}

void PlannerWidget::announce(bool focusArrived)
{
    if (!hasFocus())
        return;
    const QString text = focusDescription();
    if (!focusArrived && text == announced)
        return;
    announced = text;
    // The place keeps its interface as it moves: a changed name says where it
    // went, a focus event makes it the one a screen reader reads.
    QAccessibleEvent name(this, QAccessible::NameChanged);
    name.setChild(PlannerAccessible::FocusChild);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(PlannerAccessible::FocusChild);
    QAccessible::updateAccessibility(&focus);
}
