<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
<context>
    <name>LostTranscriptsDialog</name>
    <message>
        <source>Neither Tolvan&apos;s history nor its recovery file can be written, so the transcripts in the details are not saved. Copy them now: they are lost when Tolvan quits.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to GNOME Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageNotice</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::AccessibilityPrimerState</name>
    <message>
        <source>Press %1 in any app and say a few words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When your desktop asks whether Tolvan may control your keyboard (“Remote desktop” or “Input devices”), allow it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktops that can remember the answer ask only once; others ask again each time Tolvan starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned it down? Relaunch Tolvan to be asked again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a compositor that offers apps a virtual keyboard (sway and Hyprland do), and keep it switched on in its configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaunch Tolvan so it connects to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out, and on the login screen pick a session where apps may paste: an X11 session, GNOME, KDE Plasma, sway or Hyprland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log back in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaunch Tolvan so the change takes effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Wayland, GNOME and KDE Plasma ask you once to let Tolvan paste; sway and Hyprland let it paste straight away.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Until then your words wait on the clipboard for Ctrl+V.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::PortalHotKeyService</name>
    <message>
        <source>Start and stop dictation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::SettingsViewState</name>
    <message>
        <source>Clipboard only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asks for approval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first time Tolvan pastes, your desktop asks whether it may control the keyboard. Allow it: desktops that can remember the answer ask only once, others once each time Tolvan starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In GNOME&apos;s keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not yet added to GNOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set in your compositor&apos;s configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not granted by the desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop holds the shortcut for Tolvan through its shortcut portal. It may ask you once to confirm it, and you can change it in the desktop&apos;s own keyboard shortcut settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME&apos;s settings refused the shortcut: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME runs Tolvan when you press the shortcut. Tolvan keeps it in step with the shortcut here and removes it when you switch it off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GNOME before version 48 gives apps no shortcuts of their own. Add one to GNOME&apos;s keyboard shortcuts that starts and stops a take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop gives apps no shortcuts of their own. Add this line to your compositor&apos;s configuration (sway&apos;s form; Hyprland writes “bind = MODS, key, exec, …”) and reload it:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global shortcuts aren&apos;t available in this session.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::StorageNotices</name>
    <message>
        <source>Tolvan can&apos;t save its history: %1. New transcripts can&apos;t be kept in %2 either and are lost when Tolvan quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan can&apos;t save its history: %1. New transcripts are kept in %2 until this is fixed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan couldn&apos;t read its settings and started with the defaults. Your old file is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged or is not a history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs to another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was written by a newer version of Tolvan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or its folder may not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder %1 can&apos;t be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program is using %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>writing %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
