<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
<context>
    <name>AccessibilityPrimerView</name>
    <message>
        <source>Ready to paste</source>
        <translation>Redo att klistra in</translation>
    </message>
    <message>
        <source>Let Tolvan paste for you</source>
        <translation>Låt Tolvan klistra in åt dig</translation>
    </message>
    <message>
        <source>Tolvan can now paste straight into whatever you&apos;re typing in. Press %1 anywhere to start a take.</source>
        <translation>Nu kan Tolvan klistra in direkt där du skriver. Tryck på %1 var som helst för att börja diktera.</translation>
    </message>
    <message>
        <source>Tolvan sends Ctrl+V to drop your words into the app you&apos;re typing in. Your system counts that as controlling your computer, so it needs keyboard control access. Nothing is read from other apps and nothing leaves your computer.</source>
        <translation>Tolvan skickar Ctrl+V för att lägga in dina ord i appen du skriver i. Ditt system räknar det som att styra datorn, så Tolvan behöver få styra tangentbordet. Inget läses från andra appar och inget lämnar din dator.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Relaunch Tolvan</source>
        <translation>Starta om Tolvan</translation>
    </message>
    <message>
        <source>Show How</source>
        <translation>Visa hur</translation>
    </message>
    <message>
        <source>Show How Again</source>
        <translation>Visa hur igen</translation>
    </message>
    <message>
        <source>Show Tolvan in Files</source>
        <translation>Visa Tolvan i Filer</translation>
    </message>
    <message>
        <source>Not now — just use the clipboard</source>
        <translation>Inte nu – använd bara urklipp</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Record</source>
        <translation>Spela in</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historik</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Inställningar</translation>
    </message>
</context>
<context>
    <name>CopyLatestAnswer</name>
    <message>
        <source>Copied the latest Tolvan transcript.</source>
        <translation>Kopierade Tolvans senaste transkription.</translation>
    </message>
    <message>
        <source>No Tolvan transcript yet.</source>
        <translation>Ingen transkription från Tolvan än.</translation>
    </message>
</context>
<context>
    <name>CopyLatestCommand</name>
    <message>
        <source>could not reach the clipboard (is a desktop session running?)</source>
        <translation>kunde inte nå urklippet (körs en skrivbordssession?)</translation>
    </message>
</context>
<context>
    <name>DeleteAllDialog</name>
    <message>
        <source>Delete all transcripts?</source>
        <translation>Radera alla transkriptioner?</translation>
    </message>
    <message>
        <source>This permanently removes every transcript from this device. This can&apos;t be undone.</source>
        <translation>Alla transkriptioner tas bort för gott från den här enheten. Det går inte att ångra.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Radera alla</translation>
    </message>
</context>
<context>
    <name>ErrorBanner</name>
    <message>
        <source>Retry transcription</source>
        <translation>Försök transkribera igen</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Öppna inställningar</translation>
    </message>
</context>
<context>
    <name>FailureTexts</name>
    <message>
        <source>No microphone input was found.</source>
        <translation>Ingen mikrofoningång hittades.</translation>
    </message>
    <message>
        <source>Unable to prepare the 16 kHz audio converter.</source>
        <translation>Det gick inte att förbereda ljudomvandlaren till 16 kHz.</translation>
    </message>
    <message>
        <source>The sound server refused to record: %1</source>
        <translation>Ljudservern vägrade spela in: %1</translation>
    </message>
    <message>
        <source>Audio conversion failed: no converter for %1.</source>
        <translation>Ljudomvandlingen misslyckades: det finns ingen omvandlare till %1.</translation>
    </message>
    <message>
        <source>Audio conversion failed: the converter produced no output.</source>
        <translation>Ljudomvandlingen misslyckades: omvandlaren gav inget ljud.</translation>
    </message>
    <message>
        <source>No speech audio was captured.</source>
        <translation>Inget talljud spelades in.</translation>
    </message>
    <message>
        <source>No compatible audio format is available for the speech engine.</source>
        <translation>Det finns inget ljudformat som taligenkänningsmotorn kan använda.</translation>
    </message>
    <message>
        <source>Unable to allocate the audio buffer for analysis.</source>
        <translation>Det gick inte att reservera ljudbufferten för analysen.</translation>
    </message>
    <message>
        <source>No speech engine is set up.</source>
        <translation>Ingen taligenkänningsmotor är inställd.</translation>
    </message>
    <message>
        <source>The speech model file %1 is missing.</source>
        <translation>Taligenkänningsmodellens fil %1 saknas.</translation>
    </message>
    <message>
        <source>The speech model in %1 could not be loaded.</source>
        <translation>Taligenkänningsmodellen i %1 kunde inte läsas in.</translation>
    </message>
    <message>
        <source>The speech library could not be loaded: %1</source>
        <translation>Taligenkänningsbiblioteket kunde inte läsas in: %1</translation>
    </message>
    <message>
        <source>The speech library lacks an entry point: %1</source>
        <translation>Taligenkänningsbiblioteket saknar en ingångspunkt: %1</translation>
    </message>
    <message>
        <source>The speech library %1 is of a version Tolvan can&apos;t use.</source>
        <translation>Taligenkänningsbiblioteket %1 har en version som Tolvan inte kan använda.</translation>
    </message>
    <message>
        <source>The speech engine could not open another stream.</source>
        <translation>Taligenkänningsmotorn kunde inte öppna ännu en ström.</translation>
    </message>
    <message>
        <source>Speech recognition failed: %1</source>
        <translation>Taligenkänningen misslyckades: %1</translation>
    </message>
    <message>
        <source>No speech was detected.</source>
        <translation>Inget tal upptäcktes.</translation>
    </message>
</context>
<context>
    <name>GnomeCustomKeybinding</name>
    <message>
        <source>Tolvan: start or stop dictation</source>
        <translation>Tolvan: starta eller stoppa diktering</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>History</source>
        <translation>Historik</translation>
    </message>
    <message>
        <source>Show all transcripts</source>
        <translation>Visa alla transkriptioner</translation>
    </message>
    <message>
        <source>Show favorites</source>
        <translation>Visa favoriter</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>Transcripts</source>
        <translation>Transkriptioner</translation>
    </message>
    <message>
        <source>No transcripts yet</source>
        <translation>Inga transkriptioner än</translation>
    </message>
    <message>
        <source>Your transcripts will collect here.
Tap the mic on the Record tab to start.</source>
        <translation>Dina transkriptioner samlas här.
Tryck på mikrofonen under fliken Spela in för att börja.</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>Inga favoriter än</translation>
    </message>
    <message>
        <source>Favorite transcripts to keep them close.</source>
        <translation>Markera transkriptioner som favoriter för att ha dem nära till hands.</translation>
    </message>
    <message>
        <source>Export all</source>
        <translation>Exportera alla</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Radera alla</translation>
    </message>
    <message>
        <source>Transcripts.txt</source>
        <translation>Transkriptioner.txt</translation>
    </message>
    <message>
        <source>Unfavorite</source>
        <translation>Ta bort från favoriter</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Radera</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
</context>
<context>
    <name>LatestCard</name>
    <message>
        <source>Latest</source>
        <translation>Senaste</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Latest transcript, editable. %1</source>
        <translation>Senaste transkriptionen, redigerbar. %1</translation>
    </message>
</context>
<context>
    <name>LiveCard</name>
    <message>
        <source>Live transcript. %1</source>
        <translation>Transkription i realtid. %1</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Direkt</translation>
    </message>
</context>
<context>
    <name>LostTranscriptsDialog</name>
    <message>
        <source>Neither Tolvan&apos;s history nor its recovery file can be written, so the transcripts in the details are not saved. Copy them now: they are lost when Tolvan quits.</source>
        <translation>Varken Tolvans historik eller dess återställningsfil går att skriva, så transkriptionerna i detaljerna är inte sparade. Kopiera dem nu: de går förlorade när Tolvan avslutas.</translation>
    </message>
</context>
<context>
    <name>PermissionPrimerView</name>
    <message>
        <source>computer</source>
        <extracomment>Put into &quot;on this %1&quot;: the device Tolvan runs on.</extracomment>
        <translation>datorn</translation>
    </message>
    <message>
        <source>your system</source>
        <extracomment>Put into &quot;Next, %1 will ask&quot;: what asks for the microphone.</extracomment>
        <translation>ditt system</translation>
    </message>
    <message>
        <source>Your voice, your device</source>
        <translation>Din röst, din enhet</translation>
    </message>
    <message>
        <source>Tolvan turns your speech into text using the microphone and an on-device speech model. Recording and transcription happen entirely on this %1 — audio never leaves your device.</source>
        <translation>Tolvan gör om ditt tal till text med mikrofonen och en taligenkänningsmodell på enheten. Inspelning och transkribering sker helt på den här %1 – ljudet lämnar aldrig din enhet.</translation>
    </message>
    <message>
        <source>Next, %1 will ask for microphone access.</source>
        <translation>Sedan ber %1 om åtkomst till mikrofonen.</translation>
    </message>
    <message>
        <source>Enable microphone</source>
        <translation>Aktivera mikrofonen</translation>
    </message>
</context>
<context>
    <name>QuitCommand</name>
    <message>
        <source>Tolvan is not running.</source>
        <translation>Tolvan körs inte.</translation>
    </message>
    <message>
        <source>Tolvan did not take the request: </source>
        <translation>Tolvan tog inte emot begäran: </translation>
    </message>
    <message>
        <source>Tolvan has quit.</source>
        <translation>Tolvan har avslutats.</translation>
    </message>
    <message>
        <source>Tolvan is still running; it did not quit in time.</source>
        <translation>Tolvan körs fortfarande; den avslutades inte i tid.</translation>
    </message>
</context>
<context>
    <name>RecordCluster</name>
    <message>
        <source>Record</source>
        <translation>Spela in</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Spelar in</translation>
    </message>
    <message>
        <source>Transcribing</source>
        <translation>Transkriberar</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Double-tap to start, double-tap again to finish</source>
        <translation>Dubbeltryck för att börja, dubbeltryck igen för att avsluta</translation>
    </message>
</context>
<context>
    <name>RecordDisplay</name>
    <message>
        <source>Dictating with %1 — press again to finish</source>
        <translation>Dikterar med %1 – tryck igen för att avsluta</translation>
    </message>
    <message>
        <source>Hold or tap to record</source>
        <translation>Håll ned eller tryck för att spela in</translation>
    </message>
    <message>
        <source>Transcribing on device…</source>
        <translation>Transkriberar på enheten…</translation>
    </message>
    <message>
        <source>Release to finish</source>
        <translation>Släpp för att avsluta</translation>
    </message>
    <message>
        <source>Tap to finish</source>
        <translation>Tryck för att avsluta</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search transcripts</source>
        <translation>Sök bland transkriptioner</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Add to GNOME Shortcuts</source>
        <translation>Lägg till i GNOME:s kortkommandon</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>System-wide dictation</source>
        <translation>Diktering i hela systemet</translation>
    </message>
    <message>
        <source>Dictate with %1 anywhere</source>
        <translation>Diktera med %1 var som helst</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Kortkommando</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Starta vid inloggning</translation>
    </message>
    <message>
        <source>Paste into other apps</source>
        <translation>Klistra in i andra appar</translation>
    </message>
    <message>
        <source>Set up pasting…</source>
        <translation>Ställ in inklistring…</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Inspelning</translation>
    </message>
    <message>
        <source>Removes silent gaps before transcription, on device — so pauses and dead air don&apos;t get processed.</source>
        <translation>Tar bort tysta partier före transkriberingen, på enheten – så att pauser och tomma stunder inte bearbetas.</translation>
    </message>
    <message>
        <source>Trim silence</source>
        <translation>Klipp bort tystnad</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Uppspelning</translation>
    </message>
    <message>
        <source>When a take starts, whatever is playing (Music, Spotify, a video in your browser) pauses. It carries on when you finish.</source>
        <translation>När en diktering börjar pausas det som spelas (musik, Spotify, en video i webbläsaren). Det fortsätter när du är klar.</translation>
    </message>
    <message>
        <source>Pause music while recording</source>
        <translation>Pausa musik under inspelning</translation>
    </message>
    <message>
        <source>Transcript cleanup</source>
        <translation>Städning av transkriptioner</translation>
    </message>
    <message>
        <source>Strip filler words and correct names or jargon in new transcripts — all on device.</source>
        <translation>Ta bort utfyllnadsord och rätta namn och fackord i nya transkriptioner – helt på enheten.</translation>
    </message>
    <message>
        <source>Remove filler words</source>
        <translation>Ta bort utfyllnadsord</translation>
    </message>
    <message>
        <source>Filler words</source>
        <translation>Utfyllnadsord</translation>
    </message>
    <message>
        <source>Correct with vocabulary</source>
        <translation>Rätta med egen ordlista</translation>
    </message>
    <message>
        <source>Custom vocabulary</source>
        <translation>Egen ordlista</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Utdata</translation>
    </message>
    <message>
        <source>Copy transcript automatically</source>
        <translation>Kopiera transkriptionen automatiskt</translation>
    </message>
    <message>
        <source>New line per sentence</source>
        <translation>Ny rad för varje mening</translation>
    </message>
    <message>
        <source>Append trailing space</source>
        <translation>Lägg till mellanslag på slutet</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Integritet</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Recording and transcription happen entirely on this device. Transcripts are stored locally with SQLite and never leave your computer.</source>
        <translation>Inspelning och transkribering sker helt på den här enheten. Transkriptionerna lagras lokalt med SQLite och lämnar aldrig din dator.</translation>
    </message>
    <message>
        <source>Terminal windows</source>
        <translation>Terminalfönster</translation>
    </message>
    <message>
        <source>Paste with Ctrl+Shift+V</source>
        <translation>Klistra in med Ctrl+Skift+V</translation>
    </message>
    <message>
        <source>Keep my clipboard</source>
        <translation>Behåll mitt urklipp</translation>
    </message>
    <message>
        <source>Press your shortcut in any app to start a take, and again to stop — or, with “Hold while speaking”, hold it down while you speak and let go to deliver. Tolvan must be running. Without keyboard control access the transcript still lands on your clipboard — you press Ctrl+V yourself.</source>
        <translation>Tryck på ditt kortkommando i vilken app som helst för att börja diktera, och igen för att sluta – eller, med ”Håll ned medan du talar”, håll ned det medan du talar och släpp för att lämna texten. Tolvan måste vara igång. Utan rätt att styra tangentbordet hamnar transkriptionen ändå i urklipp – då trycker du själv på Ctrl+V.</translation>
    </message>
    <message>
        <source>Shortcut action</source>
        <translation>Så fungerar kortkommandot</translation>
    </message>
    <message>
        <source>Press to start, press again to stop</source>
        <translation>Tryck för att börja, tryck igen för att sluta</translation>
    </message>
    <message>
        <source>Hold while speaking</source>
        <translation>Håll ned medan du talar</translation>
    </message>
    <message>
        <source>Holding the shortcut isn&apos;t available here: this desktop reports only presses, so press once to start and again to stop.</source>
        <translation>Att hålla ned kortkommandot går inte här: skrivbordet rapporterar bara tryckningar, så tryck en gång för att börja och igen för att sluta.</translation>
    </message>
    <message>
        <source>“New line per sentence” puts each sentence on its own line with a blank line between, so a pasted transcript is already formatted. “Spoken line breaks” turns the words “new line” and “new paragraph”, said on their own, into a line break and an empty line. “Append trailing space” adds a space to the end of each transcript, so when you dictate several in a row the words don&apos;t run together.</source>
        <translation>”Ny rad för varje mening” sätter varje mening på en egen rad med en tom rad emellan, så att en inklistrad transkription redan är formaterad. ”Talade radbrytningar” gör de engelska orden ”new line” och ”new paragraph”, sagda för sig, till en radbrytning och en tom rad. ”Lägg till mellanslag på slutet” lägger ett mellanslag sist i varje transkription, så att orden inte flyter ihop när du dikterar flera i rad.</translation>
    </message>
    <message>
        <source>Spoken line breaks</source>
        <translation>Talade radbrytningar</translation>
    </message>
</context>
<context>
    <name>ShareMenu</name>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Save as Text File…</source>
        <translation>Spara som textfil…</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorderView</name>
    <message>
        <source>Press keys…</source>
        <translation>Tryck på tangenter…</translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation>Kortkommando %1</translation>
    </message>
    <message>
        <source>Click to record a new shortcut</source>
        <translation>Klicka för att spela in ett nytt kortkommando</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>Esc to cancel</source>
        <translation>Esc avbryter</translation>
    </message>
    <message>
        <source>Hold Ctrl, Alt, Shift or Meta and press a key</source>
        <translation>Håll ned Ctrl, Alt, Skift eller Meta och tryck på en tangent</translation>
    </message>
</context>
<context>
    <name>StorageNotice</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>StringListEditor</name>
    <message>
        <source>Add</source>
        <translation>Lägg till</translation>
    </message>
    <message>
        <source>Nothing added yet.</source>
        <translation>Inget tillagt än.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Radera</translation>
    </message>
</context>
<context>
    <name>TextExport</name>
    <message>
        <source>Save as Text File</source>
        <translation>Spara som textfil</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textfiler (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alla filer (*)</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the text file</source>
        <translation>Det gick inte att spara textfilen</translation>
    </message>
</context>
<context>
    <name>ToggleCommand</name>
    <message>
        <source>no session bus, so no Tolvan can be reached or started</source>
        <translation>ingen sessionsbuss, så ingen Tolvan kan nås eller startas</translation>
    </message>
    <message>
        <source>Tolvan is not running and could not be started: </source>
        <translation>Tolvan körs inte och kunde inte startas: </translation>
    </message>
    <message>
        <source>Tolvan did not take the request: </source>
        <translation>Tolvan tog inte emot begäran: </translation>
    </message>
    <message>
        <source>Started Tolvan.</source>
        <translation>Startade Tolvan.</translation>
    </message>
    <message>
        <source>Stopping dictation.</source>
        <translation>Stoppar dikteringen.</translation>
    </message>
    <message>
        <source>Starting dictation.</source>
        <translation>Börjar diktera.</translation>
    </message>
</context>
<context>
    <name>TolvanApp</name>
    <message>
        <source>Tolvan keeps running</source>
        <translation>Tolvan körs vidare</translation>
    </message>
    <message>
        <source>It keeps listening for %1. </source>
        <translation>Den lyssnar fortfarande efter %1. </translation>
    </message>
    <message>
        <source>Start Tolvan again to open its window; quit it with Ctrl+Q in the window or with tolvan quit.</source>
        <translation>Starta Tolvan igen för att öppna fönstret; avsluta med Ctrl+Q i fönstret eller med tolvan quit.</translation>
    </message>
    <message>
        <source>the window could not be created.</source>
        <translation>fönstret kunde inte skapas.</translation>
    </message>
    <message>
        <source>Tolvan is already running.</source>
        <translation>Tolvan körs redan.</translation>
    </message>
</context>
<context>
    <name>TranscriptCard</name>
    <message>
        <source>Unfavorite</source>
        <translation>Ta bort från favoriter</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopierad</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Copy transcript</source>
        <translation>Kopiera transkriptionen</translation>
    </message>
</context>
<context>
    <name>TranscriptDetailView</name>
    <message>
        <source>Back</source>
        <translation>Tillbaka</translation>
    </message>
    <message>
        <source>Transcript</source>
        <translation>Transkription</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>Transcript, editable. %1</source>
        <translation>Transkription, redigerbar. %1</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Dela</translation>
    </message>
    <message>
        <source>Transcript.txt</source>
        <translation>Transkription.txt</translation>
    </message>
</context>
<context>
    <name>UndoDeleteBanner</name>
    <message>
        <source>Transcript deleted</source>
        <translation>Transkriptionen raderades</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Ångra</translation>
    </message>
</context>
<context>
    <name>tolvan::AccessibilityPrimerState</name>
    <message>
        <source>Press %1 in any app and say a few words</source>
        <translation>Tryck på %1 i vilken app som helst och säg några ord</translation>
    </message>
    <message>
        <source>When your desktop asks whether Tolvan may control your keyboard (“Remote desktop” or “Input devices”), allow it</source>
        <translation>När skrivbordet frågar om Tolvan får styra tangentbordet (”Fjärrskrivbord” eller ”Inmatningsenheter”) tillåter du det</translation>
    </message>
    <message>
        <source>Desktops that can remember the answer ask only once; others ask again each time Tolvan starts</source>
        <translation>Skrivbord som kan komma ihåg svaret frågar bara en gång; andra frågar igen varje gång Tolvan startar</translation>
    </message>
    <message>
        <source>Turned it down? Relaunch Tolvan to be asked again</source>
        <translation>Sa du nej? Starta om Tolvan för att få frågan igen</translation>
    </message>
    <message>
        <source>Use a compositor that offers apps a virtual keyboard (sway and Hyprland do), and keep it switched on in its configuration</source>
        <translation>Använd en kompositor som ger appar ett virtuellt tangentbord (det gör sway och Hyprland) och låt det vara påslaget i dess konfiguration</translation>
    </message>
    <message>
        <source>Relaunch Tolvan so it connects to it</source>
        <translation>Starta om Tolvan så att den ansluter till det</translation>
    </message>
    <message>
        <source>Log out, and on the login screen pick a session where apps may paste: an X11 session, GNOME, KDE Plasma, sway or Hyprland</source>
        <translation>Logga ut och välj en session där appar får klistra in på inloggningsskärmen: en X11-session, GNOME, KDE Plasma, sway eller Hyprland</translation>
    </message>
    <message>
        <source>Log back in</source>
        <translation>Logga in igen</translation>
    </message>
    <message>
        <source>Relaunch Tolvan so the change takes effect</source>
        <translation>Starta om Tolvan så att ändringen börjar gälla</translation>
    </message>
    <message>
        <source>On Wayland, GNOME and KDE Plasma ask you once to let Tolvan paste; sway and Hyprland let it paste straight away.</source>
        <translation>Under Wayland frågar GNOME och KDE Plasma en gång om Tolvan får klistra in; sway och Hyprland låter den klistra in direkt.</translation>
    </message>
    <message>
        <source>Until then your words wait on the clipboard for Ctrl+V.</source>
        <translation>Till dess väntar dina ord i urklipp på Ctrl+V.</translation>
    </message>
    <message>
        <source>Log out, and on the login screen pick a session that runs on X11 (often called “on Xorg”)</source>
        <translation>Logga ut och välj en session som kör X11 på inloggningsskärmen (kallas ofta ”på Xorg”)</translation>
    </message>
    <message>
        <source>On X11, keep the X server&apos;s XTEST extension switched on — it is, unless someone turned it off</source>
        <translation>Låt X-serverns tillägg XTEST vara påslaget under X11 – det är det, om ingen har stängt av det</translation>
    </message>
</context>
<context>
    <name>tolvan::ApplicationBusService</name>
    <message>
        <source>Tolvan is still starting the take.</source>
        <translation>Tolvan håller fortfarande på att starta dikteringen.</translation>
    </message>
    <message>
        <source>Tolvan is still finishing the last take.</source>
        <translation>Tolvan håller fortfarande på att avsluta den senaste dikteringen.</translation>
    </message>
    <message>
        <source>Tolvan is already recording in its window.</source>
        <translation>Tolvan spelar redan in i sitt fönster.</translation>
    </message>
</context>
<context>
    <name>tolvan::FreedesktopApplicationAdaptor</name>
    <message>
        <source>Tolvan has no action &quot;%1&quot;.</source>
        <translation>Tolvan har ingen åtgärd ”%1”.</translation>
    </message>
</context>
<context>
    <name>tolvan::LatestCardEditor</name>
    <message>
        <source>Edit copied</source>
        <translation>Ändringen kopierades</translation>
    </message>
    <message>
        <source>Edit saved</source>
        <translation>Ändringen sparades</translation>
    </message>
</context>
<context>
    <name>tolvan::LoginItem</name>
    <message>
        <source>Couldn&apos;t create the folder %1.</source>
        <translation>Det gick inte att skapa mappen %1.</translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1: %2</source>
        <translation>Det gick inte att skriva %1: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove %1: %2</source>
        <translation>Det gick inte att ta bort %1: %2</translation>
    </message>
</context>
<context>
    <name>tolvan::MicrophoneChoiceState</name>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (inte ansluten)</translation>
    </message>
</context>
<context>
    <name>tolvan::PortalHotKeyService</name>
    <message>
        <source>Start and stop dictation</source>
        <translation>Starta och stoppa diktering</translation>
    </message>
</context>
<context>
    <name>tolvan::RecordViewState</name>
    <message>
        <source>A hot-key dictation take is already recording.</source>
        <translation>En diktering med kortkommandot spelar redan in.</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Kopierad till urklipp</translation>
    </message>
    <message>
        <source>Saved to history</source>
        <translation>Sparad i historiken</translation>
    </message>
    <message>
        <source>Recording from the default microphone: %1 isn&apos;t connected.</source>
        <translation>Spelar in från standardmikrofonen: %1 är inte ansluten.</translation>
    </message>
    <message>
        <source>The sound server (PulseAudio or PipeWire) can&apos;t be reached.</source>
        <translation>Det går inte att nå ljudservern (PulseAudio eller PipeWire).</translation>
    </message>
    <message>
        <source>No microphone input was found.</source>
        <translation>Ingen mikrofoningång hittades.</translation>
    </message>
    <message>
        <source>Pasted into the frontmost app</source>
        <translation>Inklistrad i appen i förgrunden</translation>
    </message>
    <message>
        <source>Copied to clipboard — press Ctrl+V to paste</source>
        <translation>Kopierad till urklipp – tryck Ctrl+V för att klistra in</translation>
    </message>
    <message>
        <source>Tolvan can&apos;t send keystrokes in this session.</source>
        <translation>Tolvan kan inte skicka tangenttryckningar i den här sessionen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create an event source.</source>
        <translation>Det gick inte att skapa en händelsekälla.</translation>
    </message>
    <message>
        <source>Couldn&apos;t build the paste keystroke.</source>
        <translation>Det gick inte att bygga tangenttryckningen för inklistring.</translation>
    </message>
    <message>
        <source>Remote control wasn&apos;t allowed, so Tolvan couldn&apos;t paste. Allow it when your desktop asks on the next take.</source>
        <translation>Fjärrstyrning tilläts inte, så Tolvan kunde inte klistra in. Tillåt det när skrivbordet frågar vid nästa diktering.</translation>
    </message>
    <message>
        <source>This desktop offers no remote control portal to paste through. Install xdg-desktop-portal with your desktop&apos;s portal (xdg-desktop-portal-kde or xdg-desktop-portal-gnome) and log in again.</source>
        <translation>Det här skrivbordet har ingen portal för fjärrstyrning att klistra in genom. Installera xdg-desktop-portal med skrivbordets portal (xdg-desktop-portal-kde eller xdg-desktop-portal-gnome) och logga in igen.</translation>
    </message>
</context>
<context>
    <name>tolvan::SettingsViewState</name>
    <message>
        <source>Clipboard only</source>
        <translation>Bara urklipp</translation>
    </message>
    <message>
        <source>Asks for approval</source>
        <translation>Frågar om lov</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>Beviljad</translation>
    </message>
    <message>
        <source>The first time Tolvan pastes, your desktop asks whether it may control the keyboard. Allow it: desktops that can remember the answer ask only once, others once each time Tolvan starts.</source>
        <translation>Första gången Tolvan klistrar in frågar skrivbordet om den får styra tangentbordet. Tillåt det: skrivbord som kan komma ihåg svaret frågar bara en gång, andra en gång varje gång Tolvan startar.</translation>
    </message>
    <message>
        <source>In GNOME&apos;s keyboard shortcuts</source>
        <translation>Bland GNOME:s kortkommandon</translation>
    </message>
    <message>
        <source>Not yet added to GNOME</source>
        <translation>Inte tillagt i GNOME än</translation>
    </message>
    <message>
        <source>Set in your compositor&apos;s configuration</source>
        <translation>Inställt i kompositorns konfiguration</translation>
    </message>
    <message>
        <source>Not granted by the desktop</source>
        <translation>Inte beviljat av skrivbordet</translation>
    </message>
    <message>
        <source>Your desktop holds the shortcut for Tolvan through its shortcut portal. It may ask you once to confirm it, and you can change it in the desktop&apos;s own keyboard shortcut settings.</source>
        <translation>Skrivbordet håller kortkommandot åt Tolvan genom sin kortkommandoportal. Det kan be dig bekräfta det en gång, och du kan ändra det i skrivbordets egna inställningar för kortkommandon.</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings refused the shortcut: %1</source>
        <translation>GNOME:s inställningar avvisade kortkommandot: %1</translation>
    </message>
    <message>
        <source>GNOME runs Tolvan when you press the shortcut. Tolvan keeps it in step with the shortcut here and removes it when you switch it off.</source>
        <translation>GNOME kör Tolvan när du trycker på kortkommandot. Tolvan håller det i takt med kortkommandot här och tar bort det när du stänger av det.</translation>
    </message>
    <message>
        <source>GNOME before version 48 gives apps no shortcuts of their own. Add one to GNOME&apos;s keyboard shortcuts that starts and stops a take.</source>
        <translation>GNOME före version 48 ger inte appar några egna kortkommandon. Lägg till ett bland GNOME:s kortkommandon som startar och stoppar en diktering.</translation>
    </message>
    <message>
        <source>This desktop gives apps no shortcuts of their own. Add this line to your compositor&apos;s configuration (sway&apos;s form; Hyprland writes “bind = MODS, key, exec, …”) and reload it:</source>
        <translation>Den här skrivbordsmiljön ger inte appar några egna kortkommandon. Lägg till den här raden i kompositorns konfiguration (i swaysformat; Hyprland skriver ”bind = MODS, key, exec, …”) och läs in den igen:</translation>
    </message>
    <message>
        <source>Global shortcuts aren&apos;t available in this session.</source>
        <translation>Globala kortkommandon är inte tillgängliga i den här sessionen.</translation>
    </message>
    <message>
        <source>Filler words</source>
        <translation>Utfyllnadsord</translation>
    </message>
    <message>
        <source>Add a word to remove</source>
        <translation>Lägg till ett ord att ta bort</translation>
    </message>
    <message>
        <source>These words are stripped from new transcripts when “Remove filler words” is on.</source>
        <translation>De här orden tas bort från nya transkriptioner när ”Ta bort utfyllnadsord” är påslaget.</translation>
    </message>
    <message>
        <source>Custom vocabulary</source>
        <translation>Egen ordlista</translation>
    </message>
    <message>
        <source>Add a name or term</source>
        <translation>Lägg till ett namn eller fackord</translation>
    </message>
    <message>
        <source>Names and jargon you add here are matched against new transcripts and corrected — great for brand names, people, and technical terms.</source>
        <translation>Namn och fackord som du lägger till här jämförs med nya transkriptioner och rättas – perfekt för varumärken, personer och tekniska termer.</translation>
    </message>
    <message>
        <source>Not requested</source>
        <translation>Inte begärd</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Av</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startar…</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>Lyssnar</translation>
    </message>
    <message>
        <source>Unavailable in this session</source>
        <translation>Inte tillgängligt i den här sessionen</translation>
    </message>
    <message>
        <source>Unavailable — in use by another app</source>
        <translation>Inte tillgängligt – används av en annan app</translation>
    </message>
    <message>
        <source>Sound server unreachable</source>
        <translation>Ljudservern går inte att nå</translation>
    </message>
    <message>
        <source>No input found</source>
        <translation>Ingen ingång hittades</translation>
    </message>
    <message>
        <source>Terminal windows</source>
        <translation>Terminalfönster</translation>
    </message>
    <message>
        <source>Add a window class, like “xterm”</source>
        <translation>Lägg till en fönsterklass, till exempel ”xterm”</translation>
    </message>
    <message>
        <source>Tolvan pastes with Ctrl+Shift+V into windows of these classes and into the common terminals it knows (GNOME Terminal, Konsole, xterm, kitty, Alacritty, foot, Tilix and more). Run “xprop WM_CLASS” and click a window to see its class; on sway, “swaymsg -t get_tree” shows each window&apos;s app_id.</source>
        <translation>Tolvan klistrar in med Ctrl+Skift+V i fönster av de här klasserna och i de vanliga terminaler som Tolvan känner till (GNOME Terminal, Konsole, xterm, kitty, Alacritty, foot, Tilix med flera). Kör ”xprop WM_CLASS” och klicka på ett fönster för att se dess klass; i sway visar ”swaymsg -t get_tree” varje fönsters app_id.</translation>
    </message>
    <message>
        <source>When a terminal has the focus, Tolvan pastes with Ctrl+Shift+V, since Ctrl+V does nothing there.</source>
        <translation>När en terminal har fokus klistrar Tolvan in med Ctrl+Skift+V, eftersom Ctrl+V inte gör något där.</translation>
    </message>
    <message>
        <source>This desktop doesn&apos;t tell Tolvan which window has the focus. Terminals need Ctrl+Shift+V to paste; in other apps it may paste without formatting.</source>
        <translation>Det här skrivbordet talar inte om för Tolvan vilket fönster som har fokus. Terminaler behöver Ctrl+Skift+V för att klistra in; i andra appar kan det klistra in utan formatering.</translation>
    </message>
    <message>
        <source>After a paste, once the app has taken the transcript, Tolvan puts back what your clipboard held before: text, images or files. When Tolvan could only copy, the transcript stays on the clipboard.</source>
        <translation>Efter en inklistring, när appen har tagit emot transkriptionen, lägger Tolvan tillbaka det som fanns i urklippet innan: text, bilder eller filer. När Tolvan bara kunde kopiera ligger transkriptionen kvar i urklippet.</translation>
    </message>
    <message>
        <source>This desktop doesn&apos;t let Tolvan see when an app has taken the transcript, so the transcript stays on the clipboard here.</source>
        <translation>Det här skrivbordet låter inte Tolvan se när en app har tagit emot transkriptionen, så här ligger transkriptionen kvar i urklippet.</translation>
    </message>
    <message>
        <source>Declined in the desktop&apos;s shortcut dialog</source>
        <translation>Avböjt i skrivbordets dialog för kortkommandon</translation>
    </message>
    <message>
        <source>The desktop&apos;s shortcut portal didn&apos;t bind it</source>
        <translation>Skrivbordets kortkommandoportal band inte kortkommandot</translation>
    </message>
    <message>
        <source>GNOME&apos;s keyboard shortcut settings are not installed here.</source>
        <translation>GNOME:s inställningar för kortkommandon är inte installerade här.</translation>
    </message>
    <message>
        <source>GNOME can&apos;t bind %1; record another shortcut.</source>
        <translation>GNOME kan inte koppla %1; spela in ett annat kortkommando.</translation>
    </message>
    <message>
        <source>GNOME&apos;s keyboard shortcut settings can&apos;t be changed (they are locked or read-only).</source>
        <translation>GNOME:s inställningar för kortkommandon går inte att ändra (de är låsta eller skrivskyddade).</translation>
    </message>
</context>
<context>
    <name>tolvan::ShortcutRecorderState</name>
    <message>
        <source>That key can&apos;t be used for a shortcut — try another.</source>
        <translation>Den tangenten går inte att använda i ett kortkommando – prova en annan.</translation>
    </message>
    <message>
        <source>Include Ctrl, Alt, Shift or Meta — a plain key would stop working everywhere.</source>
        <translation>Ta med Ctrl, Alt, Skift eller Meta – en ensam tangent skulle sluta fungera överallt.</translation>
    </message>
</context>
<context>
    <name>tolvan::StorageNotices</name>
    <message>
        <source>Tolvan can&apos;t save its history: %1. New transcripts can&apos;t be kept in %2 either and are lost when Tolvan quits.</source>
        <translation>Tolvan kan inte spara sin historik: %1. Nya transkriptioner kan inte heller sparas i %2 och går förlorade när Tolvan avslutas.</translation>
    </message>
    <message>
        <source>Tolvan can&apos;t save its history: %1. New transcripts are kept in %2 until this is fixed.</source>
        <translation>Tolvan kan inte spara sin historik: %1. Nya transkriptioner sparas i %2 tills det är åtgärdat.</translation>
    </message>
    <message>
        <source>Tolvan couldn&apos;t read its settings and started with the defaults. Your old file is kept as %1.</source>
        <translation>Tolvan kunde inte läsa sina inställningar och startade med standardinställningarna. Din gamla fil finns kvar som %1.</translation>
    </message>
    <message>
        <source>%1 is damaged or is not a history</source>
        <translation>%1 är skadad eller är ingen historik</translation>
    </message>
    <message>
        <source>%1 belongs to another program</source>
        <translation>%1 tillhör ett annat program</translation>
    </message>
    <message>
        <source>%1 was written by a newer version of Tolvan</source>
        <translation>%1 skrevs av en nyare version av Tolvan</translation>
    </message>
    <message>
        <source>%1 or its folder may not be written</source>
        <translation>%1 eller dess mapp får inte skrivas</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 är en mapp, inte en fil</translation>
    </message>
    <message>
        <source>its folder %1 can&apos;t be created</source>
        <translation>dess mapp %1 kan inte skapas</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>disken är full</translation>
    </message>
    <message>
        <source>another program is using %1</source>
        <translation>ett annat program använder %1</translation>
    </message>
    <message>
        <source>writing %1 failed</source>
        <translation>det gick inte att skriva %1</translation>
    </message>
</context>
<context>
    <name>tolvan::StringListEditorState</name>
    <message>
        <source>1 entry</source>
        <translation>1 post</translation>
    </message>
    <message numerus="yes">
        <source>%n entries</source>
        <translation>
            <numerusform>%n post</numerusform>
            <numerusform>%n poster</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvan::TextFiles</name>
    <message>
        <source>Only files on this computer can be written.</source>
        <translation>Bara filer på den här datorn kan skrivas.</translation>
    </message>
</context>
<context>
    <name>tolvan::TranscriptFormats</name>
    <message>
        <source>%1s</source>
        <extracomment>A take&apos;s length in seconds, such as 7.8s.</extracomment>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>tolvan::TrayIcon</name>
    <message>
        <source>Show Tolvan</source>
        <translation>Visa Tolvan</translation>
    </message>
    <message>
        <source>Start or Stop Dictation</source>
        <translation>Starta eller stoppa diktering</translation>
    </message>
    <message>
        <source>Quit Tolvan</source>
        <translation>Avsluta Tolvan</translation>
    </message>
    <message>
        <source>Tolvan %1 Recording</source>
        <translation>Tolvan %1 spelar in</translation>
    </message>
</context>
</TS>
