#pragma once

#include "appointments/planner/daylayout.h"
#include "appointments/planner/plannerevent.h"
#include "appointments/planner/plannernavigation.h"
#include "appointments/planner/timescale.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QRect>
#include <QVector>
#include <QWidget>

class PlannerDaySource;

// The diary grid in day mode: a header row with one cell per shown day, a time
// gutter, one row per slot of the time scale with the working band in the
// active colour, and the events of each day as rounded boxes with an optional
// caption bar showing the time span and the box text below it.
//
// The widget draws and reports; what an action means (moving, deleting,
// opening the editor) is decided by the page through the signals.
//
// From the keyboard: the arrow keys walk through the free slots and the events
// of a day (Up, Down) and across the days (Left, Right), selecting what they
// arrive at; Shift+Up and Shift+Down stretch a selection of slots; Ctrl with an
// arrow moves the selected event. Insert, Return, Delete and the menu key act
// on the selection as the mouse does.
//
// The keyboard's place is drawn with a focus frame while the grid has the
// focus. Taking the focus with nothing selected puts it on the first
// working-time slot of the first shown day (or the event there); the keys go
// on from that place, and the action keys take it as the selection. Assistive
// technology hears every change of the place (see PlannerAccessible).
class PlannerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerWidget(QWidget *parent = nullptr);

    void setSource(PlannerDaySource *source);
    void setTimeScale(const TimeScale &scale);
    const TimeScale &timeScale() const { return scale; }
    void setDays(const QDate &first, int days);
    QDate firstDay() const { return first; }
    int days() const { return count; }

    // The current selection of free slots: its column's date and its span.
    bool hasSlotSelection() const { return selColumn >= 0; }
    QDate selectedColumnDate() const;
    QDateTime selectionStart() const;
    QDateTime selectionEnd() const;
    // Selects slots [fromSlot, toSlot] (slots counted from the display start).
    void selectSlots(int column, int fromSlot, int toSlot);
    // True when an event of the selected column overlaps the selection.
    bool selectionOccupied() const;

    QString selectedKey() const { return selKey; }
    void setSelectedKey(const QString &key);

    // Geometry, for the page and for tests that press on the grid.
    int headerHeight() const;
    int gutterWidth() const;
    int rowHeight() const;
    QRect headerRect(int column) const;
    QRect slotRect(int column, int slot) const;
    // The drawn box of an event, empty when it is not drawn.
    QRect itemRect(const QString &key) const;
    // How many events of a column are not drawn (too many side by side).
    int hiddenCount(int column) const;

    // The keyboard's place, for assistive technology: its text ("Monday 14
    // December 2026, 09:00 to 09:30, free") and its frame on the widget.
    QString focusDescription() const;
    QRect focusRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void headerClicked(int column);
    void itemSelected(const QString &key);
    // A double-click on an event, or Return on the selected one.
    void itemActivated(const QString &key);
    // The popup menu on an event: a right-click, or the menu key on the
    // selected event (the menu then opens over that event).
    void itemContextMenu(const QString &key, const QPoint &globalPos);
    // The Delete key: the deletion of the selected event.
    void deleteRequested();
    // The user dragged or keyed an event to a new start (duration unchanged).
    void itemMoveRequested(const QString &key, const QDateTime &newStart);
    // The user dragged an event's lower edge.
    void itemResizeRequested(const QString &key);
    // The Insert key on a selection of free slots.
    void insertRequested();
    void slotSelectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Box
    {
        int item;   // index into the source's items
        QRect rect; // on the widget
    };
    // The working band and the hours outside it.
    static inline const QColor ActiveColor{255, 255, 225};
    static inline const QColor InactiveColor{228, 228, 228};

    enum class Drag
    {
        None,
        Slots,
        Move,
        Resize
    };

    void relayout();
    void placeBoxes();
    const PlannerItem *itemAt(int index) const;
    int boxAt(const QPoint &pos) const;
    int columnAt(int x) const;
    int slotAt(int y) const; // clamped to the shown slots
    QRect gridRect() const;
    QDateTime slotTime(int column, int slot) const;
    void paintGrid(QPainter &p, const QRect &clip);
    void paintBox(QPainter &p, const Box &box);
    void paintPlainBox(QPainter &p, const Box &box);
    void paintFocusFrame(QPainter &p);
    QColor selectionFill() const;
    bool occupied(const QDateTime &from, const QDateTime &to) const;
    void moveSelectedBy(int days, int slots);

    // The keyboard's place: the selected event when it is drawn, else the
    // moving end of the slot selection, else the starting place; false only
    // when the grid shows no slot.
    bool cursor(int *column, PlannerSpot *spot) const;
    // With nothing selected: the first working-time slot of the first shown
    // day (the first slot without working hours), or the event laid over it.
    PlannerSpot startSpot() const;
    // An action key with nothing selected acts on the keyboard's place.
    void selectCursor();
    // Tells assistive technology about the keyboard's place when it differs
    // from what it was last told (always when the focus has just arrived).
    void announce(bool focusArrived = false);
    void stepThroughDay(bool down);
    void stepAcrossDays(int delta);
    void stretchSelection(int step);
    void arriveAt(int column, const PlannerSpot &spot);
    void openMenuAtSelection();
    void revealCursor();

    PlannerDaySource *source = nullptr;
    TimeScale scale;
    QDate first;
    int count = 1;
    QVector<DayColumnLayout> columns;
    QVector<Box> boxes;
    QVector<QVector<EventSlots>> columnSlots; // drawn events of each column, in slots

    int selColumn = -1;
    int selFrom = 0;
    int selTo = 0;
    QString selKey;
    QString announced; // the place assistive technology was last told about

    Drag drag = Drag::None;
    QPoint dragOrigin;
    int dragBox = -1;
    int dragColumn = -1;
    int dragSlot = -1;
    int anchorSlot = 0;
};
