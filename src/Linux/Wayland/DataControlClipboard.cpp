/*
 * Sets and follows the seat's clipboard through Wayland events. Setting contents creates a source,
 * kept with its bytes until the compositor cancels it, and each paste request is answered from
 * that store through a pipe writer. In the other direction, announced offers collect their formats
 * until a selection event picks one, which can then be received. The static handlers get the
 * object back through the data pointer. Losing the connection or the device releases every
 * protocol object, after which setting contents only logs a warning.
 */
#include "Linux/Wayland/DataControlClipboard.h"

#include "Linux/Wayland/PipeWriter.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandLog.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <unistd.h>

namespace tolvan {

namespace {

// Every name under which programs ask for plain text; all get the same UTF-8 bytes.
constexpr const char* textTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                     "TEXT", "STRING"};

// Looks the format up by exact name, in order, so the first of any duplicates wins. The result
// points into the given contents and lasts only as long as they do.
const QByteArray* bytesIn(const ClipboardContents& contents, const QString& type) {
    for (const auto& [offered, bytes] : contents) {
        if (offered == type) {
            return &bytes;
        }
    }
    return nullptr;
}

} // namespace

DataControlClipboard::DataControlClipboard(WaylandConnection& connection)
    : connection_(connection) {
    // Connected even when the protocol is not offered; dropping is then harmless, as everything is
    // still null or empty.
    connect(&connection_, &WaylandConnection::lost, this, [this] { drop(); });
    if (!connection_.offers().dataControl) {
        return;
    }
    // Static because libwayland keeps the pointer to a listener rather than a copy, so it must
    // outlive this call.
    static const zwlr_data_control_device_v1_listener deviceListener = {
        .data_offer = &DataControlClipboard::onDataOffer,
        .selection = &DataControlClipboard::onSelection,
        .finished = &DataControlClipboard::onFinished,
    };
    device_ = zwlr_data_control_manager_v1_get_data_device(connection_.dataControlManager(),
                                                           connection_.seat());
    zwlr_data_control_device_v1_add_listener(device_, &deviceListener, this);
    // Requests are only buffered until a flush; without it they could wait for an unrelated one.
    connection_.flush();
}

DataControlClipboard::~DataControlClipboard() {
    drop();
    connection_.flush();
}

void DataControlClipboard::setText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    ClipboardContents contents;
    for (const char* type : textTypes) {
        contents.append({QString::fromLatin1(type), utf8});
    }
    setContents(contents);
}

void DataControlClipboard::setContents(const ClipboardContents& contents) {
    if (device_ == nullptr) {
        qCWarning(waylandLog) << "no data-control device: the clipboard was not set";
        return;
    }
    if (contents.isEmpty()) {
        // Cleared first, so that the old source's later cancellation is not reported as another
        // program's replacement. The old source itself stays stored until that event.
        current_ = nullptr;
        zwlr_data_control_device_v1_set_selection(device_, nullptr);
        connection_.flush();
        return;
    }
    static const zwlr_data_control_source_v1_listener sourceListener = {
        .send = &DataControlClipboard::onSend,
        .cancelled = &DataControlClipboard::onCancelled,
    };
    zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(connection_.dataControlManager());
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, this);
    for (const auto& [type, bytes] : contents) {
        zwlr_data_control_source_v1_offer(source, type.toUtf8().constData());
    }
    zwlr_data_control_device_v1_set_selection(device_, source);
    // The bytes are stored before control returns to event dispatch, where a request for them can
    // arrive.
    sources_.emplace(source, contents);
    // From here on the previous source is no longer current, so its cancellation just frees it,
    // without emitting replaced.
    current_ = source;
    connection_.flush();
}

ClipboardContents DataControlClipboard::ownContents() const {
    // With nothing of ours on the clipboard the key is null, which is never stored, and the result
    // is empty.
    const auto found = sources_.find(current_);
    return found != sources_.end() ? found->second : ClipboardContents();
}

void DataControlClipboard::receiveSelection(const QString& type, int fd) {
    if (selection_ == nullptr) {
        return;
    }
    // The descriptor travels with the request, so the caller may close its own write end only
    // after this flush has sent it.
    zwlr_data_control_offer_v1_receive(selection_, type.toUtf8().constData(), fd);
    connection_.flush();
}

void DataControlClipboard::onSend(void* data, zwlr_data_control_source_v1* source,
                                  const char* mimeType, std::int32_t fd) {
    auto* self = static_cast<DataControlClipboard*>(data);
    const auto found = self->sources_.find(source);
    const QByteArray* bytes = found != self->sources_.end()
                                  ? bytesIn(found->second, QString::fromUtf8(mimeType))
                                  : nullptr;
    // Closing without writing gives the reader an immediate end of file instead of leaving it
    // waiting.
    if (bytes == nullptr) {
        close(fd);
        return;
    }
    // The writer holds its own share of the bytes, so a cancellation that erases the source does
    // not cut off a transfer under way. As a child of this object it ends with it.
    PipeWriter::start(fd, *bytes, self);
    // A late request for a replaced source is still answered, but says nothing about the contents
    // set last.
    if (source == self->current_) {
        // Queued: the reader's request is answered before anyone acts on it.
        QMetaObject::invokeMethod(self, &DataControlClipboard::served, Qt::QueuedConnection);
    }
}

void DataControlClipboard::onCancelled(void* data, zwlr_data_control_source_v1* source) {
    auto* self = static_cast<DataControlClipboard*>(data);
    self->sources_.erase(source);
    zwlr_data_control_source_v1_destroy(source);
    // Only the pointer's value is compared here; the source is already destroyed.
    if (source == self->current_) {
        self->current_ = nullptr;
        emit self->replaced();
    }
}

// Every clipboard change arrives as an offer of its content, its formats one by one, and then
// as the selection that names it.
void DataControlClipboard::onDataOffer(void* data, zwlr_data_control_device_v1*,
                                       zwlr_data_control_offer_v1* offer) {
    static const zwlr_data_control_offer_v1_listener offerListener = {
        .offer = &DataControlClipboard::onOfferedType,
    };
    auto* self = static_cast<DataControlClipboard*>(data);
    // The entry must exist before the format events arrive, because those for unknown offers are
    // ignored.
    self->offers_.emplace(offer, QStringList());
    zwlr_data_control_offer_v1_add_listener(offer, &offerListener, self);
}

void DataControlClipboard::onOfferedType(void* data, zwlr_data_control_offer_v1* offer,
                                         const char* mimeType) {
    auto* self = static_cast<DataControlClipboard*>(data);
    const auto found = self->offers_.find(offer);
    if (found != self->offers_.end()) {
        found->second.append(QString::fromUtf8(mimeType));
    }
}

void DataControlClipboard::onSelection(void* data, zwlr_data_control_device_v1*,
                                       zwlr_data_control_offer_v1* offer) {
    auto* self = static_cast<DataControlClipboard*>(data);
    // The previous selection is this object's to destroy, as it left the offers map when it was
    // chosen.
    if (self->selection_ != nullptr) {
        zwlr_data_control_offer_v1_destroy(self->selection_);
    }
    // Null when the clipboard is empty; the lookup below then finds nothing and the format list
    // becomes empty.
    self->selection_ = offer;
    const auto found = self->offers_.find(offer);
    self->selectionTypes_ = found != self->offers_.end() ? found->second : QStringList();
    // Earlier offers that never became the selection are not used either.
    for (const auto& [announced, types] : self->offers_) {
        if (announced != offer) {
            zwlr_data_control_offer_v1_destroy(announced);
        }
    }
    // The chosen offer now belongs to the selection pointer alone. Left in the map, it would be
    // destroyed a second time by the next selection event or by a drop.
    self->offers_.clear();
}

// The seat went away.
void DataControlClipboard::onFinished(void* data, zwlr_data_control_device_v1*) {
    static_cast<DataControlClipboard*>(data)->drop();
}

// Pointers are nulled and maps cleared as their objects go, so it can run repeatedly, for instance
// on a lost connection and again in the destructor. A null device is also what marks the clipboard
// as unavailable. No signal is emitted.
void DataControlClipboard::drop() {
    for (const auto& [source, contents] : sources_) {
        zwlr_data_control_source_v1_destroy(source);
    }
    sources_.clear();
    current_ = nullptr;
    for (const auto& [offer, types] : offers_) {
        zwlr_data_control_offer_v1_destroy(offer);
    }
    offers_.clear();
    if (selection_ != nullptr) {
        zwlr_data_control_offer_v1_destroy(selection_);
        selection_ = nullptr;
    }
    selectionTypes_.clear();
    if (device_ != nullptr) {
        zwlr_data_control_device_v1_destroy(device_);
        device_ = nullptr;
    }
}

} // namespace tolvan
