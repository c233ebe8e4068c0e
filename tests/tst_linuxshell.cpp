// Opening files, programs and addresses, with a recording stand-in for the desktop's handler.
#include "platform/linux/linuxshell.h"
#include "tests/support/waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::linuxbackend::LinuxShell;

namespace {

// Writes an executable script, replacing one that is already there. A QVERIFY that fails in here
// marks the test as failed but leaves only this helper, so the caller still goes on.
void writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(body);
    // Closed before anyone runs it: Linux refuses to start a file that is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Returns the lines of a text file, or an empty list if it cannot be opened. The final line break
// would yield one more, empty entry: "a\nb\n" splits into "a", "b" and "", and the last is
// dropped.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Every argument framed, so that empty ones and spaces inside show.
const QByteArray kRecorder
    = "#!/bin/sh\n"
      "out=\"$(dirname \"$0\")/$(basename \"$0\").args\"\n"
      "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
      "mv \"$out.tmp\" \"$out\"\n";

// Every argument followed by a zero byte, which no argument can hold: blank lines and line
// breaks inside arguments show as they are.
const QByteArray kListRecorder = "#!/bin/sh\n"
                                 "out=\"$0.list\"\n"
                                 "printf '%s\\0' \"$@\" > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";

// Arguments that each quoting form reads its own way, and the empty ones a parameter text can
// lose.
void addArgumentLists()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("plain") << QStringList { "-v", "file.txt", "a=b", "x@y:1,2/3%+" };
    QTest::newRow("apostrophes") << QStringList { "don't", "it's", "'", "''", "'a'" };
    QTest::newRow("double quotes") << QStringList { "say \"hi\"", "\"", "a\"b", "\"\"\"" };
    QTest::newRow("backslashes") << QStringList { "C:\\dir\\x", "\\", "a\\\"b", "end\\", "\\'" };
    QTest::newRow("blanks") << QStringList { "two words", " lead", "trail ", "\t", "a\nb", "  " };
    QTest::newRow("empty ones") << QStringList { "", "x", "", "" };
    QTest::newRow("shell syntax") << QStringList { "$HOME", "`id`", "$(id)", ";", "|", "*", "~",
        "#", "&&", "!", "{a,b}" };
    QTest::newRow("beyond ASCII") << QStringList { "Müller", "αβγ", "日本", "\u00a0" };
    QTest::newRow("the issue's") << QStringList { "don't", "C:\\dir\\x", "a\"b", "it's", "last" };
}

} // namespace

class TestLinuxShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void argumentsSplitAsATerminalDoes_data();
    void argumentsSplitAsATerminalDoes();
    void joinedArgumentsSplitIntoTheSameList_data();
    void joinedArgumentsSplitIntoTheSameList();
    void programGetsItsArgumentListUnchanged_data();
    void programGetsItsArgumentListUnchanged();
    void programGetsParametersAsPlainArguments_data();
    void programGetsParametersAsPlainArguments();
    void othersGoToTheDesktopHandler_data();
    void othersGoToTheDesktopHandler();
    void failures_data();
    void failures();
    void aScriptWithoutInterpreterLineRunsThroughSh();
    void addressesGoToTheHandlerOnly();

private:
    // Qt splits the handler's command line at spaces, so its folder has none; the programs'
    // folder does.
    QTemporaryDir root { QDir::tempPath() + QStringLiteral("/vesperon-shell-XXXXXX") };
    QString bin;
    QString handlerRecord;
    QString tools;
};

void TestLinuxShell::initTestCase()
{
    QVERIFY(root.isValid());
    // The desktop's handler is xdg-open wherever no desktop is known; ours only records.
    bin = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    writeScript(bin + QStringLiteral("/xdg-open"), kRecorder);
    handlerRecord = bin + QStringLiteral("/xdg-open.args");
    // Put in front of the old PATH, so that the recorder is found before an installed xdg-open
    // while sh, dirname and the other tools stay reachable.
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    // These would send addresses to a browser of their own instead.
    for (const char* name : { "BROWSER", "DEFAULT_BROWSER", "SNAP", "XDG_CURRENT_DESKTOP" })
        qunsetenv(name);

    tools = root.filePath(QStringLiteral("my tools"));
    QVERIFY(QDir().mkpath(tools));
}

void TestLinuxShell::init()
{
    // Runs before every data row too. A record left by the row before would end the next wait at
    // once and would spoil the checks that the handler was not called.
    QFile::remove(handlerRecord);
}

void TestLinuxShell::joinedArgumentsSplitIntoTheSameList_data()
{
    addArgumentLists();
}

void TestLinuxShell::joinedArgumentsSplitIntoTheSameList()
{
    QFETCH(QStringList, arguments);
    const QString text = platform::linuxbackend::joinArguments(arguments);
    QCOMPARE(platform::linuxbackend::splitArguments(text), arguments);
    QCOMPARE(LinuxShell().parameterText(arguments), text);
}

void TestLinuxShell::programGetsItsArgumentListUnchanged_data()
{
    addArgumentLists();
}

void TestLinuxShell::programGetsItsArgumentListUnchanged()
{
    QFETCH(QStringList, arguments);

    const QString program = tools + QStringLiteral("/list me.sh");
    const QString record = program + QStringLiteral(".list");
    QFile::remove(record);
    writeScript(program, kListRecorder);

    LinuxShell shell;
    QVERIFY(shell.openWithArguments(program, arguments));
    QTRY_VERIFY(QFile::exists(record));
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList received = QString::fromUtf8(file.readAll()).split(QChar(0));
    // printf writes its format once even without arguments, and each one ends with a zero.
    QCOMPARE(received.takeLast(), QString());
    if (arguments.isEmpty())
        QCOMPARE(received, QStringList { QString() });
    else
        QCOMPARE(received, arguments);
    QVERIFY(!QFile::exists(handlerRecord));
}

void TestLinuxShell::programGetsParametersAsPlainArguments_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("none") << "" << QStringList();
    QTest::newRow("leading space") << " -q now" << QStringList { "[-q]", "[now]" };
    QTest::newRow("quoted") << "\"two words\" plain" << QStringList { "[two words]", "[plain]" };
    QTest::newRow("single quotes group as in a terminal")
        << "'b c' d" << QStringList { "[b c]", "[d]" };
    // No shell may see the parameters: the semicolon, the pipe and the star arrive as arguments of
    // their own, and $HOME loses its quotes but is not replaced by a folder.
    QTest::newRow("shell syntax stays text")
        << "; rm -rf \"$HOME\" && echo `id` $(id) | cat > /tmp/x *"
        << QStringList { "[;]", "[rm]", "[-rf]", "[$HOME]", "[&&]", "[echo]", "[`id`]", "[$(id)]",
               "[|]", "[cat]", "[>]", "[/tmp/x]", "[*]" };
}

void TestLinuxShell::argumentsSplitAsATerminalDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    // clang-format off
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << "  \t " << QStringList();
    QTest::newRow("words") << " -q  now " << QStringList { "-q", "now" };
    QTest::newRow("single quotes") << "'b c' d" << QStringList { "b c", "d" };
    QTest::newRow("double quotes") << "\"b c\" d" << QStringList { "b c", "d" };
    QTest::newRow("each kind inside the other")
        << "\"it's\" 'say \"hi\"'" << QStringList { "it's", "say \"hi\"" };
    // Quotes do not end an argument, only a blank outside them does: a, then "b c", then "d e",
    // then f join into "ab cd ef".
    QTest::newRow("glued parts make one argument") << "a'b c'\"d e\"f" << QStringList { "ab cd ef" };
    // Quotes with nothing between them still count, so this gives three arguments and not one.
    QTest::newRow("empty quotes are an empty argument")
        << "'' \"\" x" << QStringList { "", "", "x" };
    QTest::newRow("backslash escapes outside quotes") << "a\\ b \\'c" << QStringList { "a b", "'c" };
    // The text is "a\"b\\c\d" with its outer quotes. The first backslash yields a quote, the pair
    // yields one backslash, and the one before d stays, because d needs no escape.
    QTest::newRow("backslash in double quotes: only quote and backslash")
        << "\"a\\\"b\\\\c\\d\"" << QStringList { "a\"b\\c\\d" };
    QTest::newRow("backslash in single quotes stays") << "'a\\b'" << QStringList { "a\\b" };
    QTest::newRow("unclosed quote runs to the end") << "x 'a b" << QStringList { "x", "a b" };
    QTest::newRow("nothing expanded") << "$HOME `id` *" << QStringList { "$HOME", "`id`", "*" };
    // clang-format on
}

void TestLinuxShell::argumentsSplitAsATerminalDoes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QCOMPARE(platform::linuxbackend::splitArguments(text), arguments);
}

void TestLinuxShell::programGetsParametersAsPlainArguments()
{
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);

    // Both the folder and the file name contain a space, so the program path must be taken whole
    // and not split like the parameters.
    const QString program = tools + QStringLiteral("/run me.sh");
    const QString record = program + QStringLiteral(".args");
    // Every row starts the same program, so the record of the row before has to go first.
    QFile::remove(record);
    writeScript(program, kRecorder);

    LinuxShell shell;
    QVERIFY(shell.open(program, parameters));
    // open() returns before the program has finished, hence the wait. The recorder writes to a
    // temporary name and renames it at the end, so once the record exists it is complete.
    QTRY_VERIFY(QFile::exists(record));
    // The program runs in its own folder.
    QCOMPARE(readLines(record), QStringList { tools } + arguments);
    QVERIFY(!QFile::exists(handlerRecord));
}

// Paths are expected as file addresses with the space encoded, as in "notes%20file.txt". What is
// an address already must arrive unchanged.
void TestLinuxShell::othersGoToTheDesktopHandler_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("handed");

    // Handed on as one encoded address, whatever spaces the path holds.
    const QString document = root.filePath(QStringLiteral("notes file.txt"));
    QTest::newRow("document") << document
                              << QString::fromLatin1(QUrl::fromLocalFile(document).toEncoded());
    QTest::newRow("folder") << tools << QString::fromLatin1(QUrl::fromLocalFile(tools).toEncoded());
    QTest::newRow("web address") << "https://example.org/page?a=1&b=2"
                                 << "https://example.org/page?a=1&b=2";
    QTest::newRow("mail address") << "mailto:someone@example.org"
                                  << "mailto:someone@example.org";
    // A file address is passed on even though nothing exists there, while failures() expects a
    // plain path to a missing file to be refused.
    QTest::newRow("file address") << "file:///nowhere/at/all.txt"
                                  << "file:///nowhere/at/all.txt";
}

void TestLinuxShell::othersGoToTheDesktopHandler()
{
    QFETCH(QString, target);
    QFETCH(QString, handed);

    // Only the document row needs this: the folder exists already, and the addresses do not start
    // with a slash.
    if (!QFileInfo::exists(target) && target.startsWith(QLatin1Char('/'))) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("text\n");
    }

    LinuxShell shell;
    // Parameters belong to programs only; here they must be dropped, not passed on.
    QVERIFY(shell.open(target, QStringLiteral("--extra")));
    QTRY_VERIFY(QFile::exists(handlerRecord));
    const QStringList lines = readLines(handlerRecord);
    // The first line is the handler's working folder, which does not matter here. Comparing all
    // the rest also shows that "--extra" was not passed on.
    QCOMPARE(lines.mid(1), QStringList { QLatin1Char('[') + handed + QLatin1Char(']') });
}

void TestLinuxShell::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << "missing.sh" << QByteArray() << "No such file or directory";
    QTest::newRow("missing relative file")
        << "RELATIVE" << QByteArray() << "No such file or directory";
    // Executable, but a binary the system cannot start: no shell may step in and run it.
    const QByteArray unknownBinary("\x7f"
                                   "ELF\0\0\0touch ran\n",
        14);
    QTest::newRow("binary of no known format")
        << "not-a-program" << unknownBinary << "Exec format error";
    QTest::newRow("interpreter that may not be run")
        << "needs-text" << QByteArray("#!ROOT/plain.txt\ntouch ran\n") << "Permission denied";
    QTest::newRow("missing interpreter")
        << "needs-nothing" << QByteArray("#!/no/such/interpreter\ntouch ran\n")
        << "No such file or directory";
}

void TestLinuxShell::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    QString path = tools + QLatin1Char('/') + name;
    if (name == QLatin1String("RELATIVE"))
        path = QStringLiteral("no/such/program");
    // An interpreter line ends at the first blank: this one lies outside "my tools".
    QFile plain(root.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plain.close();
    if (!content.isEmpty())
        writeScript(path, content.replace("ROOT", QFile::encodeName(root.path())));

    LinuxShell shell;
    QVERIFY(!shell.open(path, QStringLiteral("arg")));
    QCOMPARE(shell.lastFailure().reason, platform::Failure::Reason::SystemMessage);
    QCOMPARE(shell.lastFailure().text, reason);
    QVERIFY(testsupport::holdsFor(300, [&] {
        return !QFile::exists(handlerRecord) && !QFile::exists(tools + QStringLiteral("/ran"));
    }));
    QVERIFY(!shell.open(QString(), QString()));
}

void TestLinuxShell::aScriptWithoutInterpreterLineRunsThroughSh()
{
    // What the system refuses to start (ENOEXEC) but a shell runs: plain commands in a file.
    const QString program = tools + QStringLiteral("/no hashbang");
    const QString record = program + QStringLiteral(".args");
    QFile::remove(record);
    writeScript(program,
        "out=\"$0.args\"\n"
        "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");

    LinuxShell shell;
    QVERIFY(shell.openWithArguments(program, { "two words", "$HOME", "" }));
    QTRY_VERIFY(QFile::exists(record));
    QCOMPARE(readLines(record), (QStringList { tools, "[two words]", "[$HOME]", "[]" }));
    QVERIFY(!QFile::exists(handlerRecord));
}

void TestLinuxShell::addressesGoToTheHandlerOnly()
{
    // A program lying where the address reads as a relative path must not start.
    const QString folder = root.filePath(QStringLiteral("https:/example.org"));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/run");
    writeScript(program, kRecorder);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.path()));

    LinuxShell shell;
    QVERIFY(shell.openAddress(QUrl(QStringLiteral("https://example.org/run"))));
    QTRY_VERIFY(QFile::exists(handlerRecord));
    QCOMPARE(readLines(handlerRecord).mid(1), QStringList { "[https://example.org/run]" });
    QFile::remove(handlerRecord);

    QVERIFY(!shell.openAddress(QUrl::fromLocalFile(program)));
    QVERIFY(!shell.openAddress(QUrl()));
    QVERIFY(testsupport::holdsFor(300, [&] {
        return !QFile::exists(handlerRecord) && !QFile::exists(program + QStringLiteral(".args"));
    }));
    QVERIFY(QDir::setCurrent(previous));
}

QTEST_MAIN(TestLinuxShell)
#include "tst_linuxshell.moc"
