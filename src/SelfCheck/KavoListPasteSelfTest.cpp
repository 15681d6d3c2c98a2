#include "SelfCheck/KavoListPasteSelfTest.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "KavoList/KavoListContentReader.h"
#include "KavoList/KavoListDraft.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPaste.h"
#include "KavoList/KavoListStore.h"
#include "KavoList/KavoListTextView.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/NestedWait.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <chrono>

namespace KavoListPasteSelfTest {

namespace {

using namespace Fixtures;
namespace Types = Platform::PasteboardTypes;

// Longest wait for a paste or a download that should end well within it.
constexpr int awaitLimitMilliseconds = 30'000;

// Starts something that reports its end through the function it is handed, and lets the event
// loop run until it did (or the limit passed).
void await(const std::function<void(std::function<void()>)>& start)
{
    Platform::NestedWait wait;
    QPointer<Platform::NestedWait> alive(&wait);
    start([alive] {
        if (alive)
            alive->finish();
    });
    wait.run(std::chrono::milliseconds(awaitLimitMilliseconds));
}

QString listed(const QStringList& types)
{
    return u'[' + types.join(QStringLiteral(", ")) + u']';
}

QString optionalText(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("nil");
}

// The flat RTFD of the styled text (and `gap` after it) with one PNG picture.
QByteArray styledRtfd(const QString& gap)
{
    Platform::AttributedText text = styled();
    if (!gap.isEmpty())
        text.append(gap, text.attributesAt(text.text().size() - 1));
    return Platform::RichText::writeRtfdContainer(
        {Platform::RichText::writeRtf(text), {{QStringLiteral("Attachment 1.png"), png()}}});
}

// Puts the snippet on the board as a paste does; a snippet without a writer leaves it empty.
void write(const TextReplacement& snippet, Platform::PasteboardBoard& board)
{
    if (const auto writer = KavoListPaste::writer(snippet))
        (*writer)(board);
}

TextReplacement textSnippet(const QString& phrase, const std::optional<QByteArray>& rich)
{
    TextReplacement snippet = TextReplacement::text({}, phrase, Platform::clock().now());
    snippet.richTextData = rich;
    return snippet;
}

TextReplacement imageSnippet(const QByteArray& bytes, const QString& type)
{
    return TextReplacement::image({}, bytes, type, Platform::clock().now());
}

// ---- The paste writer ---------------------------------------------------------------------

void checkWriter(Report& report, KavoListModel& model)
{
    const QByteArray rtfBytes = Platform::RichText::writeRtf(styled());
    const QByteArray htmlBytes =
        (QStringLiteral("<html><body><b>Bold</b>, <i>italic</i> and a <a href=\"") + linkAddress +
         QStringLiteral("\">link</a></body></html>"))
            .toUtf8();
    const QByteArray rtfdBytes = styledRtfd(QStringLiteral(" "));

    {
        auto board = freshBoard();
        write(textSnippet(richPhrase, rtfBytes), *board);
        const QStringList types = writtenTypes(*board);
        report.check(QStringLiteral("RTF is written first under public.rtf, byte for byte"),
                     types.value(0) == Types::rtf && board->data(Types::rtf) == rtfBytes);
        report.check(QStringLiteral("RTF carries a plain-text alternative"),
                     board->string() == richPhrase);
        const auto text = pasted(*board);
        // Our rich text keeps no link targets in RTF: the check asks for what RTF keeps.
        report.check(QStringLiteral("RTF pastes with bold and italic intact"),
                     isBold(*text, QStringLiteral("Bold")) &&
                         text->find(QStringLiteral("italic")).charFormat().fontItalic(),
                     [&text] { return text->toPlainText(); });
    }
    {
        auto board = freshBoard();
        write(textSnippet(richPhrase, htmlBytes), *board);
        const QStringList types = writtenTypes(*board);
        report.check(QStringLiteral("HTML is written first under public.html, byte for byte"),
                     types.value(0) == Types::html && board->data(Types::html) == htmlBytes,
                     [&types] { return listed(types); });
        const auto copy = board->data(Types::rtf);
        report.check(QStringLiteral("HTML is never labelled as RTF"),
                     !copy || Platform::RichTextFormat::detect(*copy) ==
                                  Platform::RichTextFormat::Kind::rtf);
        report.check(QStringLiteral("HTML carries an RTF copy and plain text"),
                     copy.has_value() && board->string() == richPhrase);
        const auto text = pasted(*board);
        report.check(QStringLiteral("HTML pastes with bold and link intact"),
                     isBold(*text, QStringLiteral("Bold")) && hasLink(*text),
                     [&text] { return text->toPlainText(); });
    }
    report.check(QStringLiteral("fixture: flat RTFD is detected as RTFD"),
                 Platform::RichTextFormat::detect(rtfdBytes) ==
                     Platform::RichTextFormat::Kind::rtfd);
    {
        auto board = freshBoard();
        write(textSnippet(richPhrase, rtfdBytes), *board);
        const QStringList types = writtenTypes(*board);
        report.check(
            QStringLiteral("RTFD is written first under com.apple.flat-rtfd, byte for byte"),
            types.value(0) == Types::flatRtfd && board->data(Types::flatRtfd) == rtfdBytes,
            [&types] { return listed(types); });
        report.check(QStringLiteral("RTFD carries an RTF copy and plain text"),
                     board->data(Types::rtf).has_value() && board->string() == richPhrase);
        const auto text = pasted(*board);
        report.check(QStringLiteral("RTFD pastes with its image and its bold text"),
                     attachments(*text).size() == 1 && isBold(*text, QStringLiteral("Bold")),
                     [&text] { return text->toPlainText(); });
    }
    {
        auto board = freshBoard();
        write(textSnippet(QStringLiteral("Just text"), std::nullopt), *board);
        report.check(QStringLiteral("a plain phrase is written as plain text only"),
                     writtenTypes(*board) == QStringList{Types::plainText} &&
                         board->string() == QStringLiteral("Just text"));
    }
    const QByteArray pngBytes = png();
    {
        auto board = freshBoard();
        write(imageSnippet(pngBytes, Types::png), *board);
        report.check(QStringLiteral("a PNG is written under public.png, byte for byte"),
                     writtenTypes(*board) == QStringList{Types::png} &&
                         board->data(Types::png) == pngBytes);
        report.check(QStringLiteral("a PNG pastes as an image"),
                     attachments(*pasted(*board)).size() == 1);
    }
    const QByteArray gifBytes = animatedGIF(3);
    report.check(QStringLiteral("fixture: the GIF has 3 frames"), imageCount(gifBytes) == 3);
    {
        auto board = freshBoard();
        write(imageSnippet(gifBytes, Types::gif), *board);
        const QStringList types = writtenTypes(*board);
        report.check(
            QStringLiteral("a GIF is written as a GIF only (never re-encoded to PNG or TIFF)"),
            types == QStringList{Types::gif} && board->data(Types::gif) == gifBytes,
            [&types] { return listed(types); });
        const auto onBoard = board->data(Types::gif);
        report.check(QStringLiteral("a pasted GIF keeps every frame"),
                     onBoard && imageCount(*onBoard) == 3);
        const auto pictures = attachments(*pasted(*board));
        report.check(QStringLiteral("a GIF pastes into a text view as an image"),
                     pictures.size() == 1);
        const int frames = pictures.isEmpty() ? 0 : imageCount(pictures.first());
        report.check(QStringLiteral("the pasted GIF is still animated"), frames == 3,
                     [frames] { return QStringLiteral("frames: %1").arg(frames); });
    }
    {
        auto board = freshBoard();
        const QString webp = QStringLiteral("org.webmproject.webp");
        write(imageSnippet(QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), webp), *board);
        report.check(
            QStringLiteral("an image of another type keeps its own type (not relabelled PNG)"),
            writtenTypes(*board) == QStringList{webp});
    }

    // Text expansion looks the two shortcuts up in the running app's store.
    const QDateTime now = Platform::clock().now();
    TextReplacement typedSnippet =
        TextReplacement::text(QStringLiteral("zqplain"), QStringLiteral("typed phrase"), now);
    TextReplacement formatted = TextReplacement::text({}, richPhrase, now);
    formatted.richTextData = htmlBytes;
    formatted.shortcut = QStringLiteral("zqrich");
    typedSnippet = model.container().insert(typedSnippet);
    formatted = model.container().insert(formatted);

    const auto plainExpansion = model.expandedReplacement(QStringLiteral("zqplain"));
    report.check(QStringLiteral("a plain shortcut is still typed, not pasted"),
                 plainExpansion && plainExpansion->kind == ReplacementExpansion::Kind::text &&
                     plainExpansion->text == QStringLiteral("typed phrase"));
    const auto richExpansion = model.expandedReplacement(QStringLiteral("zqrich"));
    bool pastesHTML = false;
    if (richExpansion && richExpansion->kind == ReplacementExpansion::Kind::paste &&
        richExpansion->write) {
        auto board = freshBoard();
        richExpansion->write(*board);
        pastesHTML =
            writtenTypes(*board).value(0) == Types::html && board->data(Types::html) == htmlBytes;
    }
    report.check(QStringLiteral("a formatted shortcut pastes its original HTML"), pastesHTML);
    model.container().remove({typedSnippet.storeRow, formatted.storeRow});
}

// ---- The New Item editor ------------------------------------------------------------------

// An open, empty New Item editor that is never shown.
struct Editor {
    std::unique_ptr<KavoListDraft> draft = std::make_unique<KavoListDraft>();
    std::unique_ptr<KavoListTextView> view = std::make_unique<KavoListTextView>();

    Editor()
    {
        view->setGeometry(0, 0, 360, 150);
        view->setAcceptRichText(true);
        QPointer<KavoListDraft> weak(draft.get());
        view->onPayload = [weak](const ClipPayload& payload) {
            if (weak)
                weak->take(payload);
        };
        view->onChange = [weak] {
            if (weak)
                weak->bumpTextRevision();
        };
        draft->setTextView(view.get());
        draft->reset();
        draft->setOpen(true);
    }

    void paste(const Platform::PasteboardBoard& board)
    {
        if (const auto payload = KavoListContentReader::immediate(board))
            draft->take(*payload);
    }
    // As the keyboard types: at the selection, in the format there.
    void type(const QString& text)
    {
        QTextCursor cursor = view->textCursor();
        cursor.insertText(text);
        view->setTextCursor(cursor);
    }
    std::optional<TextReplacement> item() const { return draft->makeItem(Platform::clock().now()); }
};

QString kindName(const std::optional<TextReplacement>& item)
{
    return item ? ReplacementKinds::rawValue(item->kind) : QStringLiteral("nil");
}

// Serves the files of a folder over loopback HTTP, for the GIF download rows.
class FolderServer {
public:
    explicit FolderServer(QString folder) : folder_(std::move(folder))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { serve(); });
        server_.listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString& name) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(name));
    }

private:
    void serve()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n"))
                    return;
                const QByteArray path = request->split(' ').value(1);
                QFile file(folder_ + u'/' + QString::fromUtf8(path.mid(1)));
                const bool found = !path.contains("..") && file.open(QIODevice::ReadOnly);
                const QByteArray body = found ? file.readAll() : QByteArray();
                socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                              QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QString folder_;
    QTcpServer server_;
};

QByteArray fetched(const QUrl& url)
{
    QByteArray result;
    QObject context;
    await([&](std::function<void()> done) {
        KavoListContentReader::fetchGIF(url, &context, [&result, done](const QByteArray& bytes) {
            result = bytes;
            done();
        });
    });
    return result;
}

void checkNewItemEditor(Report& report, ClipboardModel& clipboard, KavoListModel& kavoList)
{
    const qsizetype clipsBefore = clipboard.items().size();
    const qsizetype itemsBefore = kavoList.items().size();
    const auto itemCount = [&kavoList] { return kavoList.items().size(); };

    {
        Editor editor;
        report.check(QStringLiteral("New Item: an empty editor can't be saved"),
                     !editor.draft->canSave() && !editor.item());
        editor.type(QStringLiteral("on my way"));
        const auto item = editor.item();
        report.check(QStringLiteral("New Item: typed text saves as plain text"),
                     item && item->kind == ReplacementKind::text &&
                         item->phrase == QStringLiteral("on my way") && !item->richTextData);
    }

    const QByteArray rtfBytes = Platform::RichText::writeRtf(styled());
    const QByteArray htmlBytes = (QStringLiteral("<b>Bold</b>, <i>italic</i> and a <a href=\"") +
                                  linkAddress + QStringLiteral("\">link</a>"))
                                     .toUtf8();
    const QByteArray rtfdBytes = styledRtfd(QString());
    const QList<std::tuple<QString, QByteArray, QString>> formats{
        {QStringLiteral("RTF"), rtfBytes, Types::rtf},
        {QStringLiteral("HTML"), htmlBytes, Types::html},
        {QStringLiteral("RTFD"), rtfdBytes, Types::flatRtfd},
    };
    for (const auto& [label, bytes, type] : formats) {
        Editor editor;
        auto board = freshBoard();
        board->setData(bytes, type);
        board->setString(richPhrase);
        editor.paste(*board);
        const auto item = editor.item();
        const QTextDocument& shown = *editor.view->document();
        report.check(QStringLiteral("New Item: pasted %1 shows formatted in the editor").arg(label),
                     isBold(shown, QStringLiteral("Bold")),
                     [&shown] { return shown.toPlainText(); });
        report.check(QStringLiteral("New Item: pasted %1 saves its original bytes").arg(label),
                     item && item->richTextData == bytes &&
                         item->phrase.contains(QStringLiteral("Bold")),
                     [&item, &bytes] {
                         return QStringLiteral("kind %1, bytes %2 vs %3")
                             .arg(kindName(item))
                             .arg(item && item->richTextData ? item->richTextData->size() : 0)
                             .arg(bytes.size());
                     });
    }
    {
        Editor editor;
        auto board = freshBoard();
        board->setData(rtfBytes, Types::rtf);
        editor.paste(*board);
        QTextCursor end = editor.view->textCursor();
        end.movePosition(QTextCursor::End);
        editor.view->setTextCursor(end);
        editor.type(QString::fromUtf8(" — edited"));
        const auto item = editor.item();
        bool kept = false;
        if (item && item->richTextData) {
            if (const auto read = Platform::RichText::readRtf(*item->richTextData)) {
                QTextDocument document;
                read->fillDocument(document);
                kept = isBold(document, QStringLiteral("Bold")) &&
                       document.toPlainText().contains(QStringLiteral("edited"));
            }
        }
        report.check(QStringLiteral("New Item: text edited after a formatted paste keeps its "
                                    "formatting and the edit"),
                     kept && item->phrase.contains(QStringLiteral("edited")));
    }

    const QByteArray image = png();
    const QByteArray gifBytes = animatedGIF(4);
    {
        Editor editor;
        auto board = freshBoard();
        board->setData(image, Types::png);
        editor.paste(*board);
        const auto item = editor.item();
        const auto& held = editor.draft->image();
        report.check(QStringLiteral("New Item: a pasted image is held for review, not saved"),
                     held && !held->isGIF() && itemCount() == itemsBefore);
        const bool same = item && item->kind == ReplacementKind::image &&
                          item->imageData == image && item->imageType == Types::png;
        report.check(QStringLiteral("New Item: a pasted image saves as that image, byte for byte"),
                     same, [&item] { return optionalText(item ? item->imageType : std::nullopt); });
    }
    {
        Editor editor;
        auto board = freshBoard();
        board->setData(gifBytes, ClipboardMonitor::gifType);
        board->setData(png(), Types::png);
        editor.paste(*board);
        const auto item = editor.item();
        report.check(QStringLiteral("New Item: a pasted GIF stays a GIF (not a still)"),
                     item && item->imageType == Types::gif && item->imageData == gifBytes &&
                         imageCount(*item->imageData) == 4);
    }

    const QString folder = Platform::paths().tempDirectory() +
                           QStringLiteral("/KavoListEditorTest-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    const auto writeFile = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return folder + u'/' + name;
    };
    const QString wavePath = writeFile(QStringLiteral("wave.gif"), gifBytes);
    const QString dotPath = writeFile(QStringLiteral("dot.png"), image);
    const QList<std::tuple<QString, QString, QByteArray, QString>> dropped{
        {QStringLiteral("GIF"), wavePath, gifBytes, Types::gif},
        {QStringLiteral("image"), dotPath, image, Types::png},
    };
    for (const auto& [label, path, bytes, type] : dropped) {
        Editor editor;
        auto board = freshBoard();
        board->setData(QUrl::fromLocalFile(path).toEncoded() + "\r\n", Types::fileUrl);
        editor.paste(*board);
        const auto item = editor.item();
        report.check(QStringLiteral("New Item: a dropped %1 file is taken as-is").arg(label),
                     item && item->imageData == bytes && item->imageType == type);
    }
    {
        auto board = freshBoard();
        board->setString(QStringLiteral("<img src=\"https://example.com/wave.gif\">"), Types::html);
        const auto link = KavoListContentReader::gifLink(*board);
        report.check(
            QStringLiteral("New Item: a copied image whose source is a GIF link is recognised"),
            link && link->fileName() == QStringLiteral("wave.gif"));
        // A copied address is a URI list with the address as its text.
        const auto copyAddress = [&board](const QString& address) {
            board->clearContents();
            board->setData(address.toUtf8() + "\r\n", Types::fileUrl);
            board->setString(address);
        };
        copyAddress(QStringLiteral("https://example.com/article.html"));
        report.check(
            QStringLiteral("New Item: a link to a web page is never treated as a GIF to fetch"),
            !KavoListContentReader::gifLink(*board));
        copyAddress(QStringLiteral("ftp://example.com/wave.gif"));
        report.check(QStringLiteral("New Item: only http(s) GIF links are fetched"),
                     !KavoListContentReader::gifLink(*board));
    }
    {
        // Downloads go over http(s) only, so the two files are served on loopback.
        FolderServer server(folder);
        const QByteArray wave = fetched(server.url(QStringLiteral("wave.gif")));
        const QByteArray dot = fetched(server.url(QStringLiteral("dot.png")));
        QDir(folder).removeRecursively();
        report.check(
            QStringLiteral("New Item: a fetched GIF link is kept only if it really is a GIF"),
            wave == gifBytes && dot.isEmpty());
    }
    {
        Editor editor;
        editor.type(QStringLiteral("never saved"));
        editor.draft->reset();
        report.check(QStringLiteral("New Item: Cancel saves nothing"),
                     !editor.draft->isOpen() && itemCount() == itemsBefore);
    }
    {
        Editor editor;
        auto saveBoard = freshBoard();
        saveBoard->setData(htmlBytes, Types::html);
        editor.paste(*saveBoard);
        editor.draft->setShortcut(QStringLiteral("zqnewitem"));
        auto item = editor.item();
        if (item)
            *item = kavoList.container().insert(*item);
        report.check(QStringLiteral("New Item: Save adds it to Kavo List"),
                     item && itemCount() == itemsBefore + 1);
        if (item) {
            const auto expansion = kavoList.expandedReplacement(QStringLiteral("zqnewitem"));
            bool pastesHTML = false;
            if (expansion && expansion->kind == ReplacementExpansion::Kind::paste &&
                expansion->write) {
                auto board = freshBoard();
                expansion->write(*board);
                pastesHTML = board->data(Types::html) == htmlBytes;
            }
            report.check(QStringLiteral("New Item: its shortcut expands into it, formatting kept"),
                         pastesHTML);

            std::optional<TextReplacement> reread;
            if (const auto second = KavoListStore::makeContainer())
                reread = second->item(item->id);
            report.check(QStringLiteral("New Item: it's still there after a restart (read back "
                                        "from the store)"),
                         reread && reread->richTextData == htmlBytes &&
                             reread->shortcut == QStringLiteral("zqnewitem"));
            report.check(QStringLiteral("New Item: it carries everything sync sends"),
                         reread && reread->kind == ReplacementKind::text && reread->richTextData &&
                             reread->updatedAt <= Platform::clock().now());
            kavoList.container().remove({item->storeRow});
        }
    }
    report.check(QStringLiteral("New Item: Clipboard History is untouched"),
                 clipboard.items().size() == clipsBefore);
}

// ---- The clipboard around a paste ---------------------------------------------------------

void checkClipboardIntegrity(Report& report)
{
    auto board = freshBoard();
    ClipboardModel scratch(ClipboardStore::inMemory(), *board);
    const QString previous = QStringLiteral("what was on the clipboard");
    const QString meanwhile = QStringLiteral("copied meanwhile");
    board->clearContents();
    board->setString(previous);
    CheckWaits::rest(1200);
    const qsizetype recorded = scratch.items().size();
    report.check(QStringLiteral("fixture: the monitor recorded the existing clipboard"),
                 recorded == 1, [recorded] { return QStringLiteral("history: %1").arg(recorded); });

    TextReplacement snippet =
        TextReplacement::text({}, QStringLiteral("Bold text"), Platform::clock().now());
    snippet.richTextData = QByteArray("<b>Bold</b> text");
    QStringList seen;
    await([&](std::function<void()> done) {
        scratch.pasteWithoutDisturbingClipboard(
            *KavoListPaste::writer(snippet),
            [&seen, &board](std::function<void()> pasted) {
                seen = board->types();
                pasted();
            },
            done);
    });
    CheckWaits::rest(1500);
    report.check(QStringLiteral("during the paste, the app sees the original HTML first"),
                 seen.value(0) == Types::html, [&seen] { return listed(seen); });
    const QStringList after = writtenTypes(*board);
    report.check(QStringLiteral("after the paste, the previous clipboard is back"),
                 board->string() == previous && after == QStringList{Types::plainText},
                 [&after] { return listed(after); });
    report.check(QStringLiteral("a Kavo List paste adds nothing to Clipboard history"),
                 scratch.items().size() == recorded,
                 [&scratch] { return QStringLiteral("history: %1").arg(scratch.items().size()); });

    await([&](std::function<void()> done) {
        scratch.pasteWithoutDisturbingClipboard(
            *KavoListPaste::writer(snippet),
            [&board, &meanwhile](std::function<void()> pasted) {
                board->clearContents();
                board->setString(meanwhile);
                pasted();
            },
            done);
    });
    CheckWaits::rest(1500);
    report.check(QStringLiteral("a copy made during the paste is left on the clipboard"),
                 board->string() == meanwhile);
    qsizetype copies = 0;
    QStringList texts;
    for (const auto& clip : scratch.items()) {
        copies += clip->text() == meanwhile ? 1 : 0;
        texts << u'"' + clip->text() + u'"';
    }
    report.check(QStringLiteral("a copy made during the paste is recorded once"),
                 copies == 1 && scratch.items().size() == recorded + 1, [&texts] {
                     return QStringLiteral("history: [") + texts.join(QStringLiteral(", ")) + u']';
                 });
    scratch.monitor().stop();
}

void runChecks(ClipboardModel& clipboard, KavoListModel& kavoList)
{
    Report report;
    checkWriter(report, kavoList);
    checkNewItemEditor(report, clipboard, kavoList);
    checkClipboardIntegrity(report);
    auto& process = Platform::process();
    process.writeStandardOutput((report.summary() + u'\n').toUtf8());
    process.exit(report.exitStatus());
}

} // namespace

void run(ClipboardModel& clipboard, KavoListModel& kavoList)
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("KavoListPasteSelfTest.run"));
    auto& process = Platform::process();
    process.setStandardOutputLineBuffered();
    if (!AppStoreOverride::isOverridden()) {
        process.writeStandardOutput(
            "PASTE SELFTEST refused: set APP_STORE to a scratch directory\n");
        process.exit(1);
        return;
    }
    QPointer<ClipboardModel> history(&clipboard);
    QTimer::singleShot(0, &kavoList, [history, &kavoList] {
        if (history)
            runChecks(*history, kavoList);
    });
}

} // namespace KavoListPasteSelfTest
