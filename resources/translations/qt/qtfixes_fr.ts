<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Installed over Qt's French catalogue: the texts whose shortcut letters clash with others
     in a menu that joins two of Qt's contexts. -->
<TS version="2.1" language="fr_FR">
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translatorcomment>Qt&apos;s &quot;&amp;Augmenter&quot; takes the A of the line edit&apos;s &quot;&amp;Annuler&quot; in a spin box&apos;s menu</translatorcomment>
        <translation>Au&amp;gmenter</translation>
    </message>
</context>
</TS>
