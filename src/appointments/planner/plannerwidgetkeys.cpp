// The planner grid from the keyboard: moving through slots, events and days,
// stretching a slot selection, and the keys that act on the selection.
#include "appointments/planner/plannerwidget.h"

#include "appointments/planner/daysource.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

// Shifts the selected event's start by whole days and by slots of the current unit, keeping its
// duration, and only asks the page through itemMoveRequested. The slot count is widened to qint64
// before the multiplication. With 15-minute slots, Ctrl+Up gives -1 × 15 × 60 = -900 seconds. With
// no selected key, or a key the source does not know, nothing is emitted.
void PlannerWidget::moveSelectedBy(int days, int nSlots)
{
    const PlannerItem *it = source ? source->item(selKey) : nullptr;
    if (!it)
        return;
    emit itemMoveRequested(
        selKey, it->start.addDays(days).addSecs(qint64(nSlots) * scale.unitMinutes * 60));
}

void PlannerWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // Ctrl is tested before Shift, so Ctrl+Shift+arrow moves the event. Shift+Up/Down stretches
    // only a slot selection with no event selected; otherwise it steps like a plain arrow.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        if (ctrl)
            moveSelectedBy(0, step);
        else if (shift && selKey.isEmpty() && hasSlotSelection())
            stretchSelection(step);
        else
            stepThroughDay(step > 0);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl)
            moveSelectedBy(step, 0);
        else
            stepAcrossDays(step);
        return;
    }
    // Each action key first makes the keyboard's place the selection when nothing is selected.
    // Insert then asks for a new event only if that place turned out to be a free, unoccupied slot
    // span, not an event.
    case Qt::Key_Insert:
        selectCursor();
        if (selKey.isEmpty() && hasSlotSelection() && !selectionOccupied())
            emit insertRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        selectCursor();
        if (selKey.isEmpty())
            break; // nothing to open; a window's default button may take it
        emit itemActivated(selKey);
        return;
    case Qt::Key_Delete:
        selectCursor();
        emit deleteRequested();
        return;
    case Qt::Key_Menu:
        selectCursor();
        openMenuAtSelection();
        return;
    // Shift+F10 is handled as the menu key; a plain F10 falls through to the base class.
    case Qt::Key_F10:
        if (shift) {
            selectCursor();
            openMenuAtSelection();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// ---- keyboard cursor --------------------------------------------------------

bool PlannerWidget::cursor(int *column, PlannerSpot *spot) const
{
    // A selected event counts only while it has a drawn box in some column. A hidden or off-screen
    // event falls through to the slot selection or the starting place. Its spot is its first slot,
    // so stepping across days keeps that row.
    if (!selKey.isEmpty() && source) {
        const int item = source->indexOf(selKey);
        for (int c = 0; c < columnSlots.size(); ++c) {
            for (const EventSlots &e : columnSlots[c]) {
                if (e.item == item) {
                    *column = c;
                    *spot = {e.firstSlot, item};
                    return true;
                }
            }
        }
    }
    // selTo, not selFrom, is the place, so Shift+arrows move the end the user is stretching.
    if (hasSlotSelection()) {
        *column = selColumn;
        *spot = {selTo, -1};
        return true;
    }
    if (scale.slotCount() <= 0)
        return false;
    *column = 0;
    *spot = startSpot();
    return true;
}

PlannerSpot PlannerWidget::startSpot() const
{
    const int slot = scale.hasActiveBand() ? scale.activeStart : 0;
    // value(0) yields an empty list when no column is laid out, so the spot is then the bare slot.
    return PlannerNavigation::at(columnSlots.value(0), slot);
}

void PlannerWidget::selectCursor()
{
    // An existing selection, event or slots, is kept as it is; only an empty one is filled from
    // the cursor.
    if (!selKey.isEmpty() || hasSlotSelection())
        return;
    int column = 0;
    PlannerSpot spot;
    if (cursor(&column, &spot))
        arriveAt(column, spot);
}

void PlannerWidget::stepThroughDay(bool down)
{
    int column = 0;
    PlannerSpot from;
    if (!cursor(&column, &from))
        return;
    // value() gives an empty list for a column without laid-out events, so the step then moves
    // over plain slots.
    const QVector<EventSlots> events = columnSlots.value(column);
    arriveAt(column, down ? PlannerNavigation::below(events, scale.slotCount(), from)
                          : PlannerNavigation::above(events, scale.slotCount(), from));
}

void PlannerWidget::stepAcrossDays(int delta)
{
    int column = 0;
    PlannerSpot from;
    if (!cursor(&column, &from))
        return;
    const int to = column + delta;
    // Stepping past the first or last shown day does nothing; there is no wrap and no paging to
    // other days.
    if (to < 0 || to >= count)
        return;
    arriveAt(to, PlannerNavigation::at(columnSlots.value(to), from.slot));
}

void PlannerWidget::stretchSelection(int step)
{
    // The max with 0 keeps the clamp range valid when the scale shows no slot. With 20 slots and
    // selTo at 19, Shift+Down leaves selTo at 19.
    const int last = std::max(scale.slotCount() - 1, 0);
    selTo = std::clamp(selTo + step, 0, last);
    emit slotSelectionChanged();
    update();
    revealCursor();
    announce();
}

void PlannerWidget::arriveAt(int column, const PlannerSpot &spot)
{
    if (spot.isEvent()) {
        const PlannerItem *it = itemAt(spot.item);
        if (!it)
            return;
        // An event chosen from the keyboard is the whole selection, as a
        // click on it makes it the event the page acts on.
        selColumn = -1;
        setSelectedKey(it->key);
        emit slotSelectionChanged();
        emit itemSelected(it->key);
    } else {
        selKey.clear(); // the slots replace the event without a word in between
        selectSlots(column, spot.slot, spot.slot);
    }
    revealCursor();
    announce();
}

void PlannerWidget::openMenuAtSelection()
{
    // The menu acts on events only; on free slots it stays shut, as a
    // right-click there does.
    const QRect box = selKey.isEmpty() ? QRect() : itemRect(selKey);
    if (box.isEmpty())
        return;
    // The menu point is the centre of the box's visible part, so a box partly scrolled out of view
    // still gets its menu over what the user sees. The key is copied so both signals carry the
    // same key even if a slot connected to itemSelected changes the selection.
    const QRect shown = box.intersected(visibleRegion().boundingRect());
    const QPoint at = (shown.isEmpty() ? box : shown).center();
    const QString key = selKey;
    emit itemSelected(key);
    emit itemContextMenu(key, mapToGlobal(at));
}

void PlannerWidget::revealCursor()
{
    const QRect r = focusRect();
    if (r.isEmpty())
        return;
    // Only the nearest enclosing QScrollArea is considered, and only if this widget is its direct
    // content. The vertical margin is capped at half the viewport, so a tall event box does not
    // ask for more room than the viewport has.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            if (area->widget() == this)
                area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 2,
                                    std::min(r.height() / 2, area->viewport()->height() / 2));
            return;
        }
    }
}
