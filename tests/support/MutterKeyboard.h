#pragma once

#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <vector>

namespace tolvan::testing {

// A keyboard on mutter's seat, made of a session of mutter's own remote desktop service: while it
// lives the seat has a keyboard, and its keys go to the window with the focus, as a person's
// would. Stops the session when it goes.
class MutterKeyboard {
public:
    // Once mutter serves its remote desktop service on the bus.
    explicit MutterKeyboard(const QDBusConnection& bus);
    ~MutterKeyboard();
    MutterKeyboard(const MutterKeyboard&) = delete;
    MutterKeyboard& operator=(const MutterKeyboard&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Presses the keys, named by their keysyms, in order and releases them in reverse: {Alt_L, s}.
    bool press(const std::vector<std::uint32_t>& keysyms);

private:
    bool call(const QString& method, const QVariantList& arguments);
    bool sendKey(std::uint32_t keysym, bool pressed);

    QDBusConnection bus_;
    QString session_;
    QString error_;
};

} // namespace tolvan::testing
