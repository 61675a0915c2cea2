/*
 * Draws the planner grid of day columns and time slots, and turns mouse input into selections and
 * signals. Items come from a PlannerDaySource. relayout groups them by shown day and lays out each
 * day, then placeBoxes turns that layout into pixel boxes and slot spans. Painting, hit-testing
 * and dragging all read those boxes by index. A Box refers to its event by index into the source's
 * item list, so any change of source, scale, days or size must go through relayout or placeBoxes
 * before boxes are used again. Presses select either a slot range or an event; moves, resizes,
 * activations and menus leave as signals.
 */
#include "appointments/planner/plannerwidget.h"

#include "appointments/planner/boxcolor.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/planneraccessible.h"
#include "appointments/planner/plannerview.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor LineColor(200, 200, 200);
const QColor HourLineColor(160, 160, 160);
constexpr int ResizeEdge = 4; // pixels at a box's lower edge that start a resize
constexpr int DragStart = 4;  // pixels before a press becomes a drag
constexpr int Radius = 4;
constexpr int DetailWidth = 36; // narrower boxes are drawn plain, without text
constexpr int DetailHeight = 10;
} // namespace

PlannerWidget::PlannerWidget(QWidget *parent) : QWidget(parent), first(QDate::currentDate())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Naming the grid makes Qt build and keep its interface: the factory of
    // the planner's own goes in first.
    PlannerAccessible::install();
    setAccessibleName(QStringLiteral("Planner"));
    // Until a scale is set, the grid starts with 9 to 17 in 30-minute units, the same values the
    // page's own fields start with.
    scale = TimeScales::compute(9, 17, 30);
}

void PlannerWidget::setSource(PlannerDaySource *s)
{
    // The old source is disconnected first, so a replaced source no longer triggers relayout. A
    // null source gives an empty grid, because relayout then builds no columns.
    if (source)
        disconnect(source, nullptr, this, nullptr);
    source = s;
    if (source)
        connect(source, &PlannerDaySource::itemsChanged, this, &PlannerWidget::relayout);
    relayout();
}

void PlannerWidget::setTimeScale(const TimeScale &s)
{
    // An equal scale returns early and keeps the slot selection. A new scale clears it, since slot
    // numbers then stand for other times, and updateGeometry lets layouts read the new minimum
    // height.
    if (s == scale)
        return;
    scale = s;
    selColumn = -1;
    updateGeometry();
    relayout();
}

void PlannerWidget::setDays(const QDate &day, int days)
{
    first = day;
    // A count below one is raised to one, because headerRect divides the grid width by the count.
    count = std::max(days, 1);
    selColumn = -1;
    relayout();
}

// ---- geometry -------------------------------------------------------------

int PlannerWidget::headerHeight() const
{
    return fontMetrics().height() + 8;
}

int PlannerWidget::gutterWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 12;
}

int PlannerWidget::rowHeight() const
{
    const int minimum = fontMetrics().height() + 2;
    const int nSlots = std::max(scale.slotCount(), 1);
    // Rows share the height below the header evenly, but never fall below one text line plus two
    // pixels. With 16 slots and 420 pixels below the header, rows are 26 pixels and the 4 left
    // over stay unused at the bottom.
    return std::max(minimum, (height() - headerHeight()) / nSlots);
}

QRect PlannerWidget::gridRect() const
{
    return QRect(gutterWidth(), headerHeight(), width() - gutterWidth(),
                 rowHeight() * scale.slotCount());
}

QRect PlannerWidget::headerRect(int column) const
{
    const QRect g = gridRect();
    // Each edge is computed from its column index rather than by adding widths, so rounding leaves
    // no gaps. Three columns over 100 pixels start 0, 33 and 66 pixels into the grid.
    const int x0 = g.left() + column * g.width() / count;
    const int x1 = g.left() + (column + 1) * g.width() / count;
    return QRect(x0, 0, x1 - x0, headerHeight());
}

QRect PlannerWidget::slotRect(int column, int slot) const
{
    const QRect h = headerRect(column);
    return QRect(h.left(), headerHeight() + slot * rowHeight(), h.width(), rowHeight());
}

int PlannerWidget::columnAt(int x) const
{
    const QRect g = gridRect();
    if (x < g.left() || g.width() <= 0)
        return -1;
    // Maps x back with the same proportion, widened to 64 bits before multiplying. The min puts
    // the right edge and anything beyond it in the last column.
    return std::min(int(qint64(x - g.left()) * count / g.width()), count - 1);
}

int PlannerWidget::slotAt(int y) const
{
    // Any y is clamped to a real slot, including positions in the header or below the grid, so
    // drags past either edge keep the first or last slot.
    return std::clamp((y - headerHeight()) / std::max(rowHeight(), 1), 0,
                      std::max(scale.slotCount() - 1, 0));
}

QDateTime PlannerWidget::slotTime(int column, int slot) const
{
    // Counts from midnight of the column's day: slot s starts (displayStart + s) units after
    // 00:00. With 30-minute units and displayStart 18, slot 0 is 09:00.
    return PlannerEvents::wallClock(first.addDays(column), QTime(0, 0))
        .addSecs(qint64(scale.displayStart + slot) * scale.unitMinutes * 60);
}

QSize PlannerWidget::minimumSizeHint() const
{
    // Every slot keeps at least one text line, so the minimum height grows with the slot count;
    // this is why setTimeScale calls updateGeometry.
    return QSize(gutterWidth() + 120,
                 headerHeight() + (fontMetrics().height() + 2) * std::max(scale.slotCount(), 1));
}

QSize PlannerWidget::sizeHint() const
{
    return QSize(900, minimumSizeHint().height());
}

// ---- items and boxes ------------------------------------------------------

const PlannerItem *PlannerWidget::itemAt(int index) const
{
    // An index outside the source's current list yields null rather than a reference past its end.
    if (!source || index < 0 || index >= source->items().size())
        return nullptr;
    return &source->items()[index];
}

void PlannerWidget::relayout()
{
    columns.clear();
    if (source) {
        const QVector<PlannerItem> &items = source->items();
        // byColumn splits the items by shown day. layoutDay then places each day's events in lanes
        // with top and bottom minutes, and counts in hidden those it could not place.
        const auto byDay = DayLayout::byColumn(items, first, count);
        columns.reserve(count);
        for (int c = 0; c < count; ++c)
            columns.append(
                DayLayout::layoutDay(items, byDay[c], first.addDays(c), scale.unitMinutes));
        // A selected event that is gone after the reload loses its selection.
        if (!selKey.isEmpty() && source->indexOf(selKey) < 0)
            selKey.clear();
    }
    placeBoxes();
    update();
    announce();
}

void PlannerWidget::placeBoxes()
{
    boxes.clear();
    columnSlots.clear();
    columnSlots.resize(columns.size());
    const int rowH = rowHeight();
    const int firstMinute = scale.firstMinute();
    const int endMinute = scale.endMinute();
    const int unit = scale.unitMinutes;
    const int top0 = headerHeight();
    for (int c = 0; c < columns.size(); ++c) {
        const QRect h = headerRect(c);
        for (const PlacedEvent &pe : columns[c].placed) {
            // Events outside the shown hours are kept at the edge, so none is lost.
            const int topMin = std::clamp(pe.top, firstMinute, endMinute - unit);
            const int bottomMin = std::clamp(pe.bottom, topMin + unit, endMinute);
            // Minutes become pixels in proportion to rows. With 26-pixel rows and 30-minute units,
            // a top 45 minutes after the first shown minute lies 39 pixels below the header.
            const int y0 = top0 + (topMin - firstMinute) * rowH / unit;
            const int y1 = top0 + (bottomMin - firstMinute) * rowH / unit;
            // Lanes split the column width, less a 2-pixel margin on each side.
            const int x0 = h.left() + 2 + pe.lane * (h.width() - 4) / pe.lanes;
            const int x1 = h.left() + 2 + (pe.lane + 1) * (h.width() - 4) / pe.lanes;
            // The box gives up one pixel on the right and one at top and bottom as gaps between
            // neighbours, but is never smaller than 2 by 3 pixels.
            boxes.append(
                {pe.item, QRect(x0, y0 + 1, std::max(x1 - x0 - 1, 2), std::max(y1 - y0 - 2, 3))});
            // The end slot rounds up, so a part-filled slot counts as taken. With first minute 540
            // and 30-minute units, 540 to 585 gives slots 0 to 2.
            columnSlots[c].append({pe.item, (topMin - firstMinute) / unit,
                                   (bottomMin - firstMinute + unit - 1) / unit});
        }
    }
}

int PlannerWidget::boxAt(const QPoint &pos) const
{
    // Searches backwards, so where boxes overlap, the one placed later wins.
    for (int i = int(boxes.size()) - 1; i >= 0; --i) {
        if (boxes[i].rect.contains(pos))
            return i;
    }
    return -1;
}

QRect PlannerWidget::itemRect(const QString &key) const
{
    // An empty rectangle means the key has no box, for example when its day is not shown.
    for (const Box &b : boxes) {
        if (const PlannerItem *it = itemAt(b.item); it && it->key == key)
            return b.rect;
    }
    return QRect();
}

int PlannerWidget::hiddenCount(int column) const
{
    return column >= 0 && column < columns.size() ? columns[column].hidden : 0;
}

// ---- selection --------------------------------------------------------------

QDate PlannerWidget::selectedColumnDate() const
{
    // With no column selected (-1), these read the first shown column, so callers always get a
    // date and times.
    return first.addDays(std::max(selColumn, 0));
}

QDateTime PlannerWidget::selectionStart() const
{
    return slotTime(std::max(selColumn, 0), std::min(selFrom, selTo));
}

QDateTime PlannerWidget::selectionEnd() const
{
    // The end is the start of the slot after the last selected one: selecting slots 2 up to 0
    // gives slot 0's time as start and slot 3's as end.
    return slotTime(std::max(selColumn, 0), std::max(selFrom, selTo) + 1);
}

void PlannerWidget::selectSlots(int column, int fromSlot, int toSlot)
{
    const int last = std::max(scale.slotCount() - 1, 0);
    // Column and slots are clamped into the grid. The anchor keeps the first slot given.
    selColumn = std::clamp(column, 0, count - 1);
    selFrom = std::clamp(fromSlot, 0, last);
    selTo = std::clamp(toSlot, 0, last);
    anchorSlot = selFrom;
    emit slotSelectionChanged();
    update();
    announce();
}

bool PlannerWidget::selectionOccupied() const
{
    return hasSlotSelection() && occupied(selectionStart(), selectionEnd());
}

bool PlannerWidget::occupied(const QDateTime &from, const QDateTime &to) const
{
    if (!source)
        return false;
    for (const PlannerItem &it : source->items()) {
        // An event with no length, or with an end before its start, still occupies one minute. The
        // overlap test is half-open, so an event ending exactly at the selection's start does not
        // count.
        const QDateTime end = std::max(it.end, it.start.addSecs(60));
        if (it.start < to && end > from)
            return true;
    }
    return false;
}

void PlannerWidget::setSelectedKey(const QString &key)
{
    if (selKey == key)
        return;
    selKey = key;
    update();
    announce();
}

// ---- painting -------------------------------------------------------------

void PlannerWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect clip = event->rect();
    // Only the damaged rectangle is painted. The widget is marked opaque, so the background must
    // be filled here.
    p.fillRect(clip, palette().window());
    paintGrid(p, clip);

    // Boxes too small for rounded corners and text (many side by side in a
    // long view) are plain rectangles; the rest get corners and text.
    QVector<const Box *> detailed;
    detailed.reserve(boxes.size());
    for (const Box &b : boxes) {
        if (!b.rect.intersects(clip))
            continue;
        if (b.rect.width() >= DetailWidth && b.rect.height() >= DetailHeight)
            detailed.append(&b);
        else
            paintPlainBox(p, b);
    }
    // Antialiasing is on only for the rounded boxes, which keeps grid lines and plain boxes sharp.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Box *b : detailed)
        paintBox(p, *b);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Where more events overlap than fit, say how many are not drawn.
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].hidden == 0)
            continue;
        const QRect h = headerRect(c);
        // The note sits on the last text line of the column, over whatever boxes lie there.
        const QRect note(h.left() + 2, gridRect().bottom() - fontMetrics().height() - 2,
                         h.width() - 4, fontMetrics().height() + 2);
        p.fillRect(note, QColor(255, 230, 160));
        p.setPen(Qt::black);
        p.drawText(note, Qt::AlignCenter, QStringLiteral("+%1 more").arg(columns[c].hidden));
    }
    if (hasFocus())
        paintFocusFrame(p);
    // The dashed outline shows where a move would land: the pressed box in the hovered column,
    // shifted by the slots moved since the press. Right after the press that shift is 0.
    if (drag == Drag::Move && dragBox >= 0 && dragColumn >= 0) {
        const QRect from = boxes[dragBox].rect;
        const QRect h = headerRect(dragColumn);
        QRect target(h.left() + 2, from.top() + (dragSlot - slotAt(dragOrigin.y())) * rowHeight(),
                     h.width() - 4, from.height());
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(target);
    }
}

void PlannerWidget::paintPlainBox(QPainter &p, const Box &box)
{
    const PlannerItem *it = itemAt(box.item);
    if (!it)
        return;
    const BoxColor color = BoxColors::resolve(it->color, palette());
    p.fillRect(box.rect, color.fill);
    // Only a selected box or an unknown colour gets an outline. Selection wins when both apply.
    if (it->key == selKey || !color.known) {
        p.setPen(it->key == selKey ? QPen(Qt::black, 2) : QPen(Qt::red, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.rect);
    }
}

void PlannerWidget::paintGrid(QPainter &p, const QRect &clip)
{
    const QRect g = gridRect();
    const int rowH = rowHeight();
    const int nSlots = scale.slotCount();

    // Header: first cell empty, then each day.
    p.setPen(palette().color(QPalette::ButtonText));
    for (int c = 0; c < count; ++c) {
        const QRect h = headerRect(c);
        if (!h.intersects(clip))
            continue;
        p.fillRect(h, palette().button());
        p.drawText(h, Qt::AlignCenter, PlannerView::headerText(first.addDays(c)));
    }

    // Working band in the active colour, the rest non-active.
    const int activeTop = g.top() + scale.activeStart * rowH;
    const int activeBottom = g.top() + scale.activeEnd * rowH;
    p.fillRect(g, InactiveColor);
    if (scale.hasActiveBand())
        p.fillRect(QRect(g.left(), activeTop, g.width(), activeBottom - activeTop), ActiveColor);

    if (hasSlotSelection()) {
        const QRect a = slotRect(selColumn, std::min(selFrom, selTo));
        const QRect b = slotRect(selColumn, std::max(selFrom, selTo));
        p.fillRect(a.united(b), selectionFill());
    }

    // Slot lines, stronger on the hour, and the time gutter.
    for (int s = 0; s <= nSlots; ++s) {
        const int y = g.top() + s * rowH;
        const bool onHour = (scale.displayStart + s) % scale.slotsPerHour == 0;
        p.setPen(onHour ? HourLineColor : LineColor);
        p.drawLine(g.left(), y, g.right(), y);
        // The bottom line is an hour line but gets no label, since no slot follows it.
        if (onHour && s < nSlots) {
            const int hour = (scale.displayStart + s) / scale.slotsPerHour;
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(0, y, gutterWidth() - 4, rowH), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
        }
    }
    p.setPen(HourLineColor);
    for (int c = 0; c <= count; ++c) {
        // The closing vertical line lies on the grid's right edge, after the last column.
        const int x = c < count ? headerRect(c).left() : g.right();
        p.drawLine(x, 0, x, g.bottom());
    }
}

void PlannerWidget::paintBox(QPainter &p, const Box &box)
{
    const PlannerItem *it = itemAt(box.item);
    if (!it)
        return;
    const BoxColor color = BoxColors::resolve(it->color, palette());
    const QRect r = box.rect;
    const bool selected = it->key == selKey;
    p.setBrush(color.fill);
    if (selected)
        p.setPen(QPen(Qt::black, 2));
    else if (color.known)
        p.setPen(color.fill.darker(150));
    else
        p.setPen(QPen(Qt::red, 1, Qt::DashLine)); // a colour value no name or scheme knows
    // The half-pixel inset keeps the antialiased outline inside the box's pixels.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);

    const int lineH = fontMetrics().height();
    if (r.height() < lineH)
        return; // too small for text
    p.setPen(color.text);
    QRect body = r.adjusted(3, 1, -3, -1);
    // Captioned events get a top bar with their time span, and the notes start below it.
    if (it->caption) {
        const QRect bar(r.left(), r.top(), r.width(), lineH + 2);
        p.drawLine(bar.left() + 1, bar.bottom(), bar.right() - 1, bar.bottom());
        p.drawText(bar.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   PlannerEvents::timeSpanText(*it));
        body.setTop(bar.bottom() + 1);
    }
    if (body.height() >= lineH && !it->notes.isEmpty()) {
        QString text = it->notes;
        // Carriage returns become line feeds, so notes with CR line ends still break into lines; a
        // CRLF pair gives an empty line.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

void PlannerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the pixel boxes depend on size; the day layouts stay valid, so relayout is not needed.
    placeBoxes();
}

// ---- mouse and keys -------------------------------------------------------

void PlannerWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Any press cancels a drag. Only the left button selects or starts a new one.
    drag = Drag::None;
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    if (pos.y() < headerHeight()) {
        if (const int c = columnAt(pos.x()); c >= 0)
            emit headerClicked(c);
        return;
    }
    const int c = columnAt(pos.x());
    if (c < 0)
        return;
    dragOrigin = pos;
    if (const int b = boxAt(pos); b >= 0) {
        const PlannerItem *it = itemAt(boxes[b].item);
        setSelectedKey(it->key);
        emit itemSelected(it->key);
        dragBox = b;
        dragColumn = c;
        dragSlot = slotAt(pos.y());
        // The bottom ResizeEdge pixels of a box start a resize, and anywhere else starts a move.
        // Neither takes effect until the pointer travels DragStart pixels.
        drag = pos.y() >= boxes[b].rect.bottom() - ResizeEdge ? Drag::Resize : Drag::Move;
        return;
    }
    selKey.clear(); // the slots replace the event without a word in between
    drag = Drag::Slots;
    // An empty slot starts a one-slot selection, which the drag then extends.
    selectSlots(c, slotAt(pos.y()), slotAt(pos.y()));
}

void PlannerWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (drag == Drag::Slots) {
        // Only the far end follows the pointer; selFrom stays where the press was.
        selTo = slotAt(pos.y());
        emit slotSelectionChanged();
        update();
        announce();
    } else if (drag == Drag::Move) {
        // Small jitter after a press does not start showing a move.
        if ((pos - dragOrigin).manhattanLength() < DragStart)
            return;
        dragColumn = std::max(columnAt(pos.x()), 0);
        dragSlot = slotAt(pos.y());
        update();
    }
}

void PlannerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Drag was = drag;
    drag = Drag::None;
    // Releases with no pressed box end here, such as after slot selection, a header click or
    // another button. This also covers a box list rebuilt smaller since the press.
    if (dragBox < 0 || dragBox >= boxes.size()) {
        dragBox = -1;
        return;
    }
    const PlannerItem *it = itemAt(boxes[dragBox].item);
    // The offset is measured from the press position, not from dragColumn and dragSlot.
    const int originColumn = columnAt(dragOrigin.x());
    const int originSlot = slotAt(dragOrigin.y());
    dragBox = -1;
    // A release within DragStart of the press is a plain click: the event stays selected and
    // nothing is requested.
    if (!it || (pos - dragOrigin).manhattanLength() < DragStart) {
        update();
        return;
    }
    if (was == Drag::Resize) {
        // A resize passes only the key; the receiver works out the new length.
        emit itemResizeRequested(it->key);
    } else if (was == Drag::Move) {
        // The event keeps its own start minute and shifts by whole days and units. Two columns
        // right and three slots down with 30-minute units moves 10:15 to 11:45, two days later.
        const int days = std::max(columnAt(pos.x()), 0) - originColumn;
        const int nSlots = slotAt(pos.y()) - originSlot;
        // A drag that lands on its starting cell requests nothing.
        if (days != 0 || nSlots != 0)
            emit itemMoveRequested(
                it->key, it->start.addDays(days).addSecs(qint64(nSlots) * scale.unitMinutes * 60));
    }
    update();
}

void PlannerWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int b = boxAt(event->position().toPoint());
    if (b < 0 || event->button() != Qt::LeftButton)
        return;
    // Cancels the drag started by the double-click's first press, so the following release cannot
    // move or resize the event.
    drag = Drag::None;
    dragBox = -1;
    const PlannerItem *it = itemAt(boxes[b].item);
    setSelectedKey(it->key);
    emit itemActivated(it->key);
}

void PlannerWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard the menu belongs to the selection, wherever the
    // platform says the event happened (the widget's centre).
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // openMenuAtSelection handles the keyboard case.
        openMenuAtSelection();
        return;
    }
    // A right-click on free slots opens no menu.
    const int b = boxAt(event->pos());
    if (b < 0)
        return;
    const PlannerItem *it = itemAt(boxes[b].item);
    setSelectedKey(it->key);
    emit itemSelected(it->key);
    emit itemContextMenu(it->key, event->globalPos());
}
