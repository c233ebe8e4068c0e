<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Installed over Qt's English texts: the texts whose shortcut letters clash with others in a
     menu that joins two of Qt's contexts. -->
<TS version="2.1" language="en_US">
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Select All</source>
        <translatorcomment>Qt&apos;s &quot;&amp;Select All&quot; takes the S of its own &quot;&amp;Step up&quot; in a spin box&apos;s menu</translatorcomment>
        <translation>Select &amp;All</translation>
    </message>
</context>
</TS>
