<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>Update</name>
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
        <translation>Ίσως αργότερα..</translation>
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
<context>
    <name>MainDialog</name>
    <message>
        <source>Staying on top is not available: on Wayland a program cannot keep its window above the others.</source>
        <translation>Η διατήρηση στο προσκήνιο δεν είναι διαθέσιμη: στο Wayland ένα πρόγραμμα δεν μπορεί να κρατήσει το παράθυρό του πάνω από τα άλλα.</translation>
    </message>
    <message>
        <source>Staying on top is not available: the window manager offers no way to keep a window above the others.</source>
        <translation>Η διατήρηση στο προσκήνιο δεν είναι διαθέσιμη: ο διαχειριστής παραθύρων δεν προσφέρει τρόπο να κρατηθεί ένα παράθυρο πάνω από τα άλλα.</translation>
    </message>
</context>
</TS>
