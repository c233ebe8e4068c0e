<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Update</name>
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
        <translation>Möchten Sie die neueste Version von der offiziellen Webseite herunterladen?</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Ja!</translation>
    </message>
    <message>
        <source>Maybe later..</source>
        <translation>Vielleicht später..</translation>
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
<context>
    <name>MainDialog</name>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>Immer im Vordergrund ist nicht verfügbar: Unter Wayland kann ein Programm sein Fenster nicht über den anderen halten.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>Immer im Vordergrund ist nicht verfügbar: Der Fenstermanager bietet keine Möglichkeit, ein Fenster über den anderen zu halten.</translation>
    </message>
</context>
</TS>
