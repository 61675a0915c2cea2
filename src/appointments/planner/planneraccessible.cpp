/*
 * Presents a planner grid to Qt accessibility as a list with one child, the Place, which asks the
 * grid for the focused spot's name, screen rectangle and state on every call, so a single object
 * stays current as the keyboard moves. install registers a factory once per process. Qt then
 * builds a PlannerAccessible for every PlannerWidget. The Place is made lazily by place() and
 * registered with QAccessible for an id, and the destructor deletes it through that id.
 */
#include "appointments/planner/planneraccessible.h"

#include "appointments/planner/plannerwidget.h"

#include <QWindow>

// The place the keyboard stands on; it reads everything from the grid, so one
// interface serves every move.
class PlannerAccessible::Place : public QAccessibleInterface
{
public:
    explicit Place(PlannerWidget *grid) : grid(grid) {}

    bool isValid() const override { return !grid.isNull(); }
    // The place is no QObject of its own; everything it reports comes from the grid.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return grid ? grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Whatever interface Qt keeps for the grid is the parent, normally the PlannerAccessible
        // that made this place.
        return QAccessible::queryAccessibleInterface(grid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!grid || t != QAccessible::Name)
            return QString();
        return grid->focusDescription();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!grid)
            return QRect();
        // focusRect is in grid coordinates; accessibility wants screen coordinates, so only the
        // top-left corner is mapped and the size is kept.
        const QRect r = grid->focusRect();
        return QRect(grid->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!grid) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.focused = grid->hasFocus();
        // Selected when slots are selected or an event key is selected, even while the grid has no
        // focus.
        s.selected = grid->hasSlotSelection() || !grid->selectedKey().isEmpty();
        return s;
    }

private:
    QPointer<PlannerWidget> grid;
};

namespace {

QAccessibleInterface *plannerFactory(const QString &className, QObject *object)
{
    // The class name and the cast must both match before an interface is made; anything else
    // returns null so Qt's other factories can answer.
    if (className == QLatin1String("PlannerWidget")) {
        if (auto *grid = qobject_cast<PlannerWidget *>(object))
            return new PlannerAccessible(grid);
    }
    return nullptr;
}

} // namespace

PlannerAccessible::PlannerAccessible(PlannerWidget *grid)
    : QAccessibleWidget(grid, QAccessible::List)
{}

PlannerAccessible::~PlannerAccessible()
{
    // placeId stays 0 until place() first registers the Place, so an interface never asked for its
    // child deletes nothing.
    if (placeId)
        QAccessible::deleteAccessibleInterface(placeId);
}

void PlannerAccessible::install()
{
    // A function-local static runs its initialiser once, so calling install from several grids
    // installs the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(&plannerFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PlannerWidget *PlannerAccessible::grid() const
{
    // The widget was given as a PlannerWidget in the constructor, so the cast holds.
    return static_cast<PlannerWidget *>(widget());
}

QAccessibleInterface *PlannerAccessible::place() const
{
    if (!placeInterface) {
        placeInterface = new Place(grid());
        placeId = QAccessible::registerAccessibleInterface(placeInterface);
    }
    return placeInterface;
}

int PlannerAccessible::childCount() const
{
    // One child even before the Place exists; child(FocusChild) makes it on demand.
    return 1;
}

QAccessibleInterface *PlannerAccessible::child(int index) const
{
    return index == FocusChild ? place() : nullptr;
}

int PlannerAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // The null check also covers the case where the Place has not been made yet.
    return child && child == placeInterface ? FocusChild : -1;
}

QAccessibleInterface *PlannerAccessible::childAt(int x, int y) const
{
    const QRect r = grid()->focusRect();
    // x and y are screen coordinates; they are mapped into the grid before being tested against
    // the focused rectangle.
    return r.contains(grid()->mapFromGlobal(QPoint(x, y))) ? place() : nullptr;
}

QAccessibleInterface *PlannerAccessible::focusChild() const
{
    return grid()->hasFocus() ? place() : nullptr;
}
