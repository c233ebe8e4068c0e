<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Installed over Qt's German catalogue: the texts whose shortcut letters clash with others
     in a menu that joins two of Qt's contexts. -->
<TS version="2.1" language="de_DE">
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Select All</source>
        <translatorcomment>Qt&apos;s &quot;&amp;Alles auswählen&quot; takes the A of the line edit&apos;s &quot;&amp;Ausschneiden&quot; in a spin box&apos;s menu</translatorcomment>
        <translation>A&amp;lles auswählen</translation>
    </message>
</context>
</TS>
