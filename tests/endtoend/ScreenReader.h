#pragma once

#include <QDBusConnection>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tolvan::testing {

// One object on the accessibility bus: the application that serves it and its path there.
struct Accessible {
    QString service;
    QString path;

    friend bool operator==(const Accessible&, const Accessible&) = default;
};

// The desktop's accessibility bus as a screen reader uses it: the applications on it, the tree of
// each one's windows and controls, their names, states and where they are on the screen. Made
// after the desktop's session bus is up.
class ScreenReader {
public:
    using Test = std::function<bool(const Accessible&)>;

    // The states a test looks at, numbered as on the bus.
    enum class State : std::uint32_t {
        // A window that has the keyboard focus.
        Active = 1,
        Checked = 4,
        // Has the keyboard focus within its window.
        Focused = 12,
        // Takes input: not greyed out.
        Sensitive = 24,
        // On the screen now: neither hidden nor on a page that is not shown.
        Showing = 25,
    };

    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool isReady() const { return ready_; }

    // The first object, in any application, that passes the test.
    std::optional<Accessible> find(const Test& matches) const;
    // The first one under `within`, itself excluded.
    std::optional<Accessible> find(const Accessible& within, const Test& matches) const;
    // Every object, in any application, that passes the test.
    std::vector<Accessible> findAll(const Test& matches) const;
    std::optional<Accessible> named(const QString& wanted) const;
    // The top-level windows of every application.
    std::vector<Accessible> windows() const;

    // Such as "push button", "page tab", "label".
    QString role(const Accessible& object) const;
    QString name(const Accessible& object) const;
    bool hasState(const Accessible& object, State state) const;
    // On the screen.
    std::optional<QRect> extents(const Accessible& object) const;
    // The objects right under it; nothing when it does not answer.
    std::optional<std::vector<Accessible>> children(const Accessible& object) const;

    // Does one of the actions it offers ("SetFocus", "Press"), as a screen reader's commands do
    // without a pointer; false when it offers no such action or refuses it.
    bool doAction(const Accessible& object, const QString& action) const;

private:
    // Walks the tree under `root` until `visit` says to stop.
    void walk(const Accessible& root, const std::function<bool(const Accessible&)>& visit) const;

    QDBusConnection bus_{QString()};
    bool ready_ = false;
};

// The role names the accessibility bus gives the app's controls.
namespace role {
inline const QString button = QStringLiteral("push button");
inline const QString comboBox = QStringLiteral("combo box");
inline const QString heading = QStringLiteral("heading");
inline const QString label = QStringLiteral("label");
inline const QString list = QStringLiteral("list");
inline const QString listItem = QStringLiteral("list item");
inline const QString menuItem = QStringLiteral("menu item");
inline const QString tab = QStringLiteral("page tab");
// Switches show as check boxes.
inline const QString toggle = QStringLiteral("check box");
inline const QString textField = QStringLiteral("text");
} // namespace role

} // namespace tolvan::testing
