#include "ui/accessiblenames.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A combo box named by its caption: the shown entry is its value, the popup
// list (and the edit of an editable one) its children, and opening the list
// its action.
class CaptionedCombo : public QAccessibleWidget
{
public:
    explicit CaptionedCombo(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString caption = combo()->accessibleName();
            return caption.isEmpty() ? shown() : caption;
        }
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!combo()->isEditable())
            return nullptr;
        QAccessibleInterface *edit = child(1);
        return edit && edit->rect().contains(x, y) ? edit : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool open = combo()->view() && combo()->view()->isVisible();
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        s.editable = combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(object()); }
    QString shown() const
    {
        return combo()->isEditable() && combo()->lineEdit() ? combo()->lineEdit()->text()
                                                            : combo()->currentText();
    }
};

QAccessibleInterface *comboFactory(const QString &, QObject *object)
{
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return new CaptionedCombo(combo);
    return nullptr;
}

// Qt asks the factory installed last first, and keeps the first interface it
// made for an object: the factory goes in once the application exists (a
// combo box is never created before), and an interface a combo box was given
// before is dropped so the next question builds ours.
void useCaptionedInterface(QComboBox *combo)
{
    static const bool installed = [] {
        QAccessible::installFactory(&comboFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
    if (iface && !dynamic_cast<CaptionedCombo *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

namespace Accessibility {

void setCaption(QWidget *control, const QString &caption)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        useCaptionedInterface(combo);
    control->setAccessibleName(caption);
}

void setHint(QWidget *control, const QString &hint)
{
    control->setToolTip(hint);
    control->setAccessibleDescription(spokenHint(hint));
}

QString spokenHint(const QString &hint)
{
    return QString(hint).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

} // namespace Accessibility
