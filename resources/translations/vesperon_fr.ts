<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Update</name>
    <message>
        <source>Could not connect to server!</source>
        <translation>Impossible de se connecter au serveur !</translation>
    </message>
    <message>
        <source>Please check your internet/firewall settings or look for yourself at: %1 for an update.</source>
        <translation>Veuillez vérifier vos paramètres Internet/pare-feu ou cherchez vous-même une mise à jour sur : %1.</translation>
    </message>
    <message>
        <source>Software-Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>Good News!</source>
        <translation>Bonne nouvelle !</translation>
    </message>
    <message>
        <source>New version available:</source>
        <translation>Nouvelle version disponible :</translation>
    </message>
    <message>
        <source>Changes since last version: </source>
        <translation>Modifications depuis la dernière version : </translation>
    </message>
    <message>
        <source>Do you want to download the newest version from the official website?</source>
        <translation>Voulez-vous télécharger la dernière version depuis le site officiel ?</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Oui !</translation>
    </message>
    <message>
        <source>Maybe later..</source>
        <translation>Plus tard..</translation>
    </message>
    <message>
        <source>Update-Check</source>
        <translation>Vérification des mises à jour</translation>
    </message>
    <message>
        <source>There is no new version available yet.</source>
        <translation>Aucune nouvelle version n'est encore disponible.</translation>
    </message>
    <message>
        <source>Please try again later or enable automatic update check.</source>
        <translation>Veuillez réessayer plus tard ou activer la vérification automatique des mises à jour.</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>Le maintien au premier plan n'est pas disponible : sous Wayland, un programme ne peut pas garder sa fenêtre au-dessus des autres.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>Le maintien au premier plan n'est pas disponible : le gestionnaire de fenêtres ne permet pas de garder une fenêtre au-dessus des autres.</translation>
    </message>
</context>
</TS>
