// The translation catalogues against the program's sources: every text has a finished German,
// French and Greek translation with the same place holders and shortcut marks, every plural text
// all the forms of its language, and the compiled catalogues hold exactly those translations.
// Our Greek catalogue of Qt's own texts, and our corrections of Qt's, are held to the same rules;
// a menu that joins several contexts has a shortcut letter once, as the program shows it.
#include "settings/settingsstore.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>

namespace {

struct Message {
    QString context;
    QString window; // where its shortcut letter must be unique: the context, unless marked
    QString source;
    QString disambiguation; // one source with two meanings has two messages
    bool numerus = false;
    bool finished = false;
    QStringList translations; // one, or one per plural form
};

struct Catalogue {
    QString file; // e.g. "vesperon_de.ts"
    QString language; // e.g. "German"
    // The plural rule: how many forms each plural text has, and a count that takes each form.
    QList<int> formCounts;
    QList<Message> messages;
    QString error;
};

QList<Message> readCatalogue(const QString& path, QString* error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages << message;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message();
            message.context = context;
            message.window = context;
            message.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.disambiguation = xml.readElementText();
        } else if (name == QLatin1String("extra-window")) {
            // A text shown apart from its context's window ("//~ window NAME" in the code).
            message.window = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            message.finished = type.isEmpty();
            if (message.numerus) {
                while (xml.readNextStartElement())
                    message.translations << xml.readElementText();
            } else {
                message.translations << xml.readElementText();
            }
        }
    }
    if (xml.hasError())
        *error = path + ": " + xml.errorString();
    return messages;
}

QStringList placeHolders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%L?(\\d{1,2}|n)"));
    QStringList found;
    for (const auto& match : marker.globalMatch(text))
        found << match.captured(0);
    found.sort();
    return found;
}

// The '&'s that mark a keyboard shortcut. "&&" is a literal '&', and so is "& " in a list
// entry such as "Usage CPU & Network", where a translation may say "and" instead.
int mnemonics(const QString& text)
{
    int count = 0;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&'))
            ++i;
        else if (!text[i + 1].isSpace())
            ++count;
    }
    return count;
}

bool hasLiteralAmpersand(const QString& text)
{
    return text.contains(QLatin1String("& "));
}

// The letter after a single '&' that marks a keyboard shortcut; none for "&&" or "& ".
QChar shortcutLetter(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace())
            return text[i + 1].toLower();
    }
    return QChar();
}

QString quoted(const Message& m)
{
    QString source = m.source;
    source.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    QString text = QStringLiteral("[%1] \"%2\"").arg(m.context, source);
    if (!m.disambiguation.isEmpty())
        text += QStringLiteral(" (%1)").arg(m.disambiguation);
    return text;
}

} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasAFinishedTranslation_data();
    void everyTextHasAFinishedTranslation();
    void shortcutsAreUniqueWithinEachWindow_data();
    void shortcutsAreUniqueWithinEachWindow();
    void englishShortcutsAreUniqueWithinEachWindow();
    void theCompiledCatalogueHoldsTheTranslations_data();
    void theCompiledCatalogueHoldsTheTranslations();
    void shortcutsAreUniqueInMenusThatJoinContexts_data();
    void shortcutsAreUniqueInMenusThatJoinContexts();

private:
    void addRows();

    QTemporaryDir work;
    QList<Catalogue> catalogues;
};

// The committed catalogues are copied and brought up to date with the sources, exactly as a
// developer does with tools/update-translations.sh, so that a new text in the code shows up
// here as unfinished even when nobody ran the tool.
void TestCatalogues::initTestCase()
{
    const QString source = qEnvironmentVariable("VESPERON_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "VESPERON_SOURCE_DIR is not set");
    struct Language {
        QString file, name;
        QList<int> formCounts;
    };
    // One and many in each of them; French counts 0 as singular too.
    const QList<Language> languages
        = { { "vesperon_en.ts", "English", { 1, 2 } }, { "vesperon_de.ts", "German", { 1, 0 } },
              { "vesperon_fr.ts", "French", { 0, 2 } }, { "vesperon_el.ts", "Greek", { 1, 0 } },
              { "qt/qtbase_el.ts", "Greek (Qt's own texts)", { 1, 0 } },
              { "qt/qtfixes_en.ts", "English (corrections of Qt's texts)", { 1, 2 } },
              { "qt/qtfixes_de.ts", "German (corrections of Qt's texts)", { 1, 0 } },
              { "qt/qtfixes_fr.ts", "French (corrections of Qt's texts)", { 0, 2 } } };
    QStringList copies;
    for (const auto& [file, language, counts] : languages) {
        const QString copy = work.filePath(QFileInfo(file).fileName());
        QVERIFY(QFile::copy(source + "/resources/translations/" + file, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        // Qt's texts are not in our sources: that catalogue is read as it is.
        if (!file.startsWith("qt/"))
            copies << copy;
    }
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start("bash", QStringList { source + "/tools/update-translations.sh" } + copies);
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
        lupdate.readAll().constData());

    for (const auto& [path, language, counts] : languages) {
        const QString file = QFileInfo(path).fileName();
        Catalogue catalogue;
        catalogue.file = file;
        catalogue.language = language;
        catalogue.formCounts = counts;
        catalogue.messages = readCatalogue(work.filePath(file), &catalogue.error);
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        QVERIFY2(!catalogue.messages.isEmpty(), qPrintable(file + " holds no texts"));
        catalogues << catalogue;
    }
}

void TestCatalogues::addRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < catalogues.size(); ++i)
        QTest::newRow(qPrintable(catalogues[i].language)) << i;
}

void TestCatalogues::everyTextHasAFinishedTranslation_data()
{
    addRows();
}

void TestCatalogues::everyTextHasAFinishedTranslation()
{
    QFETCH(int, index);
    const Catalogue& catalogue = catalogues[index];
    QStringList problems;
    for (const Message& m : catalogue.messages) {
        const bool empty = std::any_of(m.translations.cbegin(), m.translations.cend(),
                               [](const QString& t) { return t.isEmpty(); })
            || m.translations.isEmpty();
        if (!m.finished || empty) {
            problems << quoted(m) + ": no finished translation";
            continue;
        }
        if (m.numerus && m.translations.size() != catalogue.formCounts.size()) {
            problems << quoted(m)
                    + QStringLiteral(": %1 plural form(s), the language has %2")
                          .arg(m.translations.size())
                          .arg(catalogue.formCounts.size());
            continue;
        }
        for (const QString& t : m.translations) {
            // A plural form may leave out %n ("one file"), but must not bring a new one.
            const QStringList wanted = placeHolders(m.source);
            QStringList got = placeHolders(t);
            if (m.numerus && !got.contains("%n")) {
                got << "%n";
                got.sort();
            }
            if (got != wanted)
                problems << quoted(m)
                        + QStringLiteral(": place holders %1 in the source, %2 in "
                                         "the translation \"%3\"")
                              .arg(wanted.join(' ').isEmpty() ? "none" : wanted.join(' '),
                                  got.join(' ').isEmpty() ? "none" : got.join(' '), t);
            if (mnemonics(t) != mnemonics(m.source))
                problems << quoted(m)
                        + QStringLiteral(": %1 shortcut '&' in the source, %2 in the translation "
                                         "\"%3\"")
                              .arg(mnemonics(m.source))
                              .arg(mnemonics(t))
                              .arg(t);
            // On a button or a label "& " makes the space a shortcut; only a list entry whose
            // source has one may keep one.
            if (hasLiteralAmpersand(t) && !hasLiteralAmpersand(m.source))
                problems << quoted(m) + QStringLiteral(": \"& \" in the translation \"%1\"").arg(t);
        }
    }
    QVERIFY2(problems.isEmpty(),
        qPrintable(QStringLiteral("\n%1: %3 text(s) without a proper %2 translation:\n  %4\nRun "
                                  "tools/update-translations.sh, "
                                  "then translate every entry marked unfinished in "
                                  "resources/translations/%1 and remove its type=\"unfinished\" "
                                  "(README, \"Translations\").")
                       .arg(catalogue.file, catalogue.language)
                       .arg(problems.size())
                       .arg(problems.join("\n  "))));
}

void TestCatalogues::shortcutsAreUniqueWithinEachWindow_data()
{
    addRows();
}

// Each context is one window (or one window and its menus), where two texts with the same
// shortcut letter would make the second one unreachable by the keyboard; a text the code marks
// as shown elsewhere (the tray icon's menu) counts in that place instead.
void TestCatalogues::shortcutsAreUniqueWithinEachWindow()
{
    QFETCH(int, index);
    const Catalogue& catalogue = catalogues[index];
    QMap<QString, QMap<QChar, QStringList>> letters;
    for (const Message& m : catalogue.messages) {
        for (const QString& t : m.translations) {
            const QChar letter = shortcutLetter(t);
            if (!letter.isNull())
                letters[m.window][letter] << t;
        }
    }
    QStringList clashes;
    for (auto context = letters.cbegin(); context != letters.cend(); ++context) {
        for (auto letter = context->cbegin(); letter != context->cend(); ++letter) {
            if (letter->size() > 1)
                clashes << QStringLiteral("[%1] '%2': %3")
                               .arg(context.key(), letter.key(), letter->join(", "));
        }
    }
    QVERIFY2(clashes.isEmpty(),
        qPrintable(QStringLiteral("\n%1: shortcut letters used twice in one window:\n  %2")
                       .arg(catalogue.file, clashes.join("\n  "))));
}

// English is written in the sources, so the English catalogue holds none of these texts: they
// are read from a catalogue of another language, which lists every source.
void TestCatalogues::englishShortcutsAreUniqueWithinEachWindow()
{
    const auto german = std::find_if(catalogues.cbegin(), catalogues.cend(),
        [](const Catalogue& c) { return c.file == QLatin1String("vesperon_de.ts"); });
    QVERIFY(german != catalogues.cend());
    QMap<QString, QMap<QChar, QStringList>> letters;
    for (const Message& m : german->messages) {
        const QChar letter = shortcutLetter(m.source);
        if (!letter.isNull() && !letters[m.window][letter].contains(m.source))
            letters[m.window][letter] << m.source;
    }
    QStringList clashes;
    for (auto context = letters.cbegin(); context != letters.cend(); ++context) {
        for (auto letter = context->cbegin(); letter != context->cend(); ++letter) {
            if (letter->size() > 1)
                clashes << QStringLiteral("[%1] '%2': %3")
                               .arg(context.key(), letter.key(), letter->join(", "));
        }
    }
    QVERIFY2(clashes.isEmpty(),
        qPrintable("\nshortcut letters used twice in one window:\n  " + clashes.join("\n  ")));
}

void TestCatalogues::theCompiledCatalogueHoldsTheTranslations_data()
{
    addRows();
}

void TestCatalogues::theCompiledCatalogueHoldsTheTranslations()
{
    QFETCH(int, index);
    const Catalogue& catalogue = catalogues[index];
    QString compiled = catalogue.file;
    compiled.replace(".ts", ".qm");
    QTranslator translator;
    QVERIFY2(translator.load(":/Vesperon/" + compiled), qPrintable(compiled + " is not embedded"));
    QStringList stale;
    for (const Message& m : catalogue.messages) {
        if (!m.finished)
            continue;
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        const QByteArray disambiguation = m.disambiguation.toUtf8();
        const char* meaning = m.disambiguation.isEmpty() ? nullptr : disambiguation.constData();
        if (!m.numerus) {
            const QString shown
                = translator.translate(context.constData(), source.constData(), meaning);
            if (shown != m.translations.value(0))
                stale << quoted(m) + ": \"" + shown + "\"";
            continue;
        }
        // Each count picks its form by the language's rule.
        for (int form = 0; form < catalogue.formCounts.size(); ++form) {
            const int n = catalogue.formCounts[form];
            const QString shown
                = translator.translate(context.constData(), source.constData(), meaning, n);
            if (shown != m.translations.value(form))
                stale << quoted(m) + QStringLiteral(" for %1: \"%2\"").arg(n).arg(shown);
        }
    }
    QVERIFY2(stale.isEmpty(),
        qPrintable(QStringLiteral("\n%1 differs from %2 (rebuild?):\n  %3")
                       .arg(compiled, catalogue.file, stale.join("\n  "))));
}

namespace {

// The entries of the context menu `widget` opens, as the user sees them: without the key
// sequences shown beside them.
QStringList contextMenuEntries(QWidget* widget)
{
    QStringList entries;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        menu->close();
    });
    poll.start();
    const QPoint at(4, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return entries;
}

} // namespace

void TestCatalogues::shortcutsAreUniqueInMenusThatJoinContexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("widget"); // one that opens the menu, where the test can build one
    QTest::addColumn<QStringList>("contexts"); // whose texts the menu shows together
    // A spin box's menu (the Full Counter, the bandwidth, the idle time) is its line edit's,
    // with the spin box's own entries added and its "Select All" put in the line edit's place.
    for (const char* language : { "english", "german", "french", "greek" })
        QTest::newRow(qPrintable(QStringLiteral("spin box, %1").arg(language)))
            << QString(language) << "QSpinBox" << QStringList { "QLineEdit", "QAbstractSpinBox" };
}

// The per-window test above takes one context at a time; a menu that joins two could still show
// one letter twice, the second entry then out of the keyboard's reach. The texts come through
// the translators the program installs for the language: Qt's catalogue with our corrections.
void TestCatalogues::shortcutsAreUniqueInMenusThatJoinContexts()
{
    QFETCH(QString, language);
    QFETCH(QString, widget);
    QFETCH(QStringList, contexts);
    QTemporaryDir settings;
    SettingsStore store(settings.path(), settings.path() + "/user");
    store.setLanguage(language);

    // Every text of those contexts that our catalogues know of, as it reads now.
    QStringList texts;
    for (const Catalogue& catalogue : std::as_const(catalogues)) {
        for (const Message& m : catalogue.messages) {
            if (!contexts.contains(m.context))
                continue;
            const QString text = QCoreApplication::translate(
                m.context.toUtf8().constData(), m.source.toUtf8().constData());
            if (!texts.contains(text))
                texts << text;
        }
    }
    QMap<QChar, QStringList> letters;
    for (const QString& text : std::as_const(texts)) {
        const QChar letter = shortcutLetter(text);
        if (!letter.isNull())
            letters[letter] << text;
    }
    QStringList clashes;
    for (auto letter = letters.cbegin(); letter != letters.cend(); ++letter) {
        if (letter->size() > 1)
            clashes << QStringLiteral("'%1': %2").arg(letter.key(), letter->join(", "));
    }

    // The menu as Qt builds it: the table must name every context it draws on.
    std::unique_ptr<QWidget> opener;
    if (widget == QLatin1String("QSpinBox"))
        opener = std::make_unique<QSpinBox>();
    QVERIFY2(opener, qPrintable("no way to open the menu of a " + widget));
    opener->show();
    QVERIFY(QTest::qWaitForWindowExposed(opener.get()));
    const QStringList entries = contextMenuEntries(opener.get());
    QVERIFY(!entries.isEmpty());
    for (const QString& entry : entries) {
        if (!shortcutLetter(entry).isNull() && !texts.contains(entry))
            clashes << QStringLiteral("\"%1\" is in none of %2").arg(entry, contexts.join(", "));
    }
    store.setLanguage(QStringLiteral("english"));

    QVERIFY2(clashes.isEmpty(),
        qPrintable(QStringLiteral("\n%1 menu in %2: shortcut letters used twice:\n  %3")
                       .arg(widget, language, clashes.join("\n  "))));
}

QTEST_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
