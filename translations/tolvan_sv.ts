<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
<context>
    <name>AccessibilityPrimerView</name>
    <message>
        <source>Ready to paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let Tolvan paste for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan can now paste straight into whatever you&apos;re typing in. Press %1 anywhere to start a take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan sends Ctrl+V to drop your words into the app you&apos;re typing in. Your system counts that as controlling your computer, so it needs keyboard control access. Nothing is read from other apps and nothing leaves your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaunch Tolvan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show How</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show How Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tolvan in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not now — just use the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteAllDialog</name>
    <message>
        <source>Delete all transcripts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This permanently removes every transcript from this device. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorBanner</name>
    <message>
        <source>Retry transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all transcripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No transcripts yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your transcripts will collect here.
Tap the mic on the Record tab to start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite transcripts to keep them close.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcripts.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unfavorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LatestCard</name>
    <message>
        <source>Latest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latest transcript, editable. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LiveCard</name>
    <message>
        <source>Live transcript. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LostTranscriptsDialog</name>
    <message>
        <source>Neither Tolvan&apos;s history nor its recovery file can be written, so the transcripts in the details are not saved. Copy them now: they are lost when Tolvan quits.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PermissionPrimerView</name>
    <message>
        <source>computer</source>
        <extracomment>Put into &quot;on this %1&quot;: the device Tolvan runs on.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>your system</source>
        <extracomment>Put into &quot;Next, %1 will ask&quot;: what asks for the microphone.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your voice, your device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan turns your speech into text using the microphone and an on-device speech model. Recording and transcription happen entirely on this %1 — audio never leaves your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next, %1 will ask for microphone access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable microphone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordCluster</name>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap to start, double-tap again to finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordDisplay</name>
    <message>
        <source>Dictating with %1 — press again to finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold or tap to record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing on device…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release to finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap to finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search transcripts</source>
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
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System-wide dictation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press your shortcut in any app to start a take, and again to stop. Tolvan must be running. Without keyboard control access the transcript still lands on your clipboard — you press Ctrl+V yourself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictate with %1 anywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste into other apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set up pasting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes silent gaps before transcription, on device — so pauses and dead air don&apos;t get processed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim silence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When a take starts, whatever is playing (Music, Spotify, a video in your browser) pauses. It carries on when you finish.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause music while recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strip filler words and correct names or jargon in new transcripts — all on device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove filler words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filler words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct with vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“New line per sentence” puts each sentence on its own line with a blank line between, so a pasted transcript is already formatted. “Append trailing space” adds a space to the end of each transcript, so when you dictate several in a row the words don&apos;t run together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy transcript automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New line per sentence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append trailing space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording and transcription happen entirely on this device. Transcripts are stored locally with SQLite and never leave your computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareMenu</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as Text File…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutRecorderState</name>
    <message>
        <source>Include ⌘, ⌥, ⌃ or ⇧ — a plain key would stop working everywhere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That key can&apos;t be used for a shortcut — try another.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutRecorderView</name>
    <message>
        <source>⌃ Control   ⌥ Alt   ⇧ Shift   ⌘ Super</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to record a new shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc to cancel</source>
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
    <name>StringListEditor</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing added yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextExport</name>
    <message>
        <source>Save as Text File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save the text file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TolvanApp</name>
    <message>
        <source>GNOME gives apps no shortcuts before version 48: choose &quot;Add to GNOME Shortcuts&quot; in Tolvan&apos;s Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop gives apps no shortcuts: bind a key to &quot;tolvan toggle&quot; in its configuration, for example &quot;bindsym Ctrl+Alt+d exec tolvan toggle&quot; for sway.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan keeps running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It keeps listening for %1. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Tolvan again to open its window; quit it with Ctrl+Q in the window or with tolvan quit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptCard</name>
    <message>
        <source>Unfavorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy transcript</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptDetailView</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript, editable. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript.txt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoDeleteBanner</name>
    <message>
        <source>Transcript deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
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
    <message>
        <source>Log out, and on the login screen pick a session that runs on X11 (often called “on Xorg”)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On X11, keep the X server&apos;s XTEST extension switched on — it is, unless someone turned it off</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::LatestCardEditor</name>
    <message>
        <source>Edit copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::LoginItem</name>
    <message>
        <source>Couldn&apos;t create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove %1: %2</source>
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
    <name>tolvan::RecordViewState</name>
    <message>
        <source>A hot-key dictation take is already recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to history</source>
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
    <message>
        <source>Filler words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a word to remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These words are stripped from new transcripts when “Remove filler words” is on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a name or term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names and jargon you add here are matched against new transcripts and corrected — great for brand names, people, and technical terms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable in this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable — in use by another app</source>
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
<context>
    <name>tolvan::StringListEditorState</name>
    <message>
        <source>1 entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n entries</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvan::TextFiles</name>
    <message>
        <source>Only files on this computer can be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvan::TrayIcon</name>
    <message>
        <source>Show Tolvan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start or Stop Dictation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Tolvan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvan %1 Recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
