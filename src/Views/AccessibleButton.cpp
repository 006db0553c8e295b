/*
 * Gives a Qt Quick item its own accessibility interface, so that its label, value and hint reach
 * assistive technologies as a button's name, value and description. A factory installed with the
 * first button makes the interface when Qt asks for one. The interface reads the button afresh at
 * each query, the setters announce changes as accessibility events, and a press comes back through
 * doAction as a signal.
 */
#include "Views/AccessibleButton.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlProperty>
#include <QQuickWindow>

namespace tolvan {

namespace {

class AccessibleButtonInterface : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit AccessibleButtonInterface(AccessibleButton* button)
        : QAccessibleObject(button) {}

    // The cast holds because the constructor takes only an AccessibleButton. object() turns null
    // once the button is destroyed, so the methods here must be called only while it lives.
    AccessibleButton* button() const { return static_cast<AccessibleButton*>(object()); }

    QWindow* window() const override { return button()->window(); }

    // The nearest ancestor that assistive technologies see, as Qt Quick's own items answer.
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = button()->window();
        // Items without an accessible interface, such as plain layout items, are passed over
        // rather than ending the search.
        for (QQuickItem* item = button()->parentItem(); item != nullptr;
             item = item->parentItem()) {
            // The content item is the root of the window's items, so the window itself is the
            // parent from here.
            if (window != nullptr && item == window->contentItem()) {
                return QAccessible::queryAccessibleInterface(window);
            }
            if (QAccessibleInterface* ancestor = QAccessible::queryAccessibleInterface(item)) {
                return ancestor;
            }
        }
        return nullptr;
    }

    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return button()->label();
        case QAccessible::Value:
            return button()->value();
        // What the platforms read as the hint.
        case QAccessible::Description:
            return button()->hint();
        default:
            return {};
        }
    }

    // In screen coordinates: a 100 by 40 button at (10, 20) in a window whose content starts at
    // (300, 200) gives (310, 220), 100 by 40. Without a window there is no screen position, and
    // the result is an empty rectangle.
    QRect rect() const override {
        const QQuickWindow* window = button()->window();
        if (window == nullptr) {
            return {};
        }
        const QRectF inScene = button()->mapRectToScene(button()->boundingRect());
        return QRect(window->mapToGlobal(inScene.topLeft().toPoint()), inScene.size().toSize());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !button()->isVisible();
        state.disabled = !button()->isEnabled();
        state.focusable = button()->activeFocusOnTab();
        state.focused = button()->hasActiveFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed: the action interface is a second base at its own address, and a void
        // pointer can't be adjusted later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        // The bare pressAction() is the action's name from QAccessibleActionInterface; the one
        // called on the button is its signal. A disabled button ignores the request, since the
        // reported state alone does not stop a client from sending it.
        if (actionName == pressAction() && button()->isEnabled()) {
            emit button()->pressAction();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* accessibleButtonFactory(const QString& className, QObject* object) {
    // Qt tries an object's class name and then those of its base classes, so a type derived in QML
    // still gets here. Null leaves other classes to other factories.
    if (className == QLatin1String(AccessibleButton::staticMetaObject.className())) {
        return new AccessibleButtonInterface(static_cast<AccessibleButton*>(object));
    }
    return nullptr;
}

void tellAssistiveTechnologies(AccessibleButton* button, QAccessible::Event change) {
    QAccessibleEvent event(button, change);
    QAccessible::updateAccessibility(&event);
}

} // namespace

AccessibleButton::AccessibleButton(QQuickItem* parent)
    : QQuickItem(parent) {
    // A local static is initialised once per process, so later buttons don't install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AccessibleButton::setLabel(const QString& label) {
    if (label_ != label) {
        // Stored before the signal and the event go out, because their receivers read the new text
        // back from the button.
        label_ = label;
        emit labelChanged();
        tellAssistiveTechnologies(this, QAccessible::NameChanged);
    }
}

void AccessibleButton::setValue(const QString& value) {
    if (value_ != value) {
        value_ = value;
        emit valueChanged();
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleButton::setHint(const QString& hint) {
    if (hint_ != hint) {
        hint_ = hint;
        emit hintChanged();
        tellAssistiveTechnologies(this, QAccessible::DescriptionChanged);
    }
}

// Qt Quick lists an item among its parent's accessible children only once the item has
// Accessible properties; giving it its role is what makes them.
void AccessibleButton::componentComplete() {
    QQuickItem::componentComplete();
    QQmlProperty(this, QStringLiteral("Accessible.role"), qmlContext(this))
        .write(QAccessible::Button);
}

} // namespace tolvan
