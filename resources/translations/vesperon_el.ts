<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>AwayRow</name>
    <message>
        <source>&amp;No input for:</source>
        <translation>Χωρίς &amp;είσοδο για:</translation>
    </message>
    <message>
        <source> min</source>
        <extracomment>The unit after the idle time in minutes, with its leading space</extracomment>
        <translation> λεπ.</translation>
    </message>
    <message>
        <source>Idle time in minutes</source>
        <translation>Χρόνος αδράνειας σε λεπτά</translation>
    </message>
</context>
<context>
    <name>DialogInfo</name>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>The window&apos;s title; the main window&apos;s toolbar button that opens it says the same</extracomment>
        <translation>Σχετικά</translation>
    </message>
</context>
<context>
    <name>DialogOptions</name>
    <message>
        <source>Options</source>
        <translation>Επιλογές</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Γλώσσα</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Αγγλικά</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Γαλλικά</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Ελληνικά</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>Γε&amp;ρμανικά</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Ενημερώσεις</translation>
    </message>
    <message>
        <source>Check for updates 
when Vesperon starts</source>
        <translation>Έλεγχος για ενημερώσεις
κατά την εκκίνηση</translation>
    </message>
    <message>
        <source>Check now</source>
        <translation>Έλεγχος τώρα</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ήχος</translation>
    </message>
    <message>
        <source>infinite loop:</source>
        <translation>Συνεχής επανάληψη:</translation>
    </message>
    <message>
        <source>Play Warning signal:</source>
        <translation>Ήχος προειδοποίησης:</translation>
    </message>
    <message>
        <source>Master Volume control:</source>
        <translation>Κύρια ένταση:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Γενικά</translation>
    </message>
    <message>
        <source>enables european clock mode</source>
        <translation>Εμφάνιση της ώρας σε 24ωρη μορφή</translation>
    </message>
    <message>
        <source>24h Clock Mode</source>
        <translation>24ωρη μορφή ώρας</translation>
    </message>
    <message>
        <source>Force tasks</source>
        <translation>Αναγκαστική εκτέλεση εργασιών</translation>
    </message>
    <message>
        <source>Show splash screen</source>
        <translation>Εμφάνιση οθόνης εκκίνησης</translation>
    </message>
    <message>
        <source>Disable minimize to tray icon</source>
        <translation>Χωρίς ελαχιστοποίηση στην περιοχή ειδοποιήσεων</translation>
    </message>
    <message>
        <source>Disable countdown notice in balloon tip</source>
        <translation>Χωρίς ειδοποίηση αντίστροφης μέτρησης σε αναδυόμενο μήνυμα</translation>
    </message>
    <message>
        <source>Disable countdown notice in window</source>
        <translation>Χωρίς ειδοποίηση αντίστροφης μέτρησης σε παράθυρο</translation>
    </message>
    <message>
        <source>Make screenshot before executing task</source>
        <translation>Λήψη στιγμιότυπου οθόνης πριν από την εργασία</translation>
    </message>
    <message>
        <source>Disable shutdown-event-tracker in registry (Win NT/Server OS)</source>
        <translation>Απενεργοποίηση ιχνηλάτη συμβάντων τερματισμού (μητρώο, Win NT/Server)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Perform the task even when other programs ask the system to wait; their unsaved work may be lost</source>
        <translation>Εκτέλεση της εργασίας ακόμη κι αν άλλα προγράμματα ζητούν από το σύστημα να περιμένει· τα μη αποθηκευμένα δεδομένα τους μπορεί να χαθούν</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Αυτή η εγκατάσταση ενημερώνεται μέσω των ενημερώσεων λογισμικού του συστήματος.</translation>
    </message>
    <message>
        <source>Only an administrator can change this setting of the system.</source>
        <translation>Μόνο ένας διαχειριστής μπορεί να αλλάξει αυτή τη ρύθμιση του συστήματος.</translation>
    </message>
    <message>
        <source>Infinite loop</source>
        <translation>Συνεχής επανάληψη</translation>
    </message>
    <message>
        <source>Play warning signal</source>
        <translation>Αναπαραγωγή προειδοποιητικού σήματος</translation>
    </message>
    <message>
        <source>Master volume</source>
        <translation>Κύρια ένταση</translation>
    </message>
    <message>
        <source>Starts Vesperon in the tray when you log in, and with it the stored task and event</source>
        <translation>Εκκινεί το Vesperon στην περιοχή ειδοποιήσεων κατά τη σύνδεση, και μαζί του την αποθηκευμένη εργασία και το αποθηκευμένο συμβάν</translation>
    </message>
    <message>
        <source>Start with the session</source>
        <translation>Εκκίνηση με τη συνεδρία</translation>
    </message>
    <message>
        <source>Vesperon could not write the entry that starts it with the session.</source>
        <translation>Το Vesperon δεν μπόρεσε να γράψει την καταχώριση που το εκκινεί με τη συνεδρία.</translation>
    </message>
    <message>
        <source>Vesperon could not remove the entry that starts it with the session.</source>
        <translation>Το Vesperon δεν μπόρεσε να αφαιρέσει την καταχώριση που το εκκινεί με τη συνεδρία.</translation>
    </message>
</context>
<context>
    <name>DialogStart</name>
    <message>
        <source>Language</source>
        <translation>Γλώσσα</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Αγγλικά</translation>
    </message>
    <message>
        <source>&amp;French</source>
        <translation>&amp;Γαλλικά</translation>
    </message>
    <message>
        <source>&amp;Greek</source>
        <translation>&amp;Ελληνικά</translation>
    </message>
    <message>
        <source>Ge&amp;rman</source>
        <translation>Γε&amp;ρμανικά</translation>
    </message>
    <message>
        <source>Automatically check for updates when Vesperon starts</source>
        <translation>Αυτόματος έλεγχος για ενημερώσεις κατά την εκκίνηση του Vesperon</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Συνέχεια</translation>
    </message>
</context>
<context>
    <name>DialogWarning</name>
    <message>
        <source>Countdown Notice</source>
        <translation>Αντίστροφη μέτρηση</translation>
    </message>
    <message>
        <source>Vesperon will perform task in:</source>
        <translation>Το Vesperon θα εκτελέσει την εργασία σε:</translation>
    </message>
    <message>
        <source>%1 in</source>
        <extracomment>The task&apos;s name, then the seconds left in red: &quot;Shutdown in&quot; &quot;58 seconds&quot;</extracomment>
        <translation>%1 σε</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Διακοπή</translation>
    </message>
</context>
<context>
    <name>InfoDialog</name>
    <message>
        <source>Supported Operating Systems:</source>
        <translation>Υποστηριζόμενα λειτουργικά συστήματα:</translation>
    </message>
    <message>
        <source>Linux desktops with systemd-logind</source>
        <translation>Περιβάλλοντα εργασίας Linux με systemd-logind</translation>
    </message>
    <message>
        <source>Have you found a bug or any improvement suggestions? Please contact us at: </source>
        <translation>Βρήκατε κάποιο σφάλμα ή έχετε προτάσεις βελτίωσης; Επικοινωνήστε μαζί μας: </translation>
    </message>
    <message>
        <source>In case you did not download Vesperon from our website, verify the checksum of your version for your own security at: </source>
        <translation>Αν δεν κατεβάσατε το Vesperon από τον ιστότοπό μας, ελέγξτε για τη δική σας ασφάλεια το άθροισμα ελέγχου της έκδοσής σας στη διεύθυνση: </translation>
    </message>
    <message>
        <source>You would like to support the development of this and further projects by a small donation? Please go to: </source>
        <translation>Θέλετε να στηρίξετε την ανάπτυξη αυτού και άλλων έργων με μια μικρή δωρεά; Επισκεφθείτε τη διεύθυνση: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software we have created and thank you for your trust!</source>
        <translation>Ελπίζουμε να απολαύσετε το λογισμικό μας και σας ευχαριστούμε για την εμπιστοσύνη σας!</translation>
    </message>
    <message>
        <source>Important information:</source>
        <translation>Σημαντικές πληροφορίες:</translation>
    </message>
    <message>
        <source>Vesperon asks the system for its power options at every start. If one or more tasks are missing, make sure your system supports them before sending a bug report. Hibernation needs a swap area large enough for the memory in use and a resume device configured for the kernel.</source>
        <translation>Το Vesperon ρωτά το σύστημα για τις επιλογές παροχής ενέργειας σε κάθε εκκίνηση. Αν λείπουν μία ή περισσότερες εργασίες, βεβαιωθείτε ότι το σύστημά σας τις υποστηρίζει πριν αναφέρετε κάποιο σφάλμα. Η αδρανοποίηση χρειάζεται χώρο εναλλαγής (swap) αρκετά μεγάλο για τη μνήμη που χρησιμοποιείται και μια συσκευή συνέχισης (resume) ρυθμισμένη για τον πυρήνα.</translation>
    </message>
    <message>
        <source>To wake the computer from sleep, Vesperon needs the right to set the alarm of the real-time clock (%1).</source>
        <translation>Για να ξυπνά τον υπολογιστή από την αναστολή, το Vesperon χρειάζεται το δικαίωμα να ρυθμίζει την ώρα αφύπνισης στο ρολόι πραγματικού χρόνου (%1).</translation>
    </message>
    <message>
        <source>Vesperon is free software under the GNU General Public License, version 3 or any later version.</source>
        <translation>Το Vesperon είναι ελεύθερο λογισμικό υπό την GNU General Public License, έκδοση 3 ή οποιαδήποτε νεότερη έκδοση.</translation>
    </message>
    <message>
        <source>Windows 10, version 1809 or later</source>
        <translation>Windows 10, έκδοση 1809 ή νεότερη</translation>
    </message>
    <message>
        <source>Vesperon scans the power options of your computer every start. If one or more operations are not available, make sure your system supports them, before sending a bug report. Sometimes hibernation has to be activated manually: open a command prompt as administrator (&quot;Run as administrator&quot;) and type:</source>
        <translation>Το Vesperon ελέγχει τις επιλογές ενέργειας του υπολογιστή σας σε κάθε εκκίνηση. Αν μία ή περισσότερες λειτουργίες δεν είναι διαθέσιμες, βεβαιωθείτε ότι το σύστημά σας τις υποστηρίζει, πριν στείλετε αναφορά σφάλματος. Μερικές φορές η αδρανοποίηση πρέπει να ενεργοποιηθεί χειροκίνητα: ανοίξτε μια γραμμή εντολών ως διαχειριστής (&quot;Εκτέλεση ως διαχειριστής&quot;) και πληκτρολογήστε:</translation>
    </message>
    <message>
        <source>For the wake-up, turn on &quot;Allow wake timers&quot; in the advanced power options of Windows 10 and 11 (under &quot;Sleep&quot;).</source>
        <translation>Για την αφύπνιση, ενεργοποιήστε το &quot;Να επιτρέπονται τα χρονόμετρα αφύπνισης&quot; στις σύνθετες επιλογές ενέργειας των Windows 10 και 11 (στην ενότητα &quot;Αναστολή λειτουργίας&quot;).</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Stay on Top</source>
        <translation>Πάντα σε πρώτο πλάνο</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Ελαχιστοποίηση</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Επιλογές</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Κλείδωμα</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Σχετικά</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Συμβάντα</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Τύπος:</translation>
    </message>
    <message>
        <source>days</source>
        <translation>ημέρες</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>ώρες</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>λεπτά</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>δευτερόλεπτα</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Τιμή:</translation>
    </message>
    <message>
        <source>set countdown value for time unit</source>
        <translation>Ορισμός της τιμής αντίστροφης μέτρησης στη μονάδα χρόνου</translation>
    </message>
    <message>
        <source>choose seconds, minutes, hours or days</source>
        <translation>Επιλογή δευτερολέπτων, λεπτών, ωρών ή ημερών</translation>
    </message>
    <message>
        <source>m</source>
        <extracomment>The unit of the Easy Counter: minutes</extracomment>
        <translation>λεπ.</translation>
    </message>
    <message>
        <source>h</source>
        <extracomment>The unit of the Easy Counter: hours</extracomment>
        <translation>ώρ.</translation>
    </message>
    <message>
        <source>d</source>
        <extracomment>The unit of the Easy Counter: days</extracomment>
        <translation>ημ.</translation>
    </message>
    <message>
        <source>&amp;Processor</source>
        <translation>&amp;Επεξεργαστής</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Χρήση:</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Όριο:</translation>
    </message>
    <message>
        <source>task will start, if usage remains behind slider area within idle time</source>
        <translation>Η εργασία ξεκινά, αν η χρήση μείνει κάτω από το όριο για όλο τον χρόνο αδράνειας</translation>
    </message>
    <message>
        <source>&amp;Network</source>
        <translation>&amp;Δίκτυο</translation>
    </message>
    <message>
        <source>Bandwidth:</source>
        <translation>Εύρος ζώνης:</translation>
    </message>
    <message>
        <source> Mbit/s</source>
        <translation> Mbit/s</translation>
    </message>
    <message>
        <source>automatic increase to the highest found bandwidth</source>
        <translation>Αυτόματη αύξηση στο μεγαλύτερο εύρος ζώνης που μετρήθηκε</translation>
    </message>
    <message>
        <source>Auto Scale</source>
        <translation>Αυτόματη κλίμακα</translation>
    </message>
    <message>
        <source>Idle time before start task:</source>
        <translation>Αδράνεια πριν από την εργασία:</translation>
    </message>
    <message>
        <source>usage must stay below the activity level within the determinated time</source>
        <translation>Η χρήση πρέπει να μείνει κάτω από το όριο για τον καθορισμένο χρόνο</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Εργασίες</translation>
    </message>
    <message>
        <source>Wake Up</source>
        <translation>Αφύπνιση</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ήχος</translation>
    </message>
    <message>
        <source>Audio:</source>
        <translation>Ήχος:</translation>
    </message>
    <message>
        <source>set default alarm sound</source>
        <translation>Χρήση του προεπιλεγμένου ήχου αφύπνισης</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Αρχείο:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Πρόοδος:</translation>
    </message>
    <message>
        <source>The system refused to end the session.</source>
        <translation>Το σύστημα αρνήθηκε να τερματίσει την περίοδο λειτουργίας.</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Επανεκκίνηση</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Τερματισμός</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Αναστολή</translation>
    </message>
    <message>
        <source>Hibernate</source>
        <translation>Αδρανοποίηση</translation>
    </message>
    <message>
        <source>Lock Computer</source>
        <translation>Κλείδωμα υπολογιστή</translation>
    </message>
    <message>
        <source>Log Off</source>
        <translation>Αποσύνδεση</translation>
    </message>
    <message>
        <source>Execute File</source>
        <translation>Εκτέλεση αρχείου</translation>
    </message>
    <message>
        <source>Play Audio File</source>
        <translation>Αναπαραγωγή αρχείου ήχου</translation>
    </message>
    <message>
        <source>Easy Counter</source>
        <translation>Απλή αντίστροφη μέτρηση</translation>
    </message>
    <message>
        <source>Full Counter</source>
        <translation>Πλήρης αντίστροφη μέτρηση</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Συγκεκριμένη ώρα</translation>
    </message>
    <message>
        <source>Usage CPU &amp; Network</source>
        <translation>Χρήση CPU και δικτύου</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Επαναφορά</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>&amp;Quit</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>Έ&amp;ξοδος</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Welcome !</source>
        <translation>Καλώς ήρθατε!</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; is not available on this machine.</source>
        <translation>Δεν ξεκίνησε: η εργασία «%1» δεν είναι διαθέσιμη σε αυτόν τον υπολογιστή.</translation>
    </message>
    <message>
        <source>Task has been stopped..</source>
        <translation>Η εργασία διακόπηκε.</translation>
    </message>
    <message>
        <source>The wake-up timer cannot be set on this machine: it will not wake up by itself.</source>
        <translation>Το χρονόμετρο αφύπνισης δεν μπορεί να ρυθμιστεί σε αυτόν τον υπολογιστή: ο υπολογιστής δεν θα ξυπνήσει από μόνος του.</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Προειδοποίηση</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Σημείωση</translation>
    </message>
    <message>
        <source>Vesperon has been locked. To get full access to the program, press the &lt;b&gt;Unlock&lt;/b&gt;-Button in the toolbar and enter the correct password.</source>
        <translation>Το Vesperon έχει κλειδωθεί. Για πλήρη πρόσβαση στο πρόγραμμα, πατήστε &lt;b&gt;Ξεκλείδωμα&lt;/b&gt; στη γραμμή εργαλείων και πληκτρολογήστε τον σωστό κωδικό πρόσβασης.</translation>
    </message>
    <message>
        <source>First start notice!</source>
        <translation>Πρώτη εκκίνηση</translation>
    </message>
    <message>
        <source>Vesperon has been minimized to a trayicon right here, you can change this behaviour in the option dialog.</source>
        <translation>Το Vesperon ελαχιστοποιήθηκε εδώ, στην περιοχή ειδοποιήσεων. Μπορείτε να αλλάξετε αυτή τη συμπεριφορά στις επιλογές.</translation>
    </message>
    <message>
        <source>Opacity: </source>
        <translation>Αδιαφάνεια: </translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Ξεκλείδωμα</translation>
    </message>
    <message>
        <source>click here to choose your own audio signal</source>
        <translation>Κάντε κλικ εδώ για να επιλέξετε δικό σας ήχο</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Άκυρο</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Πληκτρολογήστε τον κωδικό πρόσβασης:</translation>
    </message>
    <message>
        <source>Unlocking..</source>
        <translation>Ξεκλείδωμα</translation>
    </message>
    <message>
        <source>Locking..</source>
        <translation>Κλείδωμα</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Επιλογή αρχείου</translation>
    </message>
    <message>
        <source>This message won&apos;t show up again.</source>
        <translation>Αυτό το μήνυμα δεν θα εμφανιστεί ξανά.</translation>
    </message>
    <message>
        <source>You still can find a link to our website in the info dialog.</source>
        <translation>Σύνδεσμο προς τον ιστότοπό μας θα βρίσκετε πάντα στο παράθυρο «Σχετικά».</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Ευχαριστούμε!</translation>
    </message>
    <message>
        <source>The system refused the task: %1</source>
        <translation>Το σύστημα αρνήθηκε την εργασία: %1</translation>
    </message>
    <message>
        <source>Task performed..</source>
        <translation>Η εργασία εκτελέστηκε.</translation>
    </message>
    <message>
        <source>Usage higher than threshold..</source>
        <translation>Χρήση πάνω από το όριο.</translation>
    </message>
    <message>
        <source>Vesperon will perform task in less than:</source>
        <translation>Το Vesperon θα εκτελέσει την εργασία σε λιγότερο από</translation>
    </message>
    <message>
        <source>Remaining:</source>
        <translation>Απομένουν:</translation>
    </message>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>Η λειτουργία «Πάντα σε πρώτο πλάνο» δεν είναι διαθέσιμη: στο Wayland ένα πρόγραμμα δεν μπορεί να κρατήσει το παράθυρό του πάνω από τα άλλα.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>Η λειτουργία «Πάντα σε πρώτο πλάνο» δεν είναι διαθέσιμη: ο διαχειριστής παραθύρων δεν προσφέρει τρόπο να κρατηθεί ένα παράθυρο πάνω από τα άλλα.</translation>
    </message>
    <message>
        <source>Could not find module: audio.dll</source>
        <translation>Δεν βρέθηκε η μονάδα: audio.dll</translation>
    </message>
    <message>
        <source>Audio output will not be available!</source>
        <translation>Η έξοδος ήχου δεν θα είναι διαθέσιμη!</translation>
    </message>
    <message>
        <source>Could not initialize audio engine</source>
        <translation>Δεν ήταν δυνατή η εκκίνηση της μηχανής ήχου</translation>
    </message>
    <message>
        <source>Select audio file</source>
        <translation>Επιλογή αρχείου ήχου</translation>
    </message>
    <message>
        <source>Supported files</source>
        <translation>Υποστηριζόμενα αρχεία</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Όλα τα αρχεία</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Επανάληψη κωδικού πρόσβασης:</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Λανθασμένος κωδικός πρόσβασης</translation>
    </message>
    <message>
        <source> sec</source>
        <extracomment>The unit after the idle time in seconds, with its leading space</extracomment>
        <translation> δευτ.</translation>
    </message>
    <message>
        <source>%1 min : %2 sec</source>
        <extracomment>Minutes and seconds, each with two digits</extracomment>
        <translation>%1 λεπ. %2 δευτ.</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n δευτερόλεπτο</numerusform>
            <numerusform>%n δευτερόλεπτα</numerusform>
        </translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now.</source>
        <translation>Δεν ξεκίνησε: το σύστημα δεν επιτρέπει τώρα την εργασία «%1».</translation>
    </message>
    <message>
        <source>Not started: no file is chosen for the task &quot;%1&quot;.</source>
        <translation>Δεν ξεκίνησε: δεν έχει επιλεγεί αρχείο για την εργασία «%1».</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; does not exist.</source>
        <translation>Δεν ξεκίνησε: το αρχείο «%1» δεν υπάρχει.</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; can neither be run nor opened.</source>
        <translation>Δεν ξεκίνησε: το αρχείο «%1» δεν μπορεί ούτε να εκτελεστεί ούτε να ανοιχτεί.</translation>
    </message>
    <message>
        <source>Shutdown: this machine cannot shut down</source>
        <translation>Τερματισμός: αυτός ο υπολογιστής δεν μπορεί να τερματιστεί</translation>
    </message>
    <message>
        <source>Sleep: this machine cannot suspend</source>
        <translation>Αναστολή: αυτός ο υπολογιστής δεν μπορεί να τεθεί σε αναστολή</translation>
    </message>
    <message>
        <source>Hibernate: this machine cannot hibernate</source>
        <translation>Αδρανοποίηση: αυτός ο υπολογιστής δεν μπορεί να τεθεί σε αδρανοποίηση</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Έξοδος</translation>
    </message>
    <message>
        <source>Keep running</source>
        <translation>Συνέχιση εκτέλεσης</translation>
    </message>
    <message>
        <source>Stopped: the task &quot;%1&quot; is no longer available on this machine.</source>
        <translation>Διακόπηκε: η εργασία «%1» δεν είναι πλέον διαθέσιμη σε αυτόν τον υπολογιστή.</translation>
    </message>
    <message>
        <source>this machine does not support it</source>
        <translation>αυτός ο υπολογιστής δεν το υποστηρίζει</translation>
    </message>
    <message>
        <source>not permitted for this user</source>
        <translation>δεν επιτρέπεται σε αυτόν τον χρήστη</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>δεν ήρθε απάντηση εγκαίρως</translation>
    </message>
    <message>
        <source>The system refused the task: %1 (%2)</source>
        <extracomment>%1 is the task, %2 why the system refused it</extracomment>
        <translation>Το σύστημα αρνήθηκε την εργασία: %1 (%2)</translation>
    </message>
    <message>
        <source>Not started: the chosen day and time have already passed.</source>
        <translation>Δεν ξεκίνησε: η ημέρα και η ώρα που επιλέξατε έχουν ήδη περάσει.</translation>
    </message>
    <message>
        <source>Not started: the system does not allow the task &quot;%1&quot; now (%2).</source>
        <extracomment>%1 is the task, %2 why the system does not allow it</extracomment>
        <translation>Δεν ξεκίνησε: το σύστημα δεν επιτρέπει τώρα την εργασία «%1» (%2).</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A value in percent, %1 the number; the space before the sign as the language writes it</extracomment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Not started: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Δεν ξεκίνησε: το αρχείο «%1» δεν είναι ήχος που μπορεί να αναπαράγει το Vesperon.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; was not found: the built-in alarm played instead.</source>
        <translation>Το αρχείο ήχου «%1» δεν βρέθηκε: ακούστηκε στη θέση του ο ενσωματωμένος ήχος αφύπνισης.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; does not exist.</source>
        <translation>Ο ήχος δεν αναπαράχθηκε: το αρχείο «%1» δεν υπάρχει.</translation>
    </message>
    <message>
        <source>The sound could not be played: the file &quot;%1&quot; is not a sound Vesperon can play.</source>
        <translation>Ο ήχος δεν αναπαράχθηκε: το αρχείο «%1» δεν είναι ήχος που μπορεί να αναπαράγει το Vesperon.</translation>
    </message>
    <message>
        <source>The sound could not be played: no sound output could be opened.</source>
        <translation>Ο ήχος δεν αναπαράχθηκε: δεν άνοιξε καμία έξοδος ήχου.</translation>
    </message>
    <message>
        <source>The sound could not be played: the sound output did not answer in time.</source>
        <translation>Ο ήχος δεν αναπαράχθηκε: η έξοδος ήχου δεν απάντησε εγκαίρως.</translation>
    </message>
    <message>
        <source>The sound file &quot;%1&quot; is not there now: it stays chosen, and the built-in alarm plays while it is missing.</source>
        <translation>Το αρχείο ήχου «%1» δεν υπάρχει αυτή τη στιγμή: μένει επιλεγμένο, και όσο λείπει ακούγεται ο ενσωματωμένος ήχος αφύπνισης.</translation>
    </message>
    <message>
        <source>%1 h : %2 min : %3 sec</source>
        <extracomment>Hours, minutes and seconds, each with two digits, in the form of &quot;%1 min : %2 sec&quot;</extracomment>
        <translation>%1 ώρ. %2 λεπ. %3 δευτ.</translation>
    </message>
    <message>
        <source>%1 d : %2 h : %3 min : %4 sec</source>
        <extracomment>Days, hours, minutes and seconds, each with at least two digits, in the form of &quot;%1 h : %2 min : %3 sec&quot;</extracomment>
        <translation>%1 ημ. %2 ώρ. %3 λεπ. %4 δευτ.</translation>
    </message>
    <message>
        <source> d</source>
        <extracomment>The unit after the number of days, with its leading space</extracomment>
        <translation> ημ.</translation>
    </message>
    <message>
        <source> h</source>
        <extracomment>The unit after the number of hours, with its leading space</extracomment>
        <translation> ώρ.</translation>
    </message>
    <message>
        <source> m</source>
        <extracomment>The unit after the number of minutes, with its leading space</extracomment>
        <translation> λεπ.</translation>
    </message>
    <message>
        <source> s</source>
        <extracomment>The unit after the number of seconds, with its leading space</extracomment>
        <translation> δευτ.</translation>
    </message>
    <message>
        <source>s</source>
        <extracomment>The unit of the Easy Counter: seconds</extracomment>
        <translation>δευτ.</translation>
    </message>
    <message>
        <source>D</source>
        <extracomment>One letter on the button that goes back to the built-in alarm sound (&quot;default&quot;)</extracomment>
        <translation>Π</translation>
    </message>
    <message>
        <source>default</source>
        <extracomment>On the alarm button while the built-in alarm sound is chosen</extracomment>
        <translation>προεπιλογή</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a clock time</comment>
        <translation>Ώρα:</translation>
    </message>
    <message>
        <source>Time:</source>
        <comment>before a length of time</comment>
        <translation>Χρόνος:</translation>
    </message>
    <message>
        <source>&lt;b&gt;Please make a donation&lt;/b&gt;, if you like this software and want to keep our service alive.</source>
        <translation>Αν σας αρέσει αυτό το λογισμικό και θέλετε να συνεχιστεί η υπηρεσία μας, &lt;b&gt;κάντε μια δωρεά&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>authorization was not granted</source>
        <translation>δεν δόθηκε η εξουσιοδότηση</translation>
    </message>
    <message>
        <source>the system has no session for this user</source>
        <translation>δεν υπάρχει συνεδρία για αυτόν τον χρήστη</translation>
    </message>
    <message>
        <source>blocked by %1</source>
        <extracomment>%1 is the name of another program, as it gives it</extracomment>
        <translation>την εμποδίζει το πρόγραμμα %1</translation>
    </message>
    <message>
        <source>blocked by %1: %2</source>
        <extracomment>%1 is the name of another program, %2 the reason it gives, both in its own words</extracomment>
        <translation>την εμποδίζει το πρόγραμμα %1: %2</translation>
    </message>
    <message>
        <source>A task is scheduled. Quit Vesperon and cancel it?</source>
        <translation>Υπάρχει προγραμματισμένη εργασία. Έξοδος από το Vesperon και ακύρωση της εργασίας;</translation>
    </message>
    <message>
        <source>The passwords do not match</source>
        <translation>Οι κωδικοί πρόσβασης δεν ταιριάζουν</translation>
    </message>
    <message>
        <source>The last run ended with the session, before its task was performed.</source>
        <translation>Η τελευταία εκτέλεση τελείωσε μαζί με τη συνεδρία, πριν εκτελεστεί η εργασία της.</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Πάντα σε πρώτο πλάνο</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Συμβάν</translation>
    </message>
    <message>
        <source>Day of the event</source>
        <translation>Ημέρα του συμβάντος</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Ημέρες</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Ώρες</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Λεπτά</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Δευτερόλεπτα</translation>
    </message>
    <message>
        <source>Countdown value</source>
        <translation>Τιμή αντίστροφης μέτρησης</translation>
    </message>
    <message>
        <source>Chosen countdown value</source>
        <translation>Επιλεγμένη τιμή αντίστροφης μέτρησης</translation>
    </message>
    <message>
        <source>Time unit</source>
        <translation>Μονάδα χρόνου</translation>
    </message>
    <message>
        <source>Processor usage</source>
        <translation>Χρήση επεξεργαστή</translation>
    </message>
    <message>
        <source>Processor level</source>
        <translation>Όριο επεξεργαστή</translation>
    </message>
    <message>
        <source>Network usage</source>
        <translation>Χρήση δικτύου</translation>
    </message>
    <message>
        <source>Network level</source>
        <translation>Όριο δικτύου</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>Εύρος ζώνης</translation>
    </message>
    <message>
        <source>Idle time before start task</source>
        <translation>Χρόνος αδράνειας πριν από την εκτέλεση της εργασίας</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Εργασία</translation>
    </message>
    <message>
        <source>Wake-up time</source>
        <translation>Ώρα αφύπνισης</translation>
    </message>
    <message>
        <source>Choose the audio file</source>
        <translation>Επιλογή αρχείου ήχου</translation>
    </message>
    <message>
        <source>Default alarm sound</source>
        <translation>Προεπιλεγμένος ήχος αφύπνισης</translation>
    </message>
    <message>
        <source>File to execute</source>
        <translation>Αρχείο προς εκτέλεση</translation>
    </message>
    <message>
        <source>Choose the file to execute</source>
        <translation>Επιλογή αρχείου προς εκτέλεση</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Πρόοδος</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>Έ&amp;ναρξη</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Παύση</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>Δια&amp;κοπή</translation>
    </message>
    <message>
        <source>Not started: no program with the process number %1 is running.</source>
        <translation>Δεν ξεκίνησε: δεν εκτελείται κανένα πρόγραμμα με αριθμό διεργασίας %1.</translation>
    </message>
    <message>
        <source>Not started: no program is chosen to wait for.</source>
        <translation>Δεν ξεκίνησε: δεν έχει επιλεγεί πρόγραμμα για αναμονή.</translation>
    </message>
    <message>
        <source>Not started: no program of yours named &quot;%1&quot; is running.</source>
        <translation>Δεν ξεκίνησε: δεν εκτελείται κανένα πρόγραμμά σας με όνομα «%1».</translation>
    </message>
    <message>
        <source>Waiting for %1 to end..</source>
        <extracomment>%1 names the program, as &quot;firefox&quot; (process 1234)</extracomment>
        <translation>Αναμονή για τον τερματισμό του %1..</translation>
    </message>
    <message>
        <source>When a program ends: this system cannot tell Vesperon when a program ends.</source>
        <translation>Όταν τερματιστεί ένα πρόγραμμα: αυτό το σύστημα δεν μπορεί να ενημερώσει το Vesperon πότε τερματίζεται ένα πρόγραμμα.</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>διεργασία %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (process %2)</source>
        <extracomment>%1 is the program&apos;s name, %2 its process number</extracomment>
        <translation>«%1» (διεργασία %2)</translation>
    </message>
    <message>
        <source>When a program ends</source>
        <translation>Όταν τερματιστεί ένα πρόγραμμα</translation>
    </message>
    <message>
        <source>Start, save or delete saved choices</source>
        <translation>Έναρξη, αποθήκευση ή διαγραφή αποθηκευμένων επιλογών</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Προεπιλογές</translation>
    </message>
    <message>
        <source>Pr&amp;esets</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>Π&amp;ροεπιλογές</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>No presets saved</source>
        <translation>Δεν υπάρχουν αποθηκευμένες προεπιλογές</translation>
    </message>
    <message>
        <source>&amp;Save current choices as preset…</source>
        <translation>&amp;Αποθήκευση των τρεχουσών επιλογών ως προεπιλογή…</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>&amp;Διαγραφή προεπιλογής</translation>
        <extra-window>PresetMenu</extra-window>
    </message>
    <message>
        <source>Not started: there is no preset &quot;%1&quot;.</source>
        <translation>Δεν ξεκίνησε: δεν υπάρχει προεπιλογή «%1».</translation>
    </message>
    <message>
        <source>Not started: the preset &quot;%1&quot; cannot be used (%2).</source>
        <extracomment>%1 is the preset&apos;s name, %2 why it makes no run now (in English, as the bus says it)</extracomment>
        <translation>Δεν ξεκίνησε: η προεπιλογή «%1» δεν μπορεί να χρησιμοποιηθεί (%2).</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Αποθήκευση προεπιλογής</translation>
    </message>
    <message>
        <source>Name of the preset (for the tray, the menu and --preset):</source>
        <translation>Όνομα της προεπιλογής (για την περιοχή ειδοποιήσεων, το μενού και το --preset):</translation>
    </message>
    <message>
        <source>The name cannot be used.</source>
        <translation>Αυτό το όνομα δεν μπορεί να χρησιμοποιηθεί.</translation>
    </message>
    <message>
        <source>There are %1 presets already; delete one first.</source>
        <translation>Υπάρχουν ήδη %1 προεπιλογές· διαγράψτε πρώτα μία.</translation>
    </message>
    <message>
        <source>When the user is away: neither the session nor the display tells Vesperon how long nobody has used the computer.</source>
        <translation>Όταν ο χρήστης λείπει: ούτε η συνεδρία ούτε η οθόνη ενημερώνουν το Vesperon πόση ώρα κανείς δεν έχει χρησιμοποιήσει τον υπολογιστή.</translation>
    </message>
    <message>
        <source>When the user is away</source>
        <translation>Όταν ο χρήστης λείπει</translation>
    </message>
    <message>
        <source>P&amp;resets</source>
        <translation>Π&amp;ροεπιλογές</translation>
    </message>
    <message>
        <source>The day picked for Time of day, %1 %2, went by without a run: the day follows the time again.</source>
        <translation>Η ημέρα που επιλέχθηκε για «Συγκεκριμένη ώρα», %1 %2, πέρασε χωρίς εκτέλεση: η ημέρα ακολουθεί ξανά την ώρα.</translation>
    </message>
    <message>
        <source>The day picked for Time of day was for that run only: the day follows the time again.</source>
        <translation>Η ημέρα που επιλέχθηκε για «Συγκεκριμένη ώρα» ίσχυε μόνο για εκείνη την εκτέλεση: η ημέρα ακολουθεί ξανά την ώρα.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <extracomment>The reason the desktop shows for not sleeping when idle: %1 is the task, %2 its time</extracomment>
        <translation>%1 στις %2</translation>
    </message>
    <message>
        <source>Overdue: the machine was asleep when the task was due.</source>
        <translation>Εκπρόθεσμη: ο υπολογιστής ήταν σε αναστολή όταν έληγε η εργασία.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>Minutes left, to the minute</extracomment>
        <translation>%1 λεπ.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Hours and minutes left, in the form of &quot;%1 min&quot;</extracomment>
        <translation>%1 ώρ. %2 λεπ.</translation>
    </message>
    <message>
        <source>%1 d %2 h %3 min</source>
        <extracomment>Days, hours and minutes left, in the form of &quot;%1 h %2 min&quot;</extracomment>
        <translation>%1 ημ. %2 ώρ. %3 λεπ.</translation>
    </message>
    <message>
        <source>%1 at %2 — in %3</source>
        <extracomment>The tray&apos;s tool tip of a run: %1 is the task, %2 its time, %3 the time left</extracomment>
        <translation>%1 στις %2 — σε %3</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>No program is chosen.</source>
        <translation>Δεν έχει επιλεγεί πρόγραμμα.</translation>
    </message>
    <message>
        <source>This event cannot be kept.</source>
        <translation>Αυτό το συμβάν δεν μπορεί να αποθηκευτεί.</translation>
    </message>
    <message>
        <source>A preset plays a sound file of its own: choose one first.</source>
        <translation>Μια προεπιλογή αναπαράγει δικό της αρχείο ήχου: επιλέξτε πρώτα ένα.</translation>
    </message>
</context>
<context>
    <name>ProgramPicker</name>
    <message>
        <source>Choose a program</source>
        <translation>Επιλογή προγράμματος</translation>
    </message>
    <message>
        <source>Perform the task when this program ends:</source>
        <translation>Εκτέλεση της εργασίας όταν τερματιστεί αυτό το πρόγραμμα:</translation>
    </message>
    <message>
        <source>Search by name or command line</source>
        <translation>Αναζήτηση με όνομα ή γραμμή εντολών</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Αναζήτηση</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Όνομα</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Διεργασία</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Κάτοχος</translation>
    </message>
    <message>
        <source>Command line</source>
        <translation>Γραμμή εντολών</translation>
    </message>
    <message>
        <source>Running programs</source>
        <translation>Εκτελούμενα προγράμματα</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Ανανέωση</translation>
    </message>
</context>
<context>
    <name>ProgramRow</name>
    <message>
        <source>C&amp;hoose program…</source>
        <translation>Επι&amp;λογή προγράμματος…</translation>
    </message>
    <message>
        <source>No program chosen</source>
        <translation>Δεν επιλέχθηκε πρόγραμμα</translation>
    </message>
</context>
<context>
    <name>RunEngine</name>
    <message>
        <source>The run of the task &quot;%1&quot; was replaced.</source>
        <translation>Η εκτέλεση της εργασίας «%1» αντικαταστάθηκε.</translation>
    </message>
    <message>
        <source>Not started: the task &quot;%1&quot; of the last run is under way, and Vesperon waits for its answer. Use --cancel to stop waiting.</source>
        <translation>Δεν ξεκίνησε: η εργασία «%1» της προηγούμενης εκτέλεσης βρίσκεται σε εξέλιξη και το Vesperon περιμένει την απάντησή της. Χρησιμοποιήστε --cancel για να σταματήσει η αναμονή.</translation>
    </message>
    <message>
        <source>A run is on: %1, paused with %2 left. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 the time left</extracomment>
        <translation>Μια εκτέλεση είναι ενεργή: %1, σε παύση με %2 να απομένουν. Χρησιμοποιήστε πρώτα --cancel ή --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 once the machine is idle. Use --cancel first, or --replace.</source>
        <translation>Μια εκτέλεση είναι ενεργή: %1 μόλις ο υπολογιστής μείνει αδρανής. Χρησιμοποιήστε πρώτα --cancel ή --replace.</translation>
    </message>
    <message>
        <source>A run is on: %1 at %2. Use --cancel first, or --replace.</source>
        <extracomment>%1 is the task, %2 when it is due</extracomment>
        <translation>Μια εκτέλεση είναι ενεργή: %1 στις %2. Χρησιμοποιήστε πρώτα --cancel ή --replace.</translation>
    </message>
    <message>
        <source>Not stopped: Vesperon is locked. Unlock its window first.</source>
        <translation>Δεν σταμάτησε: το Vesperon είναι κλειδωμένο. Ξεκλειδώστε πρώτα το παράθυρό του.</translation>
    </message>
    <message>
        <source>Not paused: Vesperon is locked. Unlock its window first.</source>
        <translation>Δεν έγινε παύση: το Vesperon είναι κλειδωμένο. Ξεκλειδώστε πρώτα το παράθυρό του.</translation>
    </message>
    <message>
        <source>Not replaced: Vesperon is locked. Unlock its window first.</source>
        <translation>Δεν αντικαταστάθηκε: το Vesperon είναι κλειδωμένο. Ξεκλειδώστε πρώτα το παράθυρό του.</translation>
    </message>
    <message>
        <source>Nothing to stop: no run is on.</source>
        <translation>Τίποτα για διακοπή: καμία εκτέλεση δεν είναι ενεργή.</translation>
    </message>
    <message>
        <source>Nothing to resume: no run is paused.</source>
        <translation>Τίποτα για συνέχιση: καμία εκτέλεση δεν είναι σε παύση.</translation>
    </message>
    <message>
        <source>Nothing to pause: the run is paused already.</source>
        <translation>Τίποτα για παύση: η εκτέλεση είναι ήδη σε παύση.</translation>
    </message>
    <message>
        <source>Nothing to pause: no run is counting down.</source>
        <translation>Τίποτα για παύση: καμία αντίστροφη μέτρηση δεν είναι σε εξέλιξη.</translation>
    </message>
    <message>
        <source>Not paused: a run to a clock time cannot be paused; %1 is due at %2.</source>
        <extracomment>%1 is the task, %2 its clock time</extracomment>
        <translation>Δεν έγινε παύση: μια εκτέλεση σε συγκεκριμένη ώρα δεν μπορεί να τεθεί σε παύση· η εργασία %1 θα γίνει στις %2.</translation>
    </message>
    <message>
        <source>Not started: the run&apos;s event, task or length cannot be used.</source>
        <translation>Δεν ξεκίνησε: το γεγονός, η εργασία ή η διάρκεια της εκτέλεσης δεν μπορούν να χρησιμοποιηθούν.</translation>
    </message>
    <message>
        <source>The system is asked for the task &quot;%1&quot;…</source>
        <translation>Ζητείται από το σύστημα η εργασία «%1»…</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>ο φάκελός του δεν μπορεί να δημιουργηθεί</translation>
    </message>
    <message>
        <source>its folder cannot be written</source>
        <translation>δεν είναι δυνατή η εγγραφή στον φάκελό του</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>το σύστημα αρχείων είναι μόνο για ανάγνωση</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ο δίσκος είναι γεμάτος</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>δεν είναι κανονικό αρχείο</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2.</source>
        <extracomment>%1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων στο %1: %2.</translation>
    </message>
    <message>
        <source>When Vesperon last ended, its settings could not be saved to %1: %2. The changes made then are lost.</source>
        <extracomment>On the status line at the next start; %1 is the settings file, %2 why it could not be written (&quot;the disk is full&quot;)</extracomment>
        <translation>Όταν το Vesperon τερματίστηκε την τελευταία φορά, δεν ήταν δυνατή η αποθήκευση των ρυθμίσεών του στο %1: %2. Οι αλλαγές που έγιναν τότε χάθηκαν.</translation>
    </message>
</context>
<context>
    <name>StartDialog</name>
    <message>
        <source>Thank you for downloading Vesperon. If you like it, please support us by making a small donation, so we can keep up the service for you and extend our software: </source>
        <translation>Σας ευχαριστούμε που κατεβάσατε το Vesperon. Αν σας αρέσει, στηρίξτε μας με μια μικρή δωρεά, ώστε να συνεχίσουμε να σας εξυπηρετούμε και να εξελίσσουμε το λογισμικό μας: </translation>
    </message>
    <message>
        <source>We are looking for some reliable translators, who can help to make Vesperon more popular in other countries. </source>
        <translation>Αναζητούμε αξιόπιστους μεταφραστές που θα βοηθήσουν να γίνει το Vesperon γνωστό και σε άλλες χώρες. </translation>
    </message>
    <message>
        <source>please contact us at: </source>
        <translation>Επικοινωνήστε μαζί μας: </translation>
    </message>
    <message>
        <source>We hope you enjoy the software and thank you for your trust!</source>
        <translation>Ελπίζουμε να απολαύσετε το λογισμικό και σας ευχαριστούμε για την εμπιστοσύνη σας!</translation>
    </message>
    <message>
        <source>This installation is updated through the system&apos;s software updates.</source>
        <translation>Αυτή η εγκατάσταση ενημερώνεται μέσω των ενημερώσεων λογισμικού του συστήματος.</translation>
    </message>
</context>
<context>
    <name>TrayCommands</name>
    <message>
        <source>&amp;Start: %1</source>
        <extracomment>In the tray icon&apos;s menu; %1 is the task the window&apos;s form shows</extracomment>
        <translation>Έ&amp;ναρξη: %1</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>Σ&amp;υνέχιση</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>&amp;Pause</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Παύση</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
    <message>
        <source>S&amp;top</source>
        <extracomment>In the tray icon&apos;s menu</extracomment>
        <translation>&amp;Διακοπή</translation>
        <extra-window>TrayMenu</extra-window>
    </message>
</context>
<context>
    <name>UpdateBoxes</name>
    <message>
        <source>Could not connect to server!</source>
        <translation>Δεν ήταν δυνατή η σύνδεση με τον διακομιστή!</translation>
    </message>
    <message>
        <source>Please check your internet/firewall settings or look for yourself at: %1 for an update.</source>
        <translation>Ελέγξτε τις ρυθμίσεις διαδικτύου/τείχους προστασίας ή αναζητήστε μόνοι σας μια ενημέρωση στη διεύθυνση: %1.</translation>
    </message>
    <message>
        <source>Software-Update</source>
        <translation>Ενημέρωση λογισμικού</translation>
    </message>
    <message>
        <source>Good News!</source>
        <translation>Καλά νέα!</translation>
    </message>
    <message>
        <source>New version available:</source>
        <translation>Νέα έκδοση διαθέσιμη:</translation>
    </message>
    <message>
        <source>Changes since last version: </source>
        <translation>Αλλαγές από την προηγούμενη έκδοση: </translation>
    </message>
    <message>
        <source>Do you want to download the newest version from the official website?</source>
        <translation>Θέλετε να κατεβάσετε τη νεότερη έκδοση από τον επίσημο ιστότοπο;</translation>
    </message>
    <message>
        <source>Yes!</source>
        <translation>Ναι!</translation>
    </message>
    <message>
        <source>Maybe later..</source>
        <translation>Ίσως αργότερα</translation>
    </message>
    <message>
        <source>Update-Check</source>
        <translation>Έλεγχος ενημερώσεων</translation>
    </message>
    <message>
        <source>There is no new version available yet.</source>
        <translation>Δεν υπάρχει ακόμη νέα έκδοση.</translation>
    </message>
    <message>
        <source>Please try again later or enable automatic update check.</source>
        <translation>Δοκιμάστε ξανά αργότερα ή ενεργοποιήστε τον αυτόματο έλεγχο ενημερώσεων.</translation>
    </message>
</context>
</TS>
