<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AwayRow</name>
    <message>
        <source>&amp;No input for:</source>
        <translation>&amp;Keine Eingabe seit:</translation>
    </message>
    <message>
        <source> min</source>
        <extracomment>The unit after the idle time in minutes, with its leading space</extracomment>
        <translation> min</translation>
    </message>
    <message>
        <source>Idle time in minutes</source>
        <translation>Leerlaufzeit in Minuten</translation>
    </message>
</context>
<context>
    <name>DialogInfo</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>The window&apos;s title; the main window&apos;s toolbar button that opens it says the same</extracomment>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>DialogOptions</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Englisch</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Französisch</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Griechisch</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Check for updates 
when Vesperon starts</source>
        <translation>Beim Start von Vesperon
nach Updates suchen</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>infinite loop:</source>
        <translation>Endlosschleife:</translation>
    </message>
    <message>
        <source>Play Warning signal:</source>
        <translation>Warnsignal abspielen:</translation>
    </message>
    <message>
        <source>Master Volume control:</source>
        <translation>Gesamtlautstärke:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>enables european clock mode</source>
        <translation>Uhrzeiten im 24-Stunden-Format anzeigen</translation>
    </message>
    <message>
        <source>24h Clock Mode</source>
        <translation>24-Stunden-Format</translation>
    </message>
    <message>
        <source>Force tasks</source>
        <translation>Aufgaben erzwingen</translation>
    </message>
    <message>
        <source>Show splash screen</source>
        <translation>Startbildschirm anzeigen</translation>
    </message>
    <message>
        <source>Disable minimize to tray icon</source>
        <translation>Nicht in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Disable countdown notice in balloon tip</source>
        <translation>Kein Countdown-Hinweis in einer Sprechblase</translation>
    </message>
    <message>
        <source>Disable countdown notice in window</source>
        <translation>Kein Countdown-Hinweis in einem Fenster</translation>
    </message>
    <message>
        <source>Make screenshot before executing task</source>
        <translation>Vor der Aufgabe ein Bildschirmfoto aufnehmen</translation>
    </message>
    <message>
        <source>Disable shutdown-event-tracker in registry (Win NT/Server OS)</source>
        <translation>Ereignisprotokollierung beim Herunterfahren abschalten (Registry, Win NT/Server)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Perform the task even when other programs ask the system to wait; their unsaved work may be lost</source>
        <translation>Die Aufgabe auch dann ausführen, wenn andere Programme das System um Aufschub bitten; dabei können ungespeicherte Daten verloren gehen</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Diese Installation wird über die Software-Updates des Systems aktualisiert.</translation>
    </message>
    <message>
        <source>Only an administrator can change this setting of the system.</source>
        <translation>Nur ein Administrator kann diese Einstellung des Systems ändern.</translation>
    </message>
    <message>
        <source>Infinite loop</source>
        <translation>Endlosschleife</translation>
    </message>
    <message>
        <source>Play warning signal</source>
        <translation>Warnsignal abspielen</translation>
    </message>
    <message>
        <source>Master volume</source>
        <translation>Gesamtlautstärke</translation>
    </message>
    <message>
        <source>Starts Vesperon in the tray when you log in, and with it the stored task and event</source>
        <translation>Startet Vesperon bei der Anmeldung im Infobereich und mit ihm die gespeicherte Aufgabe und das gespeicherte Ereignis</translation>
    </message>
    <message>
        <source>Start with the session</source>
        <translation>Mit der Sitzung starten</translation>
    </message>
    <message>
        <source>Vesperon could not write the entry that starts it with the session.</source>
        <translation>Vesperon konnte den Eintrag, der es mit der Sitzung startet, nicht schreiben.</translation>
    </message>
    <message>
        <source>Vesperon could not remove the entry that starts it with the session.</source>
        <translation>Vesperon konnte den Eintrag, der es mit der Sitzung startet, nicht entfernen.</translation>
    </message>
</context>
<context>
    <name>DialogStart</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Englisch</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Französisch</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Griechisch</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>Automatically check for updates when Vesperon starts</source>
        <translation>Beim Start von Vesperon automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
</context>
<context>
    <name>DialogWarning</name>
    <message>
        <source>Countdown Notice</source>
        <translation>Countdown-Hinweis</translation>
    </message>
    <message>
        <source>Vesperon will perform task in:</source>
        <translation>Vesperon startet die Aufgabe in:</translation>
    </message>
    <message>
        <source>%1 in</source>
        <extracomment>The task&apos;s name, then the seconds left in red: &quot;Shutdown in&quot; &quot;58 seconds&quot;</extracomment>
        <translation>%1 in</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Supported Operating Systems:</source>
        <translation>Unterstützte Betriebssysteme:</translation>
    </message>
    <message>
        <source>Linux desktops with systemd-logind</source>
        <translation>Linux-Desktops mit systemd-logind</translation>
    </message>
    <message>
        <source>Have you found a bug or any improvement suggestions? Please contact us at: </source>
        <translation>Sie haben einen Fehler gefunden oder einen Verbesserungsvorschlag? Bitte schreiben Sie uns: </translation>
    </message>
    <message>
        <source>In case you did not download Vesperon from our website, verify the checksum of your version for your own security at: </source>
        <translation>Falls Sie Vesperon nicht von unserer Website heruntergeladen haben, prüfen Sie zu Ihrer eigenen Sicherheit die Prüfsumme Ihrer Version unter: </translation>
    </message>
    <message>
        <source>You would like to support the development of this and further projects by a small donation? Please go to: </source>
        <translation>Sie möchten die Entwicklung dieses und weiterer Projekte mit einer kleinen Spende unterstützen? Dann besuchen Sie: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software we have created and thank you for your trust!</source>
        <translation>Wir hoffen, dass Ihnen unsere Software gefällt, und danken Ihnen für Ihr Vertrauen!</translation>
    </message>
    <message>
        <source>Important information:</source>
        <translation>Wichtige Hinweise:</translation>
    </message>
    <message>
        <source>Vesperon asks the system for its power options at every start. If one or more tasks are missing, make sure your system supports them before sending a bug report. Hibernation needs a swap area large enough for the memory in use and a resume device configured for the kernel.</source>
        <translation>Vesperon fragt bei jedem Start die Energieoptionen des Systems ab. Falls eine oder mehrere Aufgaben fehlen, vergewissern Sie sich bitte, dass Ihr System sie unterstützt, bevor Sie einen Fehler melden. Der Ruhezustand braucht einen Auslagerungsbereich (Swap), der groß genug für den belegten Arbeitsspeicher ist, und ein für den Kernel eingerichtetes Resume-Gerät.</translation>
    </message>
    <message>
        <source>To wake the computer from sleep, Vesperon needs the right to set the alarm of the real-time clock (%1).</source>
        <translation>Um den Computer aus dem Standby zu wecken, braucht Vesperon das Recht, die Weckzeit der Echtzeituhr zu setzen (%1).</translation>
    </message>
    <message>
        <source>Vesperon is free software under the GNU General Public License, version 3 or any later version.</source>
        <translation>Vesperon ist freie Software unter der GNU General Public License, Version 3 oder jeder späteren Version.</translation>
    </message>
    <message>
        <source>Windows 10, version 1809 or later</source>
        <translation>Windows 10, Version 1809 oder neuer</translation>
    </message>
    <message>
        <source>Vesperon scans the power options of your computer every start. If one or more operations are not available, make sure your system supports them, before sending a bug report. Sometimes hibernation has to be activated manually: open a command prompt as administrator (&quot;Run as administrator&quot;) and type:</source>
        <translation>Vesperon prüft bei jedem Start die Energieoptionen Ihres Computers. Wenn eine oder mehrere Aktionen nicht verfügbar sind, stellen Sie bitte sicher, dass Ihr System sie unterstützt, bevor Sie einen Fehler melden. Manchmal muss der Ruhezustand von Hand aktiviert werden: Öffnen Sie eine Eingabeaufforderung als Administrator (&quot;Als Administrator ausführen&quot;) und geben Sie ein:</translation>
    </message>
    <message>
        <source>For the wake-up, turn on &quot;Allow wake timers&quot; in the advanced power options of Windows 10 and 11 (under &quot;Sleep&quot;).</source>
        <translation>Für das Aufwecken schalten Sie in den erweiterten Energieoptionen von Windows 10 und 11 &quot;Zeitgeber zur Aktivierung zulassen&quot; ein (unter &quot;Energie sparen&quot;).</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Stay on Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <source>set countdown value for time unit</source>
        <translation>Countdown-Wert in der gewählten Zeiteinheit einstellen</translation>
    </message>
    <message>
        <source>choose seconds, minutes, hours or days</source>
        <translation>Sekunden, Minuten, Stunden oder Tage wählen</translation>
    </message>
    <message>
        <source>m</source>
        <extracomment>The unit of the Easy Counter: minutes</extracomment>
        <translation>Min.</translation>
    </message>
    <message>
        <source>h</source>
        <extracomment>The unit of the Easy Counter: hours</extracomment>
        <translation>Std.</translation>
    </message>
    <message>
        <source>d</source>
        <extracomment>The unit of the Easy Counter: days</extracomment>
        <translation>Tg.</translation>
    </message>
    <message>
        <source>&amp;Processor</source>
        <translation>&amp;Prozessor</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Auslastung:</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Schwelle:</translation>
    </message>
    <message>
        <source>task will start, if usage remains behind slider area within idle time</source>
        <translation>Die Aufgabe startet, wenn die Auslastung während der gesamten Leerlaufzeit unter der eingestellten Schwelle bleibt</translation>
    </message>
    <message>
        <source>&amp;Network</source>
        <translation>&amp;Netzwerk</translation>
    </message>
    <message>
        <source>Bandwidth:</source>
        <translation>Bandbreite:</translation>
    </message>
    <message>
        <source> Mbit/s</source>
        <translation> MBit/s</translation>
    </message>
    <message>
        <source>automatic increase to the highest found bandwidth</source>
        <translation>Automatisch auf die höchste gemessene Bandbreite erhöhen</translation>
    </message>
    <message>
        <source>Auto Scale</source>
        <translation>Autoskalierung</translation>
    </message>
    <message>
        <source>Idle time before start task:</source>
        <translation>Leerlaufzeit vor der Aufgabe:</translation>
    </message>
    <message>
        <source>usage must stay below the activity level within the determinated time</source>
        <translation>Die Auslastung muss während der eingestellten Zeit unter der Schwelle bleiben</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Wake Up</source>
        <translation>Aufwecken</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Weckton</translation>
    </message>
    <message>
        <source>Audio:</source>
        <translation>Ton:</translation>
    </message>
    <message>
        <source>set default alarm sound</source>
        <translation>Standard-Weckton verwenden</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>The system refused to end the session.</source>
        <translation>Das System hat das Beenden der Sitzung abgelehnt.</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Standby</translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation>Ruhezustand</translation>
    </message>
    <message>
        <source>Lock Computer</source>
        <translation>Computer sperren</translation>
    </message>
    <message>
        <source>Log Off</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Execute File</source>
        <translation>Datei ausführen</translation>
    </message>
    <message>
        <source>Play Audio File</source>
        <translation>Audiodatei abspielen</translation>
    </message>
    <message>
        <source>Easy Counter</source>
        <translation>Einfacher Countdown</translation>
    </message>
    <message>
        <source>Full Counter</source>
        <translation>Genauer Countdown</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Usage CPU &amp; Network</source>
        <translation>CPU- und Netzwerkauslastung</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Wiederherstellen</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>&amp;Quit</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Beenden</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Welcome !</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; is not available on this machine.</source>
        <translation>Nicht gestartet: Die Aufgabe „%1“ ist auf diesem Computer nicht verfügbar.</translation>
    </message>
    <message>
        <source>Task has been stopped..</source>
        <translation>Die Aufgabe wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The wake-up timer cannot be set on this machine: it will not wake up by itself.</source>
        <translation>Der Weck-Timer lässt sich auf diesem Computer nicht stellen: Der Computer wacht nicht von selbst auf.</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Vesperon has been locked. To get full access to the program, press the &lt;b&gt;Unlock&lt;/b&gt;-Button in the toolbar and enter the correct password.</source>
        <translation>Vesperon wurde gesperrt. Um wieder vollen Zugriff auf das Programm zu erhalten, klicken Sie in der Werkzeugleiste auf &lt;b&gt;Entsperren&lt;/b&gt; und geben Sie das richtige Passwort ein.</translation>
    </message>
    <message>
        <source>First start notice!</source>
        <translation>Hinweis zum ersten Start</translation>
    </message>
    <message>
        <source>Vesperon has been minimized to a trayicon right here, you can change this behaviour in the option dialog.</source>
        <translation>Vesperon wurde hier in den Infobereich minimiert. Dieses Verhalten können Sie in den Optionen ändern.</translation>
    </message>
    <message>
        <source>Opacity: </source>
        <translation>Deckkraft: </translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>click here to choose your own audio signal</source>
        <translation>Hier klicken, um einen eigenen Ton zu wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Passwort eingeben:</translation>
    </message>
    <message>
        <source>Unlocking..</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Locking..</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Datei auswählen</translation>
    </message>
    <message>
        <source>This message won&apos;t show up again.</source>
        <translation>Diese Meldung erscheint nicht noch einmal.</translation>
    </message>
    <message>
        <source>You still can find a link to our website in the info dialog.</source>
        <translation>Einen Link zu unserer Website finden Sie weiterhin im Info-Fenster.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Vielen Dank!</translation>
    </message>
    <message>
        <source>The system refused the task: %1</source>
        <translation>Das System hat die Aufgabe abgelehnt: %1</translation>
    </message>
    <message>
        <source>Task performed..</source>
        <translation>Die Aufgabe wurde ausgeführt.</translation>
    </message>
    <message>
        <source>Usage higher than threshold..</source>
        <translation>Auslastung liegt über der Schwelle.</translation>
    </message>
    <message>
        <source>Vesperon will perform task in less than:</source>
        <translation>Vesperon startet die Aufgabe in weniger als</translation>
    </message>
    <message>
        <source>Remaining:</source>
        <translation>Verbleibende Zeit:</translation>
    </message>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>„Immer im Vordergrund“ ist nicht verfügbar: Unter Wayland kann ein Programm sein Fenster nicht über anderen Fenstern halten.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>„Immer im Vordergrund“ ist nicht verfügbar: Der Fenstermanager bietet keine Möglichkeit, ein Fenster über anderen Fenstern zu halten.</translation>
    </message>
    <message>
        <source>Could not find module: audio.dll</source>
        <translation>Modul nicht gefunden: audio.dll</translation>
    </message>
    <message>
        <source>Audio output will not be available!</source>
        <translation>Die Tonausgabe wird nicht verfügbar sein!</translation>
    </message>
    <message>
        <source>Could not initialize audio engine</source>
        <translation>Die Tonausgabe konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Select audio file</source>
        <translation>Audiodatei auswählen</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Unterstützte Dateien</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Passwort wiederholen:</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message>
        <source> sec</source>
        <extracomment>The unit after the idle time in seconds, with its leading space</extracomment>
        <translation> Sek.</translation>
    </message>
    <message>
        <source>%1 min : %2 sec</source>
        <extracomment>Minutes and seconds, each with two digits</extracomment>
        <translation>%1 Min. %2 Sek.</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now.</source>
        <translation>Nicht gestartet: Das System lässt die Aufgabe „%1“ jetzt nicht zu.</translation>
    </message>
    <message>
        <source>Not started: no file is chosen for the task &quot;%1&quot;.</source>
        <translation>Nicht gestartet: Für die Aufgabe „%1“ ist keine Datei gewählt.</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; does not exist.</source>
        <translation>Nicht gestartet: Die Datei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; can neither be run nor opened.</source>
        <translation>Nicht gestartet: Die Datei „%1“ lässt sich weder ausführen noch öffnen.</translation>
    </message>
    <message>
        <source>Shutdown: this machine cannot shut down</source>
        <translation>Herunterfahren: Dieser Computer kann nicht heruntergefahren werden</translation>
    </message>
    <message>
        <source>Sleep: this machine cannot suspend</source>
        <translation>Standby: Dieser Computer kann nicht in den Standby wechseln</translation>
    </message>
    <message>
        <source>Hibernate: this machine cannot hibernate</source>
        <translation>Ruhezustand: Dieser Computer kann nicht in den Ruhezustand wechseln</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Weiterlaufen lassen</translation>
    </message>
    <message>
        <source>Stopped: the task &quot;%1&quot; is no longer available on this machine.</source>
        <translation>Abgebrochen: Die Aufgabe „%1“ ist auf diesem Computer nicht mehr verfügbar.</translation>
    </message>
    <message>
        <source>this machine does not support it</source>
        <translation>dieser Computer unterstützt das nicht</translation>
    </message>
    <message>
        <source>not permitted for this user</source>
        <translation>für diesen Benutzer nicht erlaubt</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>keine rechtzeitige Antwort</translation>
    </message>
    <message>
        <source>The system refused the task: %1 (%2)</source>
        <extracomment>%1 is the task, %2 why the system refused it</extracomment>
        <translation>Das System hat die Aufgabe abgelehnt: %1 (%2)</translation>
    </message>
    <message>
        <source>Not started: the chosen day and time have already passed.</source>
        <translation>Nicht gestartet: Der gewählte Zeitpunkt ist bereits vorbei.</translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now (%2).</source>
        <extracomment>%1 is the task, %2 why the system does not allow it</extracomment>
        <translation>Nicht gestartet: Das System lässt die Aufgabe „%1“ jetzt nicht zu (%2).</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A value in percent, %1 the number; the space before the sign as the language writes it</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Nicht gestartet: Die Datei „%1“ ist kein Ton, den Vesperon abspielen kann.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; was not found: the built-in alarm played instead.</source>
        <translation>Die Tondatei „%1“ wurde nicht gefunden: Stattdessen erklang der eingebaute Weckton.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; does not exist.</source>
        <translation>Der Ton konnte nicht abgespielt werden: Die Datei „%1“ gibt es nicht.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Der Ton konnte nicht abgespielt werden: Die Datei „%1“ ist kein Ton, den Vesperon abspielen kann.</translation>
    </message>
    <message>
        <source>The sound could not be played: no sound output could be opened.</source>
        <translation>Der Ton konnte nicht abgespielt werden: Keine Tonausgabe ließ sich öffnen.</translation>
    </message>
    <message>
        <source>The sound could not be played: the sound output did not answer in time.</source>
        <translation>Der Ton konnte nicht abgespielt werden: Die Tonausgabe hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; is not there now: it stays chosen, and the built-in alarm plays while it is missing.</source>
        <translation>Die Tondatei „%1“ ist gerade nicht da: Sie bleibt gewählt, und solange sie fehlt, erklingt der eingebaute Weckton.</translation>
    </message>
    <message>
        <source>%1 h : %2 min : %3 sec</source>
        <extracomment>Hours, minutes and seconds, each with two digits, in the form of &quot;%1 min : %2 sec&quot;</extracomment>
        <translation>%1 Std. %2 Min. %3 Sek.</translation>
    </message>
    <message>
        <source>%1 d : %2 h : %3 min : %4 sec</source>
        <extracomment>Days, hours, minutes and seconds, each with at least two digits, in the form of &quot;%1 h : %2 min : %3 sec&quot;</extracomment>
        <translation>%1 Tg. %2 Std. %3 Min. %4 Sek.</translation>
    </message>
    <message>
        <source> d</source>
        <extracomment>The unit after the number of days, with its leading space</extracomment>
        <translation> Tg.</translation>
    </message>
    <message>
        <source> h</source>
        <extracomment>The unit after the number of hours, with its leading space</extracomment>
        <translation> Std.</translation>
    </message>
    <message>
        <source> m</source>
        <extracomment>The unit after the number of minutes, with its leading space</extracomment>
        <translation> Min.</translation>
    </message>
    <message>
        <source> s</source>
        <extracomment>The unit after the number of seconds, with its leading space</extracomment>
        <translation> Sek.</translation>
    </message>
    <message>
        <source>s</source>
        <extracomment>The unit of the Easy Counter: seconds</extracomment>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>D</source>
        <extracomment>One letter on the button that goes back to the built-in alarm sound (&quot;default&quot;)</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>default</source>
        <extracomment>On the alarm button while the built-in alarm sound is chosen</extracomment>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a clock time</comment>
        <translation>Uhrzeit:</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a length of time</comment>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>&lt;b&gt;Please make a donation&lt;/b&gt;, if you like this software and want to keep our service alive.</source>
        <translation>&lt;b&gt;Bitte spenden Sie&lt;/b&gt;, wenn Ihnen diese Software gefällt und Sie unseren Service am Leben erhalten möchten.</translation>
    </message>
    <message>
        <source>authorization was not granted</source>
        <translation>die Berechtigung wurde nicht erteilt</translation>
    </message>
    <message>
        <source>the system has no session for this user</source>
        <translation>für diesen Benutzer besteht keine Sitzung</translation>
    </message>
    <message>
        <source>blocked by %1</source>
        <extracomment>%1 is the name of another program, as it gives it</extracomment>
        <translation>blockiert durch %1</translation>
    </message>
    <message>
        <source>blocked by %1: %2</source>
        <extracomment>%1 is the name of another program, %2 the reason it gives, both in its own words</extracomment>
        <translation>blockiert durch %1: %2</translation>
    </message>
    <message>
        <source>A task is scheduled. Quit Vesperon and cancel it?</source>
        <translation>Eine Aufgabe ist geplant. Vesperon beenden und die Aufgabe abbrechen?</translation>
    </message>
    <message>
        <source>The passwords do not match</source>
        <translation>Die Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>The last run ended with the session, before its task was performed.</source>
        <translation>Der letzte Lauf endete mit der Sitzung, bevor seine Aufgabe ausgeführt wurde.</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Im Vordergrund bleiben</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Day of the event</source>
        <translation>Tag des Ereignisses</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Countdown value</source>
        <translation>Wert des Countdowns</translation>
    </message>
    <message>
        <source>Chosen countdown value</source>
        <translation>Gewählter Wert des Countdowns</translation>
    </message>
    <message>
        <source>Time unit</source>
        <translation>Zeiteinheit</translation>
    </message>
    <message>
        <source>Processor usage</source>
        <translation>Prozessorauslastung</translation>
    </message>
    <message>
        <source>Processor level</source>
        <translation>Schwelle des Prozessors</translation>
    </message>
    <message>
        <source>Network usage</source>
        <translation>Netzwerkauslastung</translation>
    </message>
    <message>
        <source>Network level</source>
        <translation>Schwelle des Netzwerks</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>Bandbreite</translation>
    </message>
    <message>
        <source>Idle time before start task</source>
        <translation>Leerlaufzeit vor dem Start der Aufgabe</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Wake-up time</source>
        <translation>Weckzeit</translation>
    </message>
    <message>
        <source>Choose the audio file</source>
        <translation>Audiodatei wählen</translation>
    </message>
    <message>
        <source>Default alarm sound</source>
        <translation>Standard-Weckton</translation>
    </message>
    <message>
        <source>File to execute</source>
        <translation>Auszuführende Datei</translation>
    </message>
    <message>
        <source>Choose the file to execute</source>
        <translation>Auszuführende Datei wählen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>P&amp;ause</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>Not started: no program with the process number %1 is running.</source>
        <translation>Nicht gestartet: Es läuft kein Programm mit der Prozessnummer %1.</translation>
    </message>
    <message>
        <source>Not started: no program is chosen to wait for.</source>
        <translation>Nicht gestartet: Es ist kein Programm gewählt, auf das gewartet werden soll.</translation>
    </message>
    <message>
        <source>Not started: no program of yours named &quot;%1&quot; is running.</source>
        <translation>Nicht gestartet: Es läuft kein Programm von Ihnen namens „%1“.</translation>
    </message>
    <message>
        <source>Waiting for %1 to end..</source>
        <extracomment>%1 names the program, as &quot;firefox&quot; (process 1234)</extracomment>
        <translation>Warte auf das Ende von %1..</translation>
    </message>
    <message>
        <source>When a program ends: this system cannot tell Vesperon when a program ends.</source>
        <translation>Wenn ein Programm endet: Dieses System kann Vesperon nicht mitteilen, wann ein Programm endet.</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>Prozess %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (process %2)</source>
        <extracomment>%1 is the program&apos;s name, %2 its process number</extracomment>
        <translation>„%1“ (Prozess %2)</translation>
    </message>
    <message>
        <source>When a program ends</source>
        <translation>Wenn ein Programm endet</translation>
    </message>
    <message>
        <source>Start, save or delete saved choices</source>
        <translation>Gespeicherte Auswahlen starten, speichern oder löschen</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Pr&amp;esets</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Vorlagen</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>No presets saved</source>
        <translation>Keine Vorlagen gespeichert</translation>
    </message>
    <message>
        <source>&amp;Save current choices as preset…</source>
        <translation>Aktuelle Auswahl als Vorlage &amp;speichern…</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>Vorlage &amp;löschen</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>Not started: there is no preset &quot;%1&quot;.</source>
        <translation>Nicht gestartet: Es gibt keine Vorlage „%1“.</translation>
    </message>
    <message>
        <source>Not started: the preset &quot;%1&quot; cannot be used (%2).</source>
        <extracomment>%1 is the preset&apos;s name, %2 why it makes no run now (in English, as the bus says it)</extracomment>
        <translation>Nicht gestartet: Die Vorlage „%1“ kann nicht verwendet werden (%2).</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Name of the preset (for the tray, the menu and --preset):</source>
        <translation>Name der Vorlage (für den Infobereich, das Menü und --preset):</translation>
    </message>
    <message>
        <source>The name cannot be used.</source>
        <translation>Dieser Name kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>There are %1 presets already; delete one first.</source>
        <translation>Es gibt bereits %1 Vorlagen; löschen Sie zuerst eine.</translation>
    </message>
    <message>
        <source>When the user is away: neither the session nor the display tells Vesperon how long nobody has used the computer.</source>
        <translation>Wenn der Benutzer abwesend ist: Weder die Sitzung noch die Anzeige teilt Vesperon mit, wie lange niemand den Computer benutzt hat.</translation>
    </message>
    <message>
        <source>When the user is away</source>
        <translation>Wenn der Benutzer abwesend ist</translation>
    </message>
    <message>
        <source>P&amp;resets</source>
        <translation>&amp;Vorlagen</translation>
    </message>
    <message>
        <source>The day picked for Time of day, %1 %2, went by without a run: the day follows the time again.</source>
        <translation>Der für „Uhrzeit“ gewählte Tag, %1 %2, ist ohne Lauf vergangen: Der Tag folgt wieder der Uhrzeit.</translation>
    </message>
    <message>
        <source>The day picked for Time of day was for that run only: the day follows the time again.</source>
        <translation>Der für „Uhrzeit“ gewählte Tag galt nur für diesen Lauf: Der Tag folgt wieder der Uhrzeit.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <extracomment>The reason the desktop shows for not sleeping when idle: %1 is the task, %2 its time</extracomment>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>Overdue: the machine was asleep when the task was due.</source>
        <translation>Überfällig: Der Rechner schlief, als die Aufgabe fällig war.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Minutes left, to the minute</extracomment>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Hours and minutes left, in the form of &quot;%1 min&quot;</extracomment>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>%1 d %2 h %3 min</source>
        <extracomment>Days, hours and minutes left, in the form of &quot;%1 h %2 min&quot;</extracomment>
        <translation>%1 Tg. %2 Std. %3 Min.</translation>
    </message>
    <message>
        <source>%1 at %2 — in %3</source>
        <extracomment>The tray&apos;s tool tip of a run: %1 is the task, %2 its time, %3 the time left</extracomment>
        <translation>%1 um %2 — in %3</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>No program is chosen.</source>
        <translation>Es ist kein Programm gewählt.</translation>
    </message>
    <message>
        <source>This event cannot be kept.</source>
        <translation>Dieses Ereignis kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>A preset plays a sound file of its own: choose one first.</source>
        <translation>Eine Vorlage spielt eine eigene Tondatei ab: Wählen Sie zuerst eine.</translation>
    </message>
</context>
<context>
    <name>ProgramPicker</name>
    <message>
        <source>Choose a program</source>
        <translation>Programm wählen</translation>
    </message>
    <message>
        <source>Perform the task when this program ends:</source>
        <translation>Die Aufgabe ausführen, wenn dieses Programm endet:</translation>
    </message>
    <message>
        <source>Search by name or command line</source>
        <translation>Nach Name oder Befehlszeile suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Besitzer</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Befehlszeile</translation>
    </message>
    <message>
        <source>Running programs</source>
        <translation>Laufende Programme</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
</context>
<context>
    <name>ProgramRow</name>
    <message>
        <source>C&amp;hoose program…</source>
        <translation>Programm &amp;wählen…</translation>
    </message>
    <message>
        <source>No program chosen</source>
        <translation>Kein Programm gewählt</translation>
    </message>
</context>
<context>
    <name>RunEngine</name>
    <message>
        <source>The run of the task &quot;%1&quot; was replaced.</source>
        <translation>Der Lauf der Aufgabe „%1“ wurde ersetzt.</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; of the last run is under way, and Vesperon waits for its answer. Use --cancel to stop waiting.</source>
        <translation>Nicht gestartet: Die Aufgabe „%1“ des letzten Laufs wird gerade ausgeführt, und Vesperon wartet auf ihre Antwort. Mit --cancel wird das Warten beendet.</translation>
    </message>
    <message>
        <source>A run is on: %1, paused with %2 left. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 the time left</extracomment>
        <translation>Ein Lauf ist aktiv: %1, angehalten, %2 verbleibend. Zuerst --cancel verwenden, oder --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 once the machine is idle. Use --cancel first, or --replace.</source>
        <translation>Ein Lauf ist aktiv: %1, sobald der Rechner ruht. Zuerst --cancel verwenden, oder --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 at %2. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 when it is due</extracomment>
        <translation>Ein Lauf ist aktiv: %1 um %2. Zuerst --cancel verwenden, oder --replace.</translation>
    </message>
    <message>
        <source>Not stopped: Vesperon is locked. Unlock its window first.</source>
        <translation>Nicht beendet: Vesperon ist gesperrt. Zuerst sein Fenster entsperren.</translation>
    </message>
    <message>
        <source>Not paused: Vesperon is locked. Unlock its window first.</source>
        <translation>Nicht angehalten: Vesperon ist gesperrt. Zuerst sein Fenster entsperren.</translation>
    </message>
    <message>
        <source>Not replaced: Vesperon is locked. Unlock its window first.</source>
        <translation>Nicht ersetzt: Vesperon ist gesperrt. Zuerst sein Fenster entsperren.</translation>
    </message>
    <message>
        <source>Nothing to stop: no run is on.</source>
        <translation>Nichts zu beenden: Kein Lauf ist aktiv.</translation>
    </message>
    <message>
        <source>Nothing to resume: no run is paused.</source>
        <translation>Nichts fortzusetzen: Kein Lauf ist angehalten.</translation>
    </message>
    <message>
        <source>Nothing to pause: the run is paused already.</source>
        <translation>Nichts anzuhalten: Der Lauf ist bereits angehalten.</translation>
    </message>
    <message>
        <source>Nothing to pause: no run is counting down.</source>
        <translation>Nichts anzuhalten: Kein Lauf zählt herunter.</translation>
    </message>
    <message>
        <source>Not paused: a run to a clock time cannot be paused; %1 is due at %2.</source>
        <extracomment>%1 is the task, %2 its clock time</extracomment>
        <translation>Nicht angehalten: Ein Lauf bis zu einer Uhrzeit kann nicht angehalten werden; %1 ist um %2 fällig.</translation>
    </message>
    <message>
        <source>Not started: the run&apos;s event, task or length cannot be used.</source>
        <translation>Nicht gestartet: Ereignis, Aufgabe oder Dauer des Laufs sind nicht verwendbar.</translation>
    </message>
    <message>
        <source>The system is asked for the task &quot;%1&quot;…</source>
        <translation>Das System wird um die Aufgabe „%1“ gebeten…</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>ihr Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>its folder cannot be written</source>
        <translation>in ihren Ordner kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>das ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2.</source>
        <extracomment>%1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>When Vesperon last ended, its settings could not be saved to %1: %2. The changes made then are lost.</source>
        <extracomment>On the status line at the next start; %1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>Als Vesperon zuletzt beendet wurde, konnten die Einstellungen nicht in %1 gespeichert werden: %2. Die damaligen Änderungen sind verloren.</translation>
    </message>
</context>
<context>
    <name>StartDialog</name>
    <message>
        <source>Thank you for downloading Vesperon. If you like it, please support us by making a small donation, so we can keep up the service for you and extend our software: </source>
        <translation>Vielen Dank, dass Sie Vesperon heruntergeladen haben. Wenn es Ihnen gefällt, unterstützen Sie uns bitte mit einer kleinen Spende, damit wir den Service für Sie aufrechterhalten und unsere Software weiterentwickeln können: </translation>
    </message>
    <message>
        <source>We are looking for some reliable translators, who can help to make Vesperon more popular in other countries. </source>
        <translation>Wir suchen zuverlässige Übersetzer, die helfen, Vesperon auch in anderen Ländern bekannt zu machen. </translation>
    </message>
    <message>
        <source>please contact us at: </source>
        <translation>Bitte schreiben Sie uns: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software and thank you for your trust!</source>
        <translation>Wir hoffen, dass Ihnen die Software gefällt, und danken Ihnen für Ihr Vertrauen!</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Diese Installation wird über die Software-Updates des Systems aktualisiert.</translation>
    </message>
</context>
<context>
    <name>TrayCommands</name>
    <message>
        <source>&amp;Start: %1</source>
        <extracomment>In the tray icon&apos;s menu; %1 is the task the window&apos;s form shows</extracomment>
        <translation>&amp;Start: %1</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Fortsetzen</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>&amp;Pause</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Pause</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>S&amp;top</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>St&amp;opp</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
</context>
<context>
    <name>UpdateBoxes</name>
    <message>
        <source>Could not connect to server!</source>
        <translation>Verbindung zum Server fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Please check your internet/firewall settings or look for yourself at: %1 for an update.</source>
        <translation>Bitte prüfen Sie Ihre Internet-/Firewall-Einstellungen oder sehen Sie selbst unter %1 nach einem Update.</translation>
    </message>
    <message>
        <source>Software-Update</source>
        <translation>Software-Update</translation>
    </message>
    <message>
        <source>Good News!</source>
        <translation>Gute Neuigkeiten!</translation>
    </message>
    <message>
        <source>New version available:</source>
        <translation>Neue Version verfügbar:</translation>
    </message>
    <message>
        <source>Changes since last version: </source>
        <translation>Änderungen seit der letzten Version: </translation>
    </message>
    <message>
        <source>Do you want to download the newest version from the official website?</source>
        <translation>Möchten Sie die neueste Version von der offiziellen Website herunterladen?</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Ja!</translation>
    </message>
    <message>
        <source>Maybe later..</source>
        <translation>Vielleicht später</translation>
    </message>
    <message>
        <source>Update-Check</source>
        <translation>Update-Prüfung</translation>
    </message>
    <message>
        <source>There is no new version available yet.</source>
        <translation>Es ist noch keine neue Version verfügbar.</translation>
    </message>
    <message>
        <source>Please try again later or enable automatic update check.</source>
        <translation>Bitte versuchen Sie es später erneut oder aktivieren Sie die automatische Update-Prüfung.</translation>
    </message>
</context>
</TS>
