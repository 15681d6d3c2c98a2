#include "KavoListFixture.h"

#include "KavoList/KavoListContentReader.h"
#include "KavoList/KavoListDraft.h"
#include "KavoList/KavoListNewItemEditor.h"
#include "KavoList/KavoListTextView.h"
#include "Platform/InProcessPasteboard.h"
#include "Platform/RichText.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\b Bold} text}");
const QByteArray pngHeader = QByteArrayLiteral("\x89PNG\r\n\x1a\nrest");

} // namespace

class KavoListEditorTest : public KavoListTest {
protected:
    void SetUp() override
    {
        KavoListTest::SetUp();
        isolate();
        makeModel();
        view = std::make_unique<KavoListTextView>();
        draft.setTextView(view.get());
        view->onPayload = [this](const ClipPayload& payload) { draft.take(payload); };
    }
    void TearDown() override
    {
        view.reset();
        KavoListTest::TearDown();
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = scratch.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    std::optional<TextReplacement> item() { return draft.makeItem(sim.clock->now()); }

    KavoListDraft draft;
    std::unique_ptr<KavoListTextView> view;
};

TEST_F(KavoListEditorTest, OnlyTextWithSomethingInItSavesAndItSavesAsTyped)
{
    for (const QString& blank :
         {QString(), QStringLiteral(" \n\t"), QString(QChar::ObjectReplacementCharacter) + u' '}) {
        view->setPlainText(blank);
        EXPECT_FALSE(draft.canSave());
        EXPECT_FALSE(item());
    }
    view->setPlainText(QString());
    QTest::keyClicks(view.get(), QStringLiteral("  hi"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    draft.setShortcut(QStringLiteral("  omw "));
    ASSERT_TRUE(draft.canSave());
    const auto saved = item();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->phrase, QStringLiteral("  hi\n")) << "blanks saved as typed";
    EXPECT_EQ(saved->shortcut, QStringLiteral("omw"));
    EXPECT_FALSE(saved->richTextData) << "typing never formats";

    draft.setTextView(nullptr);
    EXPECT_FALSE(item()) << "no text view, nothing to save";
}

TEST_F(KavoListEditorTest, AnUnchangedFormattedPasteKeepsItsBytesAnEditMakesNewRtf)
{
    draft.take(ClipPayload::richText(rtf, QStringLiteral("Bold text")));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("Bold text"));
    EXPECT_TRUE(view->hasFormatting());
    EXPECT_EQ(item()->richTextData, rtf) << "byte for byte";

    QTest::keyClicks(view.get(), QStringLiteral("!"));
    const auto edited = item();
    ASSERT_TRUE(edited->richTextData);
    EXPECT_NE(*edited->richTextData, rtf);
    const auto read = Platform::RichText::readRtf(*edited->richTextData);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->text().contains(QStringLiteral("!"))) << "the edit is in the new RTF";
    EXPECT_TRUE(read->attributesAt(0).bold) << "and so is the formatting";

    view->selectAll();
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_FALSE(view->hasFormatting()) << "emptied, so what is typed next is plain";
    QTest::keyClicks(view.get(), QStringLiteral("plain"));
    EXPECT_FALSE(item()->richTextData);
}

TEST_F(KavoListEditorTest, AFormattedPasteIntoTextIsSavedAsGeneratedRtf)
{
    view->setPlainText(QStringLiteral("before "));
    view->moveCursor(QTextCursor::End);
    draft.take(ClipPayload::richText(rtf, QStringLiteral("Bold text")));
    EXPECT_FALSE(draft.pastedRich()) << "only a paste into an empty editor is kept";
    const auto saved = item();
    ASSERT_TRUE(saved && saved->richTextData);
    EXPECT_TRUE(saved->richTextData->startsWith("{\\rtf"));
    EXPECT_EQ(saved->phrase, QStringLiteral("before Bold text"));
}

TEST_F(KavoListEditorTest, PicturesWaitInTheDraftAndTextTakesTheirPlace)
{
    view->setPlainText(QStringLiteral("kept"));
    const qint64 revision = draft.textRevision();
    draft.take(ClipPayload::image(pngHeader));
    ASSERT_TRUE(draft.image());
    EXPECT_EQ(draft.image()->type, KavoListTypes::png);
    EXPECT_EQ(draft.textRevision(), revision) << "the text is not touched";
    EXPECT_TRUE(kavoList->items().isEmpty()) << "nothing is saved before Save";
    auto saved = item();
    EXPECT_EQ(saved->kind, ReplacementKind::image);
    EXPECT_EQ(saved->imageData, pngHeader);

    draft.take(ClipPayload::gif(QByteArray("GIF89a...")));
    EXPECT_EQ(item()->imageType, KavoListTypes::gif) << "a GIF is never a still";

    draft.take(ClipPayload::text(QStringLiteral(" more")));
    EXPECT_FALSE(draft.image());
    EXPECT_EQ(view->toPlainText(), QStringLiteral(" morekept")) << "inserted at the cursor";
}

TEST_F(KavoListEditorTest, ResetEmptiesEverythingAndSettersTellOnlyOfChanges)
{
    QSignalSpy changes(&draft, &KavoListDraft::changed);
    draft.setShortcut(QStringLiteral("a"));
    draft.setShortcut(QStringLiteral("a"));
    EXPECT_EQ(changes.count(), 1);
    draft.setOpen(true);
    draft.take(ClipPayload::gif(QByteArray("GIF89a")));
    view->setPlainText(QStringLiteral("text"));
    draft.setTextView(nullptr);
    const qint64 revision = draft.textRevision();
    draft.reset();
    EXPECT_FALSE(draft.isOpen());
    EXPECT_FALSE(draft.image());
    EXPECT_TRUE(draft.shortcut().isEmpty());
    EXPECT_EQ(draft.textRevision(), revision + 1);
}

TEST_F(KavoListEditorTest, PastesAndDropsAllGoThroughTake)
{
    std::optional<QString> note;
    int cancels = 0;
    view->onNote = [&note](const std::optional<QString>& text) { note = text; };
    view->onCancel = [&cancels] { ++cancels; };
    view->setGeneralPasteboard(&kavoList->clipboardPasteboard());

    copyText(QStringLiteral("from the clipboard"));
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("from the clipboard"));
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    const struct {
        const char* what;
        QList<QUrl> files;
        bool image, gif, beep;
    } drops[] = {
        {"one PNG file", {QUrl::fromLocalFile(file("a.png", pngHeader))}, true, false, false},
        {"one GIF file", {QUrl::fromLocalFile(file("b.gif", "GIF89a..."))}, true, true, false},
        {"two files",
         {QUrl::fromLocalFile(file("c.png", pngHeader)),
          QUrl::fromLocalFile(file("d.png", pngHeader))},
         false,
         false,
         true},
        {"not a picture", {QUrl::fromLocalFile(file("e.txt", "words"))}, false, false, true},
    };
    for (const auto& c : drops) {
        SCOPED_TRACE(c.what);
        draft.setImage(std::nullopt);
        const int beeps = view->beeps();
        QMimeData mime;
        mime.setUrls(c.files);
        Platform::InProcessPasteboardBoard board(QStringLiteral("drop"));
        KavoListTextView::fill(board, mime);
        view->take(board);
        EXPECT_EQ(draft.image().has_value(), c.image);
        if (c.image) {
            EXPECT_EQ(draft.image()->isGIF(), c.gif);
            EXPECT_EQ(draft.image()->bytes, c.gif ? QByteArray("GIF89a...") : pngHeader)
                << "the file's bytes unchanged";
        }
        EXPECT_EQ(view->beeps() - beeps, c.beep ? 1 : 0);
    }

    // A GIF link beside RTF is formatted text at once; nothing is downloaded.
    Platform::InProcessPasteboardBoard linked(QStringLiteral("paste"));
    linked.setData(rtf, Platform::PasteboardTypes::rtf);
    linked.setData("<img src=\"https://example.invalid/a.GIF\">", Platform::PasteboardTypes::html);
    EXPECT_TRUE(KavoListContentReader::gifLink(linked));
    const auto payload = KavoListContentReader::immediate(linked);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->kind(), ClipPayload::Case::richText);
    EXPECT_FALSE(note);
}

TEST_F(KavoListEditorTest, APromisedPictureArrivesAfterItsNoteAndAnythingElseSaysSo)
{
    using Outcome = Platform::FilePromises::Received::Outcome;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", scratch.path().toUtf8());
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
        Outcome outcome;
        bool image, gif;
    } drops[] = {
        {"a promised PNG", QStringLiteral("photo.png"), pngHeader, Outcome::saved, true, false},
        {"a promised GIF", QStringLiteral("cat.gif"), QByteArrayLiteral("GIF89a\x01\x00"),
         Outcome::saved, true, true},
        {"a promised document", QStringLiteral("notes.txt"), "words", Outcome::saved, false, false},
        {"a source that fails", QStringLiteral("photo.png"), pngHeader, Outcome::failed, false,
         false},
    };
    for (const auto& c : drops) {
        SCOPED_TRACE(c.what);
        draft.setImage(std::nullopt);
        QList<std::optional<QString>> notes;
        view->onNote = [&notes](const std::optional<QString>& text) { notes.append(text); };
        sim.filePromises->source =
            Platform::sim::SimFilePromises::Source{c.name, c.bytes, c.outcome};
        QMimeData promise;
        promise.setData(QStringLiteral("XdndDirectSave0"), QByteArray());
        QDragEnterEvent entering(QPoint(10, 10), Qt::CopyAction, &promise, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &entering);
        QDropEvent dropping(QPointF(10, 10), Qt::CopyAction, &promise, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &dropping);
        ASSERT_TRUE(waitFor([&notes] { return notes.size() == 2; })) << notes.size();
        EXPECT_EQ(notes.first(), KavoListTextView::gettingImage);
        EXPECT_EQ(notes.last(),
                  c.image ? std::nullopt : std::optional<QString>(KavoListTextView::unreadable));
        EXPECT_EQ(draft.image().has_value(), c.image);
        if (c.image) {
            EXPECT_EQ(draft.image()->isGIF(), c.gif);
            EXPECT_EQ(draft.image()->bytes, c.bytes) << "the file's bytes unchanged";
        }
        // Each receipt's folder goes once its file was read.
        EXPECT_TRUE(QDir(scratch.path())
                        .entryList({QStringLiteral("KavoListDrop-*")}, QDir::Dirs)
                        .isEmpty());
    }
    qputenv("TMPDIR", previousTemp);
}

TEST_F(KavoListEditorTest, TheFormShowsThePlaceholderThePictureAndTheWarning)
{

    kavoList->add(TextReplacement::text(QStringLiteral("omw"), QStringLiteral("x"), QDateTime()));
    KavoListDraft formDraft;
    int saves = 0;
    int cancels = 0;
    KavoListNewItemEditor editor(
        formDraft, *kavoList, [&saves] { ++saves; }, [&cancels] { ++cancels; });
    EXPECT_EQ(formDraft.textView(), editor.textView());
    EXPECT_FALSE(editor.placeholderLabel()->isHidden());
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    QTest::keyClicks(editor.textView(), QStringLiteral(" "));
    EXPECT_TRUE(editor.placeholderLabel()->isHidden()) << "a single space hides it";
    EXPECT_FALSE(editor.saveButton()->isEnabled()) << "blank text does not save";
    QTest::keyClicks(editor.textView(), QStringLiteral("hi"));
    EXPECT_TRUE(editor.saveButton()->isEnabled());

    formDraft.take(ClipPayload::gif(QByteArray("GIF89a")));
    EXPECT_TRUE(editor.textView()->isReadOnly());
    ASSERT_NE(editor.removeImageButton(), nullptr);
    EXPECT_EQ(editor.removeImageButton()->toolTip(),
              QStringLiteral("Remove the GIF and type text instead"));
    editor.removeImageButton()->click();
    EXPECT_FALSE(formDraft.image());
    EXPECT_FALSE(editor.textView()->isReadOnly());
    EXPECT_EQ(editor.textView()->toPlainText(), QStringLiteral(" hi")) << "the text came back";

    QTest::keyClicks(editor.shortcutField(), QStringLiteral(" OMW"));
    EXPECT_EQ(formDraft.shortcut(), QStringLiteral(" OMW"));
    EXPECT_FALSE(editor.conflictLabel()->isHidden());
    editor.saveButton()->click();
    QTest::keyClick(editor.textView(), Qt::Key_Escape);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 1);
}
