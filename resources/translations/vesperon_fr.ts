<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AwayRow</name>
    <message>
        <source>&amp;No input for:</source>
        <translation>&amp;Aucune saisie pendant&#xa0;:</translation>
    </message>
    <message>
        <source> min</source>
        <extracomment>The unit after the idle time in minutes, with its leading space</extracomment>
        <translation> min</translation>
    </message>
    <message>
        <source>Idle time in minutes</source>
        <translation>Temps d’inactivité en minutes</translation>
    </message>
</context>
<context>
    <name>DialogInfo</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>The window&apos;s title; the main window&apos;s toolbar button that opens it says the same</extracomment>
        <translation>Infos</translation>
    </message>
</context>
<context>
    <name>DialogOptions</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Anglais</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Français</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Grec</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>Alle&amp;mand</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Check for updates 
when Vesperon starts</source>
        <translation>Rechercher les mises à jour
au démarrage de Vesperon</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>infinite loop:</source>
        <translation>Lecture en boucle&#xa0;:</translation>
    </message>
    <message>
        <source>Play Warning signal:</source>
        <translation>Signal d&apos;avertissement&#xa0;:</translation>
    </message>
    <message>
        <source>Master Volume control:</source>
        <translation>Volume général&#xa0;:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>enables european clock mode</source>
        <translation>Affiche les heures au format 24 heures</translation>
    </message>
    <message>
        <source>24h Clock Mode</source>
        <translation>Format 24 heures</translation>
    </message>
    <message>
        <source>Force tasks</source>
        <translation>Forcer les tâches</translation>
    </message>
    <message>
        <source>Show splash screen</source>
        <translation>Afficher l&apos;écran de démarrage</translation>
    </message>
    <message>
        <source>Disable minimize to tray icon</source>
        <translation>Ne pas réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Disable countdown notice in balloon tip</source>
        <translation>Ne pas afficher l&apos;avertissement dans une bulle</translation>
    </message>
    <message>
        <source>Disable countdown notice in window</source>
        <translation>Ne pas afficher l&apos;avertissement dans une fenêtre</translation>
    </message>
    <message>
        <source>Make screenshot before executing task</source>
        <translation>Faire une capture d&apos;écran avant la tâche</translation>
    </message>
    <message>
        <source>Disable shutdown-event-tracker in registry (Win NT/Server OS)</source>
        <translation>Désactiver le suivi des événements d&apos;arrêt (registre, Win NT/Server)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Perform the task even when other programs ask the system to wait; their unsaved work may be lost</source>
        <translation>Exécuter la tâche même si d&apos;autres programmes demandent au système d&apos;attendre&#xa0;; leur travail non enregistré peut être perdu</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Cette installation est mise à jour par les mises à jour logicielles du système.</translation>
    </message>
    <message>
        <source>Only an administrator can change this setting of the system.</source>
        <translation>Seul un administrateur peut modifier ce réglage du système.</translation>
    </message>
    <message>
        <source>Infinite loop</source>
        <translation>Boucle infinie</translation>
    </message>
    <message>
        <source>Play warning signal</source>
        <translation>Jouer le signal d&apos;avertissement</translation>
    </message>
    <message>
        <source>Master volume</source>
        <translation>Volume principal</translation>
    </message>
    <message>
        <source>Starts Vesperon in the tray when you log in, and with it the stored task and event</source>
        <translation>Démarre Vesperon dans la zone de notification à l'ouverture de session, et avec lui la tâche et l'événement enregistrés</translation>
    </message>
    <message>
        <source>Start with the session</source>
        <translation>Démarrer avec la session</translation>
    </message>
    <message>
        <source>Vesperon could not write the entry that starts it with the session.</source>
        <translation>Vesperon n'a pas pu écrire l'entrée qui le démarre avec la session.</translation>
    </message>
    <message>
        <source>Vesperon could not remove the entry that starts it with the session.</source>
        <translation>Vesperon n'a pas pu supprimer l'entrée qui le démarre avec la session.</translation>
    </message>
</context>
<context>
    <name>DialogStart</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Anglais</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Français</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Grec</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>Alle&amp;mand</translation>
    </message>
    <message>
        <source>Automatically check for updates when Vesperon starts</source>
        <translation>Rechercher automatiquement les mises à jour au démarrage de Vesperon</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
</context>
<context>
    <name>DialogWarning</name>
    <message>
        <source>Countdown Notice</source>
        <translation>Compte à rebours</translation>
    </message>
    <message>
        <source>Vesperon will perform task in:</source>
        <translation>Vesperon exécutera la tâche dans&#xa0;:</translation>
    </message>
    <message>
        <source>%1 in</source>
        <extracomment>The task&apos;s name, then the seconds left in red: &quot;Shutdown in&quot; &quot;58 seconds&quot;</extracomment>
        <translation>%1 dans</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Supported Operating Systems:</source>
        <translation>Systèmes d&apos;exploitation pris en charge&#xa0;:</translation>
    </message>
    <message>
        <source>Linux desktops with systemd-logind</source>
        <translation>Environnements de bureau Linux avec systemd-logind</translation>
    </message>
    <message>
        <source>Have you found a bug or any improvement suggestions? Please contact us at: </source>
        <translation>Vous avez trouvé un bogue ou avez une suggestion d&apos;amélioration&#xa0;? Contactez-nous&#xa0;: </translation>
    </message>
    <message>
        <source>In case you did not download Vesperon from our website, verify the checksum of your version for your own security at: </source>
        <translation>Si vous n&apos;avez pas téléchargé Vesperon depuis notre site, vérifiez pour votre sécurité la somme de contrôle de votre version sur&#xa0;: </translation>
    </message>
    <message>
        <source>You would like to support the development of this and further projects by a small donation? Please go to: </source>
        <translation>Vous souhaitez soutenir le développement de ce projet et d&apos;autres par un petit don&#xa0;? Rendez-vous sur&#xa0;: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software we have created and thank you for your trust!</source>
        <translation>Nous espérons que notre logiciel vous plaira et vous remercions de votre confiance&#xa0;!</translation>
    </message>
    <message>
        <source>Important information:</source>
        <translation>Informations importantes&#xa0;:</translation>
    </message>
    <message>
        <source>Vesperon asks the system for its power options at every start. If one or more tasks are missing, make sure your system supports them before sending a bug report. Hibernation needs a swap area large enough for the memory in use and a resume device configured for the kernel.</source>
        <translation>Vesperon interroge le système sur ses options d&apos;alimentation à chaque démarrage. S&apos;il manque une ou plusieurs tâches, assurez-vous que votre système les prend en charge avant de signaler un bogue. La mise en veille prolongée nécessite un espace d&apos;échange (swap) assez grand pour la mémoire utilisée et un périphérique de reprise (resume) configuré pour le noyau.</translation>
    </message>
    <message>
        <source>To wake the computer from sleep, Vesperon needs the right to set the alarm of the real-time clock (%1).</source>
        <translation>Pour sortir l&apos;ordinateur de la veille, Vesperon doit avoir le droit de régler l&apos;alarme de l&apos;horloge temps réel (%1).</translation>
    </message>
    <message>
        <source>Vesperon is free software under the GNU General Public License, version 3 or any later version.</source>
        <translation>Vesperon est un logiciel libre sous la licence publique générale GNU, version 3 ou toute version ultérieure.</translation>
    </message>
    <message>
        <source>Windows 10, version 1809 or later</source>
        <translation>Windows 10, version 1809 ou ultérieure</translation>
    </message>
    <message>
        <source>Vesperon scans the power options of your computer every start. If one or more operations are not available, make sure your system supports them, before sending a bug report. Sometimes hibernation has to be activated manually: open a command prompt as administrator (&quot;Run as administrator&quot;) and type:</source>
        <translation>Vesperon examine les options d&apos;alimentation de votre ordinateur à chaque démarrage. Si une ou plusieurs opérations ne sont pas disponibles, assurez-vous que votre système les prend en charge avant d&apos;envoyer un rapport de bogue. Il faut parfois activer la mise en veille prolongée à la main&#xa0;: ouvrez une invite de commandes en tant qu&apos;administrateur (&quot;Exécuter en tant qu&apos;administrateur&quot;) et tapez&#xa0;:</translation>
    </message>
    <message>
        <source>For the wake-up, turn on &quot;Allow wake timers&quot; in the advanced power options of Windows 10 and 11 (under &quot;Sleep&quot;).</source>
        <translation>Pour le réveil, activez &quot;Autoriser les minuteries de sortie de veille&quot; dans les options d&apos;alimentation avancées de Windows 10 et 11 (sous &quot;Veille&quot;).</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Stay on Top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Événements</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode&#xa0;:</translation>
    </message>
    <message>
        <source>days</source>
        <translation>jours</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>heures</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valeur&#xa0;:</translation>
    </message>
    <message>
        <source>set countdown value for time unit</source>
        <translation>Régler la valeur du compte à rebours dans l&apos;unité choisie</translation>
    </message>
    <message>
        <source>choose seconds, minutes, hours or days</source>
        <translation>Choisir l&apos;unité&#xa0;: secondes, minutes, heures ou jours</translation>
    </message>
    <message>
        <source>m</source>
        <extracomment>The unit of the Easy Counter: minutes</extracomment>
        <translation>min</translation>
    </message>
    <message>
        <source>h</source>
        <extracomment>The unit of the Easy Counter: hours</extracomment>
        <translation>h</translation>
    </message>
    <message>
        <source>d</source>
        <extracomment>The unit of the Easy Counter: days</extracomment>
        <translation>j</translation>
    </message>
    <message>
        <source>&amp;Processor</source>
        <translation>&amp;Processeur</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Charge&#xa0;:</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Seuil&#xa0;:</translation>
    </message>
    <message>
        <source>task will start, if usage remains behind slider area within idle time</source>
        <translation>La tâche démarre si la charge reste sous le seuil pendant tout le temps d&apos;inactivité</translation>
    </message>
    <message>
        <source>&amp;Network</source>
        <translation>&amp;Réseau</translation>
    </message>
    <message>
        <source>Bandwidth:</source>
        <translation>Bande passante&#xa0;:</translation>
    </message>
    <message>
        <source> Mbit/s</source>
        <translation> Mbit/s</translation>
    </message>
    <message>
        <source>automatic increase to the highest found bandwidth</source>
        <translation>Augmenter automatiquement jusqu&apos;à la bande passante la plus élevée mesurée</translation>
    </message>
    <message>
        <source>Auto Scale</source>
        <translation>Échelle auto</translation>
    </message>
    <message>
        <source>Idle time before start task:</source>
        <translation>Inactivité avant la tâche&#xa0;:</translation>
    </message>
    <message>
        <source>usage must stay below the activity level within the determinated time</source>
        <translation>La charge doit rester sous le seuil pendant la durée choisie</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Wake Up</source>
        <translation>Réveil</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Audio:</source>
        <translation>Son&#xa0;:</translation>
    </message>
    <message>
        <source>set default alarm sound</source>
        <translation>Utiliser la sonnerie par défaut</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Progression&#xa0;:</translation>
    </message>
    <message>
        <source>The system refused to end the session.</source>
        <translation>Le système a refusé de mettre fin à la session.</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Mettre en veille</translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation>Mettre en veille prolongée</translation>
    </message>
    <message>
        <source>Lock Computer</source>
        <translation>Verrouiller l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Log Off</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Execute File</source>
        <translation>Exécuter un fichier</translation>
    </message>
    <message>
        <source>Play Audio File</source>
        <translation>Lire un fichier audio</translation>
    </message>
    <message>
        <source>Easy Counter</source>
        <translation>Compte à rebours simple</translation>
    </message>
    <message>
        <source>Full Counter</source>
        <translation>Compte à rebours détaillé</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Heure fixe</translation>
    </message>
    <message>
        <source>Usage CPU &amp; Network</source>
        <translation>Charge CPU et réseau</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Restaurer</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>&amp;Quit</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Quitter</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Welcome !</source>
        <translation>Bienvenue&#xa0;!</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; is not available on this machine.</source>
        <translation>Non démarré&#xa0;: la tâche «&#xa0;%1&#xa0;» n&apos;est pas disponible sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Task has been stopped..</source>
        <translation>La tâche a été arrêtée.</translation>
    </message>
    <message>
        <source>The wake-up timer cannot be set on this machine: it will not wake up by itself.</source>
        <translation>Le minuteur de réveil ne peut pas être réglé sur cet ordinateur&#xa0;: il ne se réveillera pas seul.</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Vesperon has been locked. To get full access to the program, press the &lt;b&gt;Unlock&lt;/b&gt;-Button in the toolbar and enter the correct password.</source>
        <translation>Vesperon a été verrouillé. Pour retrouver l&apos;accès complet au programme, cliquez sur &lt;b&gt;Déverrouiller&lt;/b&gt; dans la barre d&apos;outils et saisissez le bon mot de passe.</translation>
    </message>
    <message>
        <source>First start notice!</source>
        <translation>Premier démarrage</translation>
    </message>
    <message>
        <source>Vesperon has been minimized to a trayicon right here, you can change this behaviour in the option dialog.</source>
        <translation>Vesperon a été réduit ici, dans la zone de notification. Vous pouvez modifier ce comportement dans les options.</translation>
    </message>
    <message>
        <source>Opacity: </source>
        <translation>Opacité&#xa0;: </translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message>
        <source>click here to choose your own audio signal</source>
        <translation>Cliquez ici pour choisir votre propre son</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Saisissez le mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Unlocking..</source>
        <translation>Déverrouillage</translation>
    </message>
    <message>
        <source>Locking..</source>
        <translation>Verrouillage</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Choisir un fichier</translation>
    </message>
    <message>
        <source>This message won&apos;t show up again.</source>
        <translation>Ce message ne s&apos;affichera plus.</translation>
    </message>
    <message>
        <source>You still can find a link to our website in the info dialog.</source>
        <translation>Vous trouverez toujours un lien vers notre site dans la fenêtre Infos.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Merci&#xa0;!</translation>
    </message>
    <message>
        <source>The system refused the task: %1</source>
        <translation>Le système a refusé la tâche «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Task performed..</source>
        <translation>Tâche exécutée.</translation>
    </message>
    <message>
        <source>Usage higher than threshold..</source>
        <translation>Charge au-dessus du seuil.</translation>
    </message>
    <message>
        <source>Vesperon will perform task in less than:</source>
        <translation>Vesperon exécutera la tâche dans moins de</translation>
    </message>
    <message>
        <source>Remaining:</source>
        <translation>Temps restant&#xa0;:</translation>
    </message>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>Le maintien au premier plan n&apos;est pas disponible&#xa0;: sous Wayland, un programme ne peut pas garder sa fenêtre au-dessus des autres.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>Le maintien au premier plan n&apos;est pas disponible&#xa0;: le gestionnaire de fenêtres ne permet pas de garder une fenêtre au-dessus des autres.</translation>
    </message>
    <message>
        <source>Could not find module: audio.dll</source>
        <translation>Module introuvable&#xa0;: audio.dll</translation>
    </message>
    <message>
        <source>Audio output will not be available!</source>
        <translation>La sortie audio ne sera pas disponible&#xa0;!</translation>
    </message>
    <message>
        <source>Could not initialize audio engine</source>
        <translation>Impossible d&apos;initialiser le moteur audio</translation>
    </message>
    <message>
        <source>Select audio file</source>
        <translation>Choisir un fichier audio</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Fichiers pris en charge</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Confirmez le mot de passe&#xa0;:</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Mot de passe incorrect</translation>
    </message>
    <message>
        <source> sec</source>
        <extracomment>The unit after the idle time in seconds, with its leading space</extracomment>
        <translation> s</translation>
    </message>
    <message>
        <source>%1 min : %2 sec</source>
        <extracomment>Minutes and seconds, each with two digits</extracomment>
        <translation>%1&#xa0;min %2&#xa0;s</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n seconde</numerusform>
            <numerusform>%n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now.</source>
        <translation>Non démarré&#xa0;: le système n&apos;autorise pas la tâche «&#xa0;%1&#xa0;» pour le moment.</translation>
    </message>
    <message>
        <source>Not started: no file is chosen for the task &quot;%1&quot;.</source>
        <translation>Non démarré&#xa0;: aucun fichier n&apos;est choisi pour la tâche «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; does not exist.</source>
        <translation>Non démarré&#xa0;: le fichier «&#xa0;%1&#xa0;» n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; can neither be run nor opened.</source>
        <translation>Non démarré&#xa0;: le fichier «&#xa0;%1&#xa0;» ne peut être ni exécuté ni ouvert.</translation>
    </message>
    <message>
        <source>Shutdown: this machine cannot shut down</source>
        <translation>Éteindre&#xa0;: cet ordinateur ne peut pas s&apos;éteindre</translation>
    </message>
    <message>
        <source>Sleep: this machine cannot suspend</source>
        <translation>Mettre en veille&#xa0;: cet ordinateur ne peut pas se mettre en veille</translation>
    </message>
    <message>
        <source>Hibernate: this machine cannot hibernate</source>
        <translation>Mettre en veille prolongée&#xa0;: cet ordinateur ne peut pas se mettre en veille prolongée</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Stopped: the task &quot;%1&quot; is no longer available on this machine.</source>
        <translation>Arrêtée&#xa0;: la tâche «&#xa0;%1&#xa0;» n&apos;est plus disponible sur cet ordinateur.</translation>
    </message>
    <message>
        <source>this machine does not support it</source>
        <translation>non pris en charge par cet ordinateur</translation>
    </message>
    <message>
        <source>not permitted for this user</source>
        <translation>non autorisé pour cet utilisateur</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>pas de réponse à temps</translation>
    </message>
    <message>
        <source>The system refused the task: %1 (%2)</source>
        <extracomment>%1 is the task, %2 why the system refused it</extracomment>
        <translation>Le système a refusé la tâche «&#xa0;%1&#xa0;» (%2)</translation>
    </message>
    <message>
        <source>Not started: the chosen day and time have already passed.</source>
        <translation>Non démarré&#xa0;: le jour et l&apos;heure choisis sont déjà passés.</translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now (%2).</source>
        <extracomment>%1 is the task, %2 why the system does not allow it</extracomment>
        <translation>Non démarré&#xa0;: le système n&apos;autorise pas la tâche «&#xa0;%1&#xa0;» pour le moment (%2).</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A value in percent, %1 the number; the space before the sign as the language writes it</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Non démarré&#xa0;: le fichier «&#xa0;%1&#xa0;» n’est pas un son que Vesperon sait lire.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; was not found: the built-in alarm played instead.</source>
        <translation>Le fichier son «&#xa0;%1&#xa0;» est introuvable&#xa0;: la sonnerie intégrée a retenti à sa place.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; does not exist.</source>
        <translation>Le son n’a pas pu être joué&#xa0;: le fichier «&#xa0;%1&#xa0;» n’existe pas.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Le son n’a pas pu être joué&#xa0;: le fichier «&#xa0;%1&#xa0;» n’est pas un son que Vesperon sait lire.</translation>
    </message>
    <message>
        <source>The sound could not be played: no sound output could be opened.</source>
        <translation>Le son n’a pas pu être joué&#xa0;: aucune sortie audio n’a pu être ouverte.</translation>
    </message>
    <message>
        <source>The sound could not be played: the sound output did not answer in time.</source>
        <translation>Le son n’a pas pu être joué&#xa0;: la sortie audio n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; is not there now: it stays chosen, and the built-in alarm plays while it is missing.</source>
        <translation>Le fichier son «&#xa0;%1&#xa0;» est absent pour l’instant&#xa0;: il reste choisi, et la sonnerie intégrée retentit tant qu’il manque.</translation>
    </message>
    <message>
        <source>%1 h : %2 min : %3 sec</source>
        <extracomment>Hours, minutes and seconds, each with two digits, in the form of &quot;%1 min : %2 sec&quot;</extracomment>
        <translation>%1&#xa0;h %2&#xa0;min %3&#xa0;s</translation>
    </message>
    <message>
        <source>%1 d : %2 h : %3 min : %4 sec</source>
        <extracomment>Days, hours, minutes and seconds, each with at least two digits, in the form of &quot;%1 h : %2 min : %3 sec&quot;</extracomment>
        <translation>%1&#xa0;j %2&#xa0;h %3&#xa0;min %4&#xa0;s</translation>
    </message>
    <message>
        <source> d</source>
        <extracomment>The unit after the number of days, with its leading space</extracomment>
        <translation> j</translation>
    </message>
    <message>
        <source> h</source>
        <extracomment>The unit after the number of hours, with its leading space</extracomment>
        <translation> h</translation>
    </message>
    <message>
        <source> m</source>
        <extracomment>The unit after the number of minutes, with its leading space</extracomment>
        <translation> min</translation>
    </message>
    <message>
        <source> s</source>
        <extracomment>The unit after the number of seconds, with its leading space</extracomment>
        <translation> s</translation>
    </message>
    <message>
        <source>s</source>
        <extracomment>The unit of the Easy Counter: seconds</extracomment>
        <translation>s</translation>
    </message>
    <message>
        <source>D</source>
        <extracomment>One letter on the button that goes back to the built-in alarm sound (&quot;default&quot;)</extracomment>
        <translation>D</translation>
    </message>
    <message>
        <source>default</source>
        <extracomment>On the alarm button while the built-in alarm sound is chosen</extracomment>
        <translation>par défaut</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a clock time</comment>
        <translation>Heure&#xa0;:</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a length of time</comment>
        <translation>Temps&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;b&gt;Please make a donation&lt;/b&gt;, if you like this software and want to keep our service alive.</source>
        <translation>Si vous aimez ce logiciel et souhaitez que notre service continue, &lt;b&gt;faites un don&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>authorization was not granted</source>
        <translation>l&apos;autorisation n&apos;a pas été accordée</translation>
    </message>
    <message>
        <source>the system has no session for this user</source>
        <translation>aucune session n&apos;est ouverte pour cet utilisateur</translation>
    </message>
    <message>
        <source>blocked by %1</source>
        <extracomment>%1 is the name of another program, as it gives it</extracomment>
        <translation>bloquée par %1</translation>
    </message>
    <message>
        <source>blocked by %1: %2</source>
        <extracomment>%1 is the name of another program, %2 the reason it gives, both in its own words</extracomment>
        <translation>bloquée par %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>A task is scheduled. Quit Vesperon and cancel it?</source>
        <translation>Une tâche est programmée. Quitter Vesperon et l&apos;annuler&#xa0;?</translation>
    </message>
    <message>
        <source>The passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>The last run ended with the session, before its task was performed.</source>
        <translation>La dernière exécution s&apos;est terminée avec la session, avant que sa tâche ne soit effectuée.</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Rester au premier plan</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>Day of the event</source>
        <translation>Jour de l&apos;événement</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Secondes</translation>
    </message>
    <message>
        <source>Countdown value</source>
        <translation>Valeur du compte à rebours</translation>
    </message>
    <message>
        <source>Chosen countdown value</source>
        <translation>Valeur choisie du compte à rebours</translation>
    </message>
    <message>
        <source>Time unit</source>
        <translation>Unité de temps</translation>
    </message>
    <message>
        <source>Processor usage</source>
        <translation>Utilisation du processeur</translation>
    </message>
    <message>
        <source>Processor level</source>
        <translation>Seuil du processeur</translation>
    </message>
    <message>
        <source>Network usage</source>
        <translation>Utilisation du réseau</translation>
    </message>
    <message>
        <source>Network level</source>
        <translation>Seuil du réseau</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>Bande passante</translation>
    </message>
    <message>
        <source>Idle time before start task</source>
        <translation>Temps d&apos;inactivité avant le lancement de la tâche</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Wake-up time</source>
        <translation>Heure du réveil</translation>
    </message>
    <message>
        <source>Choose the audio file</source>
        <translation>Choisir le fichier audio</translation>
    </message>
    <message>
        <source>Default alarm sound</source>
        <translation>Son d&apos;alarme par défaut</translation>
    </message>
    <message>
        <source>File to execute</source>
        <translation>Fichier à exécuter</translation>
    </message>
    <message>
        <source>Choose the file to execute</source>
        <translation>Choisir le fichier à exécuter</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Not started: no program with the process number %1 is running.</source>
        <translation>Non démarré&#xa0;: aucun programme ne tourne avec le numéro de processus %1.</translation>
    </message>
    <message>
        <source>Not started: no program is chosen to wait for.</source>
        <translation>Non démarré&#xa0;: aucun programme à attendre n’est choisi.</translation>
    </message>
    <message>
        <source>Not started: no program of yours named &quot;%1&quot; is running.</source>
        <translation>Non démarré&#xa0;: aucun de vos programmes nommé «&#xa0;%1&#xa0;» ne tourne.</translation>
    </message>
    <message>
        <source>Waiting for %1 to end..</source>
        <extracomment>%1 names the program, as &quot;firefox&quot; (process 1234)</extracomment>
        <translation>En attente de la fin de %1..</translation>
    </message>
    <message>
        <source>When a program ends: this system cannot tell Vesperon when a program ends.</source>
        <translation>Quand un programme se termine&#xa0;: ce système ne peut pas signaler à Vesperon la fin d’un programme.</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>processus %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (process %2)</source>
        <extracomment>%1 is the program&apos;s name, %2 its process number</extracomment>
        <translation>«&#xa0;%1&#xa0;» (processus %2)</translation>
    </message>
    <message>
        <source>When a program ends</source>
        <translation>Quand un programme se termine</translation>
    </message>
    <message>
        <source>Start, save or delete saved choices</source>
        <translation>Démarrer, enregistrer ou supprimer des choix enregistrés</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Pr&amp;esets</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>Préréglage&amp;s</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>No presets saved</source>
        <translation>Aucun préréglage enregistré</translation>
    </message>
    <message>
        <source>&amp;Save current choices as preset…</source>
        <translation>&amp;Enregistrer les choix actuels comme préréglage…</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>&amp;Supprimer un préréglage</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>Not started: there is no preset &quot;%1&quot;.</source>
        <translation>Non démarré&#xa0;: il n’y a pas de préréglage «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Not started: the preset &quot;%1&quot; cannot be used (%2).</source>
        <extracomment>%1 is the preset&apos;s name, %2 why it makes no run now (in English, as the bus says it)</extracomment>
        <translation>Non démarré&#xa0;: le préréglage «&#xa0;%1&#xa0;» ne peut pas être utilisé (%2).</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
    <message>
        <source>Name of the preset (for the tray, the menu and --preset):</source>
        <translation>Nom du préréglage (pour la zone de notification, le menu et --preset)&#xa0;:</translation>
    </message>
    <message>
        <source>The name cannot be used.</source>
        <translation>Ce nom ne peut pas être utilisé.</translation>
    </message>
    <message>
        <source>There are %1 presets already; delete one first.</source>
        <translation>Il y a déjà %1 préréglages ; supprimez-en d’abord un.</translation>
    </message>
    <message>
        <source>When the user is away: neither the session nor the display tells Vesperon how long nobody has used the computer.</source>
        <translation>Quand l’utilisateur est absent&#xa0;: ni la session ni l’affichage n’indiquent à Vesperon depuis combien de temps personne n’a utilisé l’ordinateur.</translation>
    </message>
    <message>
        <source>When the user is away</source>
        <translation>Quand l’utilisateur est absent</translation>
    </message>
    <message>
        <source>P&amp;resets</source>
        <translation>Préré&amp;glages</translation>
    </message>
    <message>
        <source>The day picked for Time of day, %1 %2, went by without a run: the day follows the time again.</source>
        <translation>Le jour choisi pour « Heure fixe », %1 %2, est passé sans exécution : le jour suit de nouveau l’heure.</translation>
    </message>
    <message>
        <source>The day picked for Time of day was for that run only: the day follows the time again.</source>
        <translation>Le jour choisi pour « Heure fixe » ne valait que pour cette exécution : le jour suit de nouveau l’heure.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <extracomment>The reason the desktop shows for not sleeping when idle: %1 is the task, %2 its time</extracomment>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>Overdue: the machine was asleep when the task was due.</source>
        <translation>En retard : la machine était en veille à l’heure de la tâche.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Minutes left, to the minute</extracomment>
        <translation>%1&#xa0;min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Hours and minutes left, in the form of &quot;%1 min&quot;</extracomment>
        <translation>%1&#xa0;h %2&#xa0;min</translation>
    </message>
    <message>
        <source>%1 d %2 h %3 min</source>
        <extracomment>Days, hours and minutes left, in the form of &quot;%1 h %2 min&quot;</extracomment>
        <translation>%1&#xa0;j %2&#xa0;h %3&#xa0;min</translation>
    </message>
    <message>
        <source>%1 at %2 — in %3</source>
        <extracomment>The tray&apos;s tool tip of a run: %1 is the task, %2 its time, %3 the time left</extracomment>
        <translation>%1 à %2 — dans %3</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>No program is chosen.</source>
        <translation>Aucun programme n’est choisi.</translation>
    </message>
    <message>
        <source>This event cannot be kept.</source>
        <translation>Cet événement ne peut pas être enregistré.</translation>
    </message>
    <message>
        <source>A preset plays a sound file of its own: choose one first.</source>
        <translation>Un préréglage joue son propre fichier son&#xa0;: choisissez-en d’abord un.</translation>
    </message>
</context>
<context>
    <name>ProgramPicker</name>
    <message>
        <source>Choose a program</source>
        <translation>Choisir un programme</translation>
    </message>
    <message>
        <source>Perform the task when this program ends:</source>
        <translation>Exécuter la tâche quand ce programme se termine&#xa0;:</translation>
    </message>
    <message>
        <source>Search by name or command line</source>
        <translation>Rechercher par nom ou ligne de commande</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Processus</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Propriétaire</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Ligne de commande</translation>
    </message>
    <message>
        <source>Running programs</source>
        <translation>Programmes en cours</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
</context>
<context>
    <name>ProgramRow</name>
    <message>
        <source>C&amp;hoose program…</source>
        <translation>C&amp;hoisir un programme…</translation>
    </message>
    <message>
        <source>No program chosen</source>
        <translation>Aucun programme choisi</translation>
    </message>
</context>
<context>
    <name>RunEngine</name>
    <message>
        <source>The run of the task &quot;%1&quot; was replaced.</source>
        <translation>L’exécution de la tâche « %1 » a été remplacée.</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; of the last run is under way, and Vesperon waits for its answer. Use --cancel to stop waiting.</source>
        <translation>Non démarré : la tâche « %1 » de l’exécution précédente est en cours, et Vesperon attend sa réponse. Utilisez --cancel pour cesser d’attendre.</translation>
    </message>
    <message>
        <source>A run is on: %1, paused with %2 left. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 the time left</extracomment>
        <translation>Une exécution est en cours : %1, en pause, %2 restant. Utilisez d’abord --cancel, ou --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 once the machine is idle. Use --cancel first, or --replace.</source>
        <translation>Une exécution est en cours : %1 dès que la machine est inactive. Utilisez d’abord --cancel, ou --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 at %2. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 when it is due</extracomment>
        <translation>Une exécution est en cours : %1 à %2. Utilisez d’abord --cancel, ou --replace.</translation>
    </message>
    <message>
        <source>Not stopped: Vesperon is locked. Unlock its window first.</source>
        <translation>Non arrêté : Vesperon est verrouillé. Déverrouillez d’abord sa fenêtre.</translation>
    </message>
    <message>
        <source>Not paused: Vesperon is locked. Unlock its window first.</source>
        <translation>Pas mis en pause : Vesperon est verrouillé. Déverrouillez d’abord sa fenêtre.</translation>
    </message>
    <message>
        <source>Not replaced: Vesperon is locked. Unlock its window first.</source>
        <translation>Non remplacé : Vesperon est verrouillé. Déverrouillez d’abord sa fenêtre.</translation>
    </message>
    <message>
        <source>Nothing to stop: no run is on.</source>
        <translation>Rien à arrêter : aucune exécution n’est en cours.</translation>
    </message>
    <message>
        <source>Nothing to resume: no run is paused.</source>
        <translation>Rien à reprendre : aucune exécution n’est en pause.</translation>
    </message>
    <message>
        <source>Nothing to pause: the run is paused already.</source>
        <translation>Rien à mettre en pause : l’exécution est déjà en pause.</translation>
    </message>
    <message>
        <source>Nothing to pause: no run is counting down.</source>
        <translation>Rien à mettre en pause : aucun compte à rebours n’est en cours.</translation>
    </message>
    <message>
        <source>Not paused: a run to a clock time cannot be paused; %1 is due at %2.</source>
        <extracomment>%1 is the task, %2 its clock time</extracomment>
        <translation>Pas mis en pause : une exécution à une heure donnée ne peut pas être mise en pause ; %1 est prévu à %2.</translation>
    </message>
    <message>
        <source>Not started: the run&apos;s event, task or length cannot be used.</source>
        <translation>Non démarré : l’événement, la tâche ou la durée de l’exécution ne peuvent pas être utilisés.</translation>
    </message>
    <message>
        <source>The system is asked for the task &quot;%1&quot;…</source>
        <translation>La tâche « %1 » est demandée au système…</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>son dossier ne peut pas être créé</translation>
    </message>
    <message>
        <source>its folder cannot be written</source>
        <translation>son dossier n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>le système de fichiers est en lecture seule</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2.</source>
        <extracomment>%1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>Les paramètres n’ont pas pu être enregistrés dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>When Vesperon last ended, its settings could not be saved to %1: %2. The changes made then are lost.</source>
        <extracomment>On the status line at the next start; %1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>À la dernière fermeture de Vesperon, ses paramètres n’ont pas pu être enregistrés dans %1&#xa0;: %2. Les modifications faites alors sont perdues.</translation>
    </message>
</context>
<context>
    <name>StartDialog</name>
    <message>
        <source>Thank you for downloading Vesperon. If you like it, please support us by making a small donation, so we can keep up the service for you and extend our software: </source>
        <translation>Merci d&apos;avoir téléchargé Vesperon. Si vous l&apos;appréciez, soutenez-nous par un petit don, afin que nous puissions maintenir ce service et faire évoluer notre logiciel&#xa0;: </translation>
    </message>
    <message>
        <source>We are looking for some reliable translators, who can help to make Vesperon more popular in other countries. </source>
        <translation>Nous recherchons des traducteurs fiables pour nous aider à faire connaître Vesperon dans d&apos;autres pays. </translation>
    </message>
    <message>
        <source>please contact us at: </source>
        <translation>Contactez-nous&#xa0;: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software and thank you for your trust!</source>
        <translation>Nous espérons que le logiciel vous plaira et vous remercions de votre confiance&#xa0;!</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Cette installation est mise à jour par les mises à jour logicielles du système.</translation>
    </message>
</context>
<context>
    <name>TrayCommands</name>
    <message>
        <source>&amp;Start: %1</source>
        <extracomment>In the tray icon&apos;s menu; %1 is the task the window&apos;s form shows</extracomment>
        <translation>&amp;Démarrer «&#xa0;%1&#xa0;»</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>Repr&amp;endre</translation>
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
        <translation>&amp;Arrêter</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
</context>
<context>
    <name>UpdateBoxes</name>
    <message>
        <source>Could not connect to server!</source>
        <translation>Impossible de se connecter au serveur&#xa0;!</translation>
    </message>
    <message>
        <source>Please check your internet/firewall settings or look for yourself at: %1 for an update.</source>
        <translation>Vérifiez vos paramètres Internet et de pare-feu, ou cherchez vous-même une mise à jour sur %1.</translation>
    </message>
    <message>
        <source>Software-Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>Good News!</source>
        <translation>Bonne nouvelle&#xa0;!</translation>
    </message>
    <message>
        <source>New version available:</source>
        <translation>Nouvelle version disponible&#xa0;:</translation>
    </message>
    <message>
        <source>Changes since last version: </source>
        <translation>Modifications depuis la dernière version&#xa0;: </translation>
    </message>
    <message>
        <source>Do you want to download the newest version from the official website?</source>
        <translation>Voulez-vous télécharger la dernière version depuis le site officiel&#xa0;?</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Oui&#xa0;!</translation>
    </message>
    <message>
        <source>Maybe later..</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Update-Check</source>
        <translation>Vérification des mises à jour</translation>
    </message>
    <message>
        <source>There is no new version available yet.</source>
        <translation>Aucune nouvelle version n&apos;est encore disponible.</translation>
    </message>
    <message>
        <source>Please try again later or enable automatic update check.</source>
        <translation>Veuillez réessayer plus tard ou activer la vérification automatique des mises à jour.</translation>
    </message>
</context>
</TS>
