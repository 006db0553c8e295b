// GIO first: its D-Bus structures have a member that Qt's `signals` keyword would rename.
#include <gio/gio.h>

#include "Linux/GnomeCustomKeybinding.h"

#include "Linux/DesktopBindingText.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <memory>
#include <utility>

namespace tolvan {

namespace {

Q_LOGGING_CATEGORY(lcKeybinding, "tolvan.hotkey.keybinding")

constexpr const char* mediaKeysSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* customKeybindingSchema =
    "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* listKey = "custom-keybindings";
constexpr const char* ownPath = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"
                                "tolvan-toggle/";

// Drops the one reference that g_settings_new() hands to its caller, so a Settings must not be
// given a borrowed object.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

// Frees the strings as well as the array, so nothing may keep a pointer to an element once its
// Strings is gone.
struct StrvFree {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using Strings = std::unique_ptr<gchar*, StrvFree>;

// GSettings aborts the process for a schema that is not installed, so each is looked up first.
bool schemaInstalled(const char* id) {
    // Null when the system has no compiled schemas at all. The source is GLib's own and is not
    // released here.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return false;
    }
    // TRUE also searches the parent sources, so a schema in any of the system's data directories
    // is found.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (schema == nullptr) {
        return false;
    }
    g_settings_schema_unref(schema);
    return true;
}

// Every method that makes a GSettings object checks this first, because mediaKeys() and
// ownBinding() would abort without their schemas.
bool schemasInstalled() {
    return schemaInstalled(mediaKeysSchema) && schemaInstalled(customKeybindingSchema);
}

Settings mediaKeys() {
    return Settings(g_settings_new(mediaKeysSchema));
}

Settings ownBinding() {
    // This schema has no fixed path, since each custom keybinding has its own instance, so the
    // path has to be given.
    return Settings(g_settings_new_with_path(customKeybindingSchema, ownPath));
}

bool listHoldsOwnPath(GSettings* settings) {
    const Strings paths(g_settings_get_strv(settings, listKey));
    return g_strv_contains(paths.get(), ownPath);
}

// The list with our path added or taken out; false when the backend refuses the write.
bool setOwnPathListed(GSettings* settings, bool listed) {
    // Our path is skipped while copying and then appended if wanted, so listing it twice still
    // leaves one entry. From [a, own, b] the result is [a, b, own] when listed and [a, b] when
    // not; the user's other bindings keep their order.
    const Strings paths(g_settings_get_strv(settings, listKey));
    GStrvBuilder* builder = g_strv_builder_new();
    for (gchar** path = paths.get(); *path != nullptr; ++path) {
        if (g_strcmp0(*path, ownPath) != 0) {
            g_strv_builder_add(builder, *path);
        }
    }
    if (listed) {
        g_strv_builder_add(builder, ownPath);
    }
    // Ending the builder hands over the finished array, which stays valid after the builder is
    // released.
    const Strings updated(g_strv_builder_end(builder));
    g_strv_builder_unref(builder);
    return g_settings_set_strv(settings, listKey, updated.get()) != FALSE;
}

} // namespace

GnomeCustomKeybinding::GnomeCustomKeybinding(QString programPath)
    : programPath_(std::move(programPath)) {}

QString GnomeCustomKeybinding::bindingPath() {
    return QString::fromLatin1(ownPath);
}

bool GnomeCustomKeybinding::isWritten() {
    // Being listed is what counts; the binding's name, command and keys are not compared with the
    // current shortcut.
    return schemasInstalled() && listHoldsOwnPath(mediaKeys().get());
}

std::optional<PlatformDesktopKeybinding::Refusal>
GnomeCustomKeybinding::write(const DictationShortcut& shortcut) {
    if (!schemasInstalled()) {
        return Refusal::settingsMissing;
    }
    const QString accelerator = DesktopBindingText::gnomeAccelerator(shortcut);
    if (accelerator.isEmpty()) {
        return Refusal::keyWithoutName;
    }
    // The binding's own keys first: the settings daemon picks it up once it is listed.
    const Settings binding = ownBinding();
    const QByteArray command = DesktopBindingText::toggleCommand(programPath_).toUtf8();
    // GNOME's Settings lists the binding under this name, in the language Tolvan runs in.
    const QByteArray name =
        QCoreApplication::translate("GnomeCustomKeybinding", "Tolvan: start or stop dictation")
            .toUtf8();
    // The chain stops at the first refusal, so the path is listed only after all three values were
    // accepted. Values accepted before a refusal stay stored.
    const bool written =
        g_settings_set_string(binding.get(), "name", name.constData()) &&
        g_settings_set_string(binding.get(), "command", command.constData()) &&
        g_settings_set_string(binding.get(), "binding", accelerator.toUtf8().constData()) &&
        setOwnPathListed(mediaKeys().get(), true);
    // GSettings passes writes on in the background. Waiting for them here keeps them from being
    // lost if the process exits soon after.
    g_settings_sync();
    if (!written) {
        qCWarning(lcKeybinding) << "GNOME's settings refused the custom keybinding";
        return Refusal::settingsLocked;
    }
    qCInfo(lcKeybinding) << "custom keybinding" << accelerator << "runs" << command;
    return std::nullopt;
}

void GnomeCustomKeybinding::remove() {
    if (!schemasInstalled()) {
        return;
    }
    // Taken off the list before its values are reset, so the settings daemon is not left with a
    // listed binding that has no command. The reset runs even if the path was not listed or the
    // list could not be changed, which also clears values left by an incomplete write.
    const Settings settings = mediaKeys();
    if (listHoldsOwnPath(settings.get()) && !setOwnPathListed(settings.get(), false)) {
        qCWarning(lcKeybinding) << "GNOME's settings refused to drop the custom keybinding";
    }
    const Settings binding = ownBinding();
    for (const char* key : {"name", "command", "binding"}) {
        g_settings_reset(binding.get(), key);
    }
    g_settings_sync();
}

} // namespace tolvan
