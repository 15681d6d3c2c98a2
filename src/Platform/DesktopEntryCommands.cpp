#include "Platform/DesktopEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The command lines of Platform::DesktopEntries: the Exec value split by the Desktop Entry
// format's quoting, its field codes expanded, and every value that would land in a shell's
// command text written so the shell reads it as data, or the line refused.

namespace Platform {
namespace DesktopEntries {

namespace {

// One word of an Exec value with its quotes removed; `quoted` when any of it stood in quotes.
struct ExecWord {
    QString text;
    bool quoted = false;
};

std::optional<QList<ExecWord>> splitWords(const QString& exec)
{
    QList<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                word.text += exec[++i];
            } else {
                word.text += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord)
                words << word;
            word = {};
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            word.quoted = true;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word.text += exec[++i];
            inWord = true;
        } else {
            word.text += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

bool isFileCode(QChar code)
{
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') ||
           code == QLatin1Char('U');
}

// The field codes of a word, "%%" skipped.
QString codesIn(const QString& word)
{
    QString codes;
    for (qsizetype i = 0; i + 1 < word.size(); ++i) {
        if (word[i] == QLatin1Char('%'))
            codes += word[++i];
    }
    return codes;
}

QString baseName(const QString& word)
{
    return word.mid(word.lastIndexOf(QLatin1Char('/')) + 1);
}

// Shells that read the single-quoted form as data, and those whose quoting differs (a value
// cannot be given to them safely inside their command text).
bool isPosixShell(const QString& name)
{
    static const QStringList shells{
        QStringLiteral("sh"),    QStringLiteral("bash"), QStringLiteral("dash"),
        QStringLiteral("zsh"),   QStringLiteral("ksh"),  QStringLiteral("mksh"),
        QStringLiteral("ash"),   QStringLiteral("posh"), QStringLiteral("yash"),
        QStringLiteral("ksh93"), QStringLiteral("lksh"), QStringLiteral("pdksh")};
    return shells.contains(name);
}
bool isOtherShell(const QString& name)
{
    static const QStringList shells{QStringLiteral("csh"),    QStringLiteral("tcsh"),
                                    QStringLiteral("fish"),   QStringLiteral("rc"),
                                    QStringLiteral("es"),     QStringLiteral("nu"),
                                    QStringLiteral("elvish"), QStringLiteral("xonsh")};
    return shells.contains(name);
}

enum class Reader { data, shell, otherShell };

// Who reads each word: a word that follows a shell's -c option (its options in between, as in
// "bash -lc" or "sh -e -c") is that shell's command text, wherever the shell stands in the
// line ("env sh -c", "setsid bash -c", a terminal's "-e sh -c"); every other word is data.
QList<Reader> readersOf(const QList<ExecWord>& words)
{
    QList<Reader> readers(words.size(), Reader::data);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString name = baseName(words[i].text);
        const bool posix = isPosixShell(name);
        if (!posix && !isOtherShell(name))
            continue;
        bool command = false;
        qsizetype j = i + 1;
        for (; j < words.size(); ++j) {
            const QString& option = words[j].text;
            if (option == QLatin1String("--")) {
                ++j;
                break;
            }
            if (option.size() < 2 ||
                (option[0] != QLatin1Char('-') && option[0] != QLatin1Char('+')))
                break;
            if (option == QLatin1String("--command")) {
                command = true;
                continue;
            }
            if (option.startsWith(QLatin1String("--"))) {
                if (option == QLatin1String("--rcfile") || option == QLatin1String("--init-file"))
                    ++j;
                continue;
            }
            if (option.mid(1).contains(QLatin1Char('c')))
                command = true;
            // "-o name" and "-O name" take the next word.
            if (option.mid(1).contains(QLatin1Char('o')) ||
                option.mid(1).contains(QLatin1Char('O')))
                ++j;
        }
        if (command && j < words.size()) {
            readers[j] = posix ? Reader::shell : Reader::otherShell;
            i = j;
        }
    }
    return readers;
}

// The index of the word that names the program run: the first, or what "env" runs.
qsizetype programIndex(const QList<ExecWord>& words)
{
    if (words.isEmpty() || baseName(words.first().text) != QLatin1String("env"))
        return 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i].text;
        if (word == QLatin1String("-u") || word == QLatin1String("-C") ||
            word == QLatin1String("--unset") || word == QLatin1String("--chdir")) {
            ++i;
            continue;
        }
        if (word.startsWith(QLatin1Char('-')) || word.contains(QLatin1Char('=')))
            continue;
        return i;
    }
    return 0;
}

// `value` as one word of POSIX shell text: in single quotes, each quote as '\''.
QString shellQuoted(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Where a shell's command text stands at a field code: what the value must be written as.
enum class ShellContext { plain, singleQuoted, doubleQuoted, unsafe };

// Follows the shell's quoting from `from` to `to` of `text`, starting in `state`. Inside a
// command substitution, a backquote, a parameter expansion or $'...' the quoting nests in ways a
// value cannot be written into safely; those stay "unsafe" until they close.
struct ShellScanner {
    QList<QChar> open; // '\'', '"', '(' for "$(", '`', '{' for "${", '$' for "$'"
    ShellContext context() const
    {
        for (const QChar c : open) {
            if (c == QLatin1Char('(') || c == QLatin1Char('`') || c == QLatin1Char('{') ||
                c == QLatin1Char('$'))
                return ShellContext::unsafe;
        }
        if (open.isEmpty())
            return ShellContext::plain;
        return open.last() == QLatin1Char('\'') ? ShellContext::singleQuoted
                                                : ShellContext::doubleQuoted;
    }
    void feed(const QString& text, qsizetype& i)
    {
        const QChar c = text[i];
        const QChar top = open.isEmpty() ? QChar() : open.last();
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (top == QLatin1Char('\'')) {
            if (c == QLatin1Char('\''))
                open.removeLast();
            return;
        }
        // $'...' reads backslash escapes, so a quote in a value could end it early.
        if (top == QLatin1Char('$')) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('\''))
                open.removeLast();
            return;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            return;
        }
        if (c == QLatin1Char('$') && next == QLatin1Char('(')) {
            open << QLatin1Char('(');
            ++i;
            return;
        }
        if (c == QLatin1Char('$') && next == QLatin1Char('\'') && top != QLatin1Char('"')) {
            open << QLatin1Char('$');
            ++i;
            return;
        }
        if (c == QLatin1Char('$') && next == QLatin1Char('{')) {
            open << QLatin1Char('{');
            ++i;
            return;
        }
        if (c == QLatin1Char('`')) {
            if (top == QLatin1Char('`'))
                open.removeLast();
            else
                open << c;
            return;
        }
        if (top == QLatin1Char('"')) {
            if (c == QLatin1Char('"'))
                open.removeLast();
            return;
        }
        // A comment runs to the end of its line; a quote inside it opens nothing.
        if (c == QLatin1Char('#') &&
            (i == 0 || QStringLiteral(" \t\n;&|(").contains(text[i - 1]))) {
            while (i + 1 < text.size() && text[i + 1] != QLatin1Char('\n'))
                ++i;
            return;
        }
        if (c == QLatin1Char('}') && top == QLatin1Char('{'))
            open.removeLast();
        else if (c == QLatin1Char(')') && top == QLatin1Char('('))
            open.removeLast();
        else if (c == QLatin1Char('(') && top == QLatin1Char('('))
            open << QLatin1Char('(');
        else if (c == QLatin1Char('\''))
            open << c;
        else if (c == QLatin1Char('"'))
            open << c;
    }
};

std::optional<QString> valueInShell(const QString& value, ShellContext context)
{
    switch (context) {
    case ShellContext::plain:
        return shellQuoted(value);
    case ShellContext::singleQuoted: {
        QString written = value;
        return written.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    }
    case ShellContext::doubleQuoted: {
        QString written;
        for (const QChar c : value) {
            if (QStringLiteral("$`\"\\").contains(c))
                written += QLatin1Char('\\');
            written += c;
        }
        return written;
    }
    case ShellContext::unsafe:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> splitExec(const QString& exec)
{
    const auto words = splitWords(exec);
    if (!words)
        return std::nullopt;
    QStringList texts;
    for (const ExecWord& word : *words)
        texts << word.text;
    return texts;
}

std::optional<QString> startError(const DesktopEntry& entry)
{
    const QString error = commandsFor(entry, {}).error;
    if (error.isEmpty())
        return std::nullopt;
    return error;
}

Commands commandsFor(const DesktopEntry& entry, const QStringList& givenFiles)
{
    const auto split = splitWords(entry.exec);
    if (!split)
        return {{},
                QStringLiteral("the command line of “%1” has an unbalanced quote").arg(entry.id)};
    const QList<ExecWord>& words = *split;
    auto refused = [&entry](const QString& why) {
        return Commands{{}, QStringLiteral("the command line of “%1” %2").arg(entry.id, why)};
    };
    if (words.isEmpty())
        return {{}, QStringLiteral("“%1” names no program to run").arg(entry.id)};
    for (const qsizetype program : {qsizetype(0), programIndex(words)}) {
        for (const QChar code : codesIn(words[program].text)) {
            if (isFileCode(code))
                return refused(QStringLiteral("would run the opened file as its program"));
        }
    }
    const QList<Reader> readers = readersOf(words);

    // A name that begins with "-" is given in a form no program reads as an option.
    QStringList files;
    for (const QString& file : givenFiles)
        files << (file.startsWith(QLatin1Char('/')) ? file : QFileInfo(file).absoluteFilePath());

    bool perFile = false;
    for (const ExecWord& word : words) {
        const QString codes = codesIn(word.text);
        if (codes.contains(QLatin1Char('f')) || codes.contains(QLatin1Char('u')))
            perFile = true;
    }
    // One file each for %f and %u; every file at once otherwise.
    QList<QStringList> fileSets;
    if (perFile && files.size() > 1) {
        for (const QString& file : files)
            fileSets << QStringList{file};
    } else {
        fileSets << files;
    }
    auto urlOf = [](const QString& file) {
        return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    };

    Commands result;
    for (const QStringList& set : fileSets) {
        QStringList arguments;
        for (qsizetype w = 0; w < words.size(); ++w) {
            const ExecWord& word = words[w];
            const Reader reader = readers[w];
            // A field code alone in its word is that word, in quotes or not, unless a shell
            // reads the word.
            if (reader == Reader::data && word.text.size() == 2 &&
                word.text[0] == QLatin1Char('%')) {
                const QChar code = word.text[1];
                if (code == QLatin1Char('f') || code == QLatin1Char('u')) {
                    if (!set.isEmpty())
                        arguments << (code == QLatin1Char('u') ? urlOf(set.first()) : set.first());
                    continue;
                }
                if (code == QLatin1Char('F') || code == QLatin1Char('U')) {
                    for (const QString& file : set)
                        arguments << (code == QLatin1Char('U') ? urlOf(file) : file);
                    continue;
                }
                if (code == QLatin1Char('i')) {
                    if (!entry.icon.isEmpty())
                        arguments << QStringLiteral("--icon") << entry.icon;
                    continue;
                }
            }
            if (reader == Reader::otherShell && !codesIn(word.text).isEmpty())
                return refused(QStringLiteral("gives a file to a shell that cannot take it "
                                              "safely"));
            // Values in a shell's command text, or inside quoted words (which only a program
            // that reads them as shell text would build), go in single quotes.
            const bool quoteValues = reader == Reader::shell || word.quoted;
            ShellScanner scanner;
            QString expanded;
            bool substituted = false;
            for (qsizetype i = 0; i < word.text.size(); ++i) {
                if (word.text[i] != QLatin1Char('%')) {
                    if (reader != Reader::shell) {
                        expanded += word.text[i];
                        continue;
                    }
                    // A backslash before a value would take away the quote it opens with.
                    if (word.text[i] == QLatin1Char('\\') &&
                        scanner.context() != ShellContext::singleQuoted &&
                        word.text.mid(i + 1, 1) == QLatin1String("%")) {
                        if (word.text.mid(i + 2, 1) != QLatin1String("%"))
                            return refused(QStringLiteral("puts a field code where a shell "
                                                          "would read it as a command"));
                        expanded += word.text[i];
                        continue;
                    }
                    const qsizetype from = i;
                    scanner.feed(word.text, i);
                    expanded += word.text.mid(from, i - from + 1);
                    continue;
                }
                const QChar code = i + 1 < word.text.size() ? word.text[i + 1] : QChar();
                ++i;
                QStringList values;
                switch (code.unicode()) {
                case '%':
                    break;
                case 'c':
                    values << entry.name;
                    break;
                case 'k':
                    values << entry.path;
                    break;
                case 'i':
                    if (!entry.icon.isEmpty())
                        values << QStringLiteral("--icon") << entry.icon;
                    break;
                case 'f':
                    if (!set.isEmpty())
                        values << set.first();
                    break;
                case 'u':
                    if (!set.isEmpty())
                        values << urlOf(set.first());
                    break;
                case 'F':
                case 'U':
                    if (!quoteValues)
                        return refused(
                            QStringLiteral("holds the list code “%%1” inside a word").arg(code));
                    for (const QString& file : set)
                        values << (code == QLatin1Char('U') ? urlOf(file) : file);
                    break;
                case 'd':
                case 'D':
                case 'n':
                case 'N':
                case 'v':
                case 'm':
                    substituted = true;
                    break;
                default:
                    return refused(QStringLiteral("holds the unknown or misplaced field code “%%1”")
                                       .arg(code.isNull() ? QString() : QString(code)));
                }
                if (code == QLatin1Char('%')) {
                    expanded += QLatin1Char('%');
                    continue;
                }
                substituted = true;
                const ShellContext context =
                    reader == Reader::shell ? scanner.context() : ShellContext::plain;
                // Known from the line alone, so the entry is marked when it is read.
                if (context == ShellContext::unsafe)
                    return refused(QStringLiteral("puts a field code where a shell would read it "
                                                  "as a command"));
                if (!quoteValues) {
                    expanded += values.join(QLatin1Char(' '));
                    continue;
                }
                QStringList written;
                for (const QString& value : values)
                    written << valueInShell(value, context).value_or(QString());
                expanded += written.join(QLatin1Char(' '));
            }
            // A word of deprecated codes alone goes; an explicit "" stays an empty argument.
            if (expanded.isEmpty() && !word.text.isEmpty() && substituted)
                continue;
            arguments << expanded;
        }
        if (arguments.isEmpty() || arguments.first().isEmpty())
            return {{}, QStringLiteral("“%1” names no program to run").arg(entry.id)};
        const QString programName = arguments.takeFirst();
        result.commands << Command{programName, arguments};
    }
    return result;
}

} // namespace DesktopEntries
} // namespace Platform
