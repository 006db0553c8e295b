#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace tolvan {

// A wayland-client connection of our own to the compositor, beside Qt's: Qt's clipboard and
// input go through the focused window, ours work from the background. Its events are read and
// dispatched from Qt's event loop. Binds the first seat and the globals our clipboard and
// keyboard use.
class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    // Which of our protocols the compositor offers (each needs a seat as well).
    struct Offers {
        bool virtualKeyboard = false;
        bool dataControl = false;
    };

    // Connects to the named display, $WAYLAND_DISPLAY when empty, and waits for its globals.
    // Needs the application object: events are read from its event loop.
    explicit WaylandConnection(const QByteArray& displayName = {});
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Asked on a short connection of its own, also before the application object exists;
    // nothing when no compositor answers.
    static Offers offersOf(const QByteArray& displayName = {});
    Offers offers() const;

    // False when no compositor answered, and from the moment the connection died.
    bool isConnected() const { return display_ != nullptr; }
    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    std::uint32_t seatCapabilities() const { return seatCapabilities_; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboardManager() const {
        return virtualKeyboardManager_;
    }
    zwlr_data_control_manager_v1* dataControlManager() const { return dataControlManager_; }

    // Sends the requests made so far; what the socket can't take now goes when it can.
    void flush();
    // Sends the requests made so far and dispatches everything the compositor answers to them.
    bool roundtrip();

signals:
    // The compositor closed the connection or reported a protocol error; every object made on
    // it is gone.
    void lost();

private:
    enum class Events { fromEventLoop, onlyOnRoundtrips };
    WaylandConnection(const QByteArray& displayName, Events events);

    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemoved(void* data, wl_registry* registry, std::uint32_t name);
    static void onSeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void onSeatName(void* data, wl_seat* seat, const char* name);

    void readEvents();
    void writeQueued();
    void fail(const char* what);
    void release();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatCapabilities_ = 0;
    zwp_virtual_keyboard_manager_v1* virtualKeyboardManager_ = nullptr;
    zwlr_data_control_manager_v1* dataControlManager_ = nullptr;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
};

} // namespace tolvan
