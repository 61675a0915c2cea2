#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class PlannerWidget;

// The planner grid as assistive technology sees it: a list whose one child is
// the place the keyboard stands on (a stretch of free slots or an event),
// named with the day, the time span and what is there. The grid sends a focus
// and a name-changed event for that child whenever the place changes.
class PlannerAccessible : public QAccessibleWidget
{
public:
    explicit PlannerAccessible(PlannerWidget *grid);
    ~PlannerAccessible() override;

    // Makes Qt's accessibility use this interface for every planner grid.
    static void install();
    // The child index of the focused place, for the grid's events.
    static constexpr int FocusChild = 0;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    class Place;
    QAccessibleInterface *place() const;

    PlannerWidget *grid() const;
    mutable QAccessibleInterface *placeInterface = nullptr;
    mutable QAccessible::Id placeId = 0;
};
