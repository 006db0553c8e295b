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

void onOfferedType(void*, zwlr_data_control_offer_v1*, const char*) {}

} // namespace

DataControlClipboard::DataControlClipboard(WaylandConnection& connection)
    : connection_(connection) {
    connect(&connection_, &WaylandConnection::lost, this, [this] { drop(); });
    if (!connection_.offers().dataControl) {
        return;
    }
    static const zwlr_data_control_device_v1_listener deviceListener = {
        .data_offer = &DataControlClipboard::onDataOffer,
        .selection = &DataControlClipboard::onSelection,
        .finished = &DataControlClipboard::onFinished,
    };
    device_ = zwlr_data_control_manager_v1_get_data_device(connection_.dataControlManager(),
                                                           connection_.seat());
    zwlr_data_control_device_v1_add_listener(device_, &deviceListener, this);
    connection_.flush();
}

DataControlClipboard::~DataControlClipboard() {
    drop();
    connection_.flush();
}

void DataControlClipboard::setText(const QString& text) {
    if (device_ == nullptr) {
        qCWarning(waylandLog) << "no data-control device: the clipboard was not set";
        return;
    }
    static const zwlr_data_control_source_v1_listener sourceListener = {
        .send = &DataControlClipboard::onSend,
        .cancelled = &DataControlClipboard::onCancelled,
    };
    zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(connection_.dataControlManager());
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, this);
    for (const char* type : textTypes) {
        zwlr_data_control_source_v1_offer(source, type);
    }
    zwlr_data_control_device_v1_set_selection(device_, source);
    sources_.emplace(source, text.toUtf8());
    current_ = source;
    connection_.flush();
}

void DataControlClipboard::onSend(void* data, zwlr_data_control_source_v1* source, const char*,
                                  std::int32_t fd) {
    auto* self = static_cast<DataControlClipboard*>(data);
    const auto found = self->sources_.find(source);
    if (found == self->sources_.end()) {
        close(fd);
        return;
    }
    PipeWriter::start(fd, found->second, self);
}

void DataControlClipboard::onCancelled(void* data, zwlr_data_control_source_v1* source) {
    auto* self = static_cast<DataControlClipboard*>(data);
    self->sources_.erase(source);
    zwlr_data_control_source_v1_destroy(source);
    if (source == self->current_) {
        self->current_ = nullptr;
        emit self->replaced();
    }
}

// Every clipboard change arrives as an offer of its content, which we never read.
void DataControlClipboard::onDataOffer(void*, zwlr_data_control_device_v1*,
                                       zwlr_data_control_offer_v1* offer) {
    static const zwlr_data_control_offer_v1_listener offerListener = {
        .offer = &onOfferedType,
    };
    zwlr_data_control_offer_v1_add_listener(offer, &offerListener, nullptr);
}

void DataControlClipboard::onSelection(void*, zwlr_data_control_device_v1*,
                                       zwlr_data_control_offer_v1* offer) {
    if (offer != nullptr) {
        zwlr_data_control_offer_v1_destroy(offer);
    }
}

// The seat went away.
void DataControlClipboard::onFinished(void* data, zwlr_data_control_device_v1*) {
    static_cast<DataControlClipboard*>(data)->drop();
}

void DataControlClipboard::drop() {
    for (const auto& [source, text] : sources_) {
        zwlr_data_control_source_v1_destroy(source);
    }
    sources_.clear();
    current_ = nullptr;
    if (device_ != nullptr) {
        zwlr_data_control_device_v1_destroy(device_);
        device_ = nullptr;
    }
}

} // namespace tolvan
