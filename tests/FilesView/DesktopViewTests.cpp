#include "FilesViewSupport.h"

#include "Files/DesktopSettings.h"
#include "Files/FileCard.h"
#include "Files/FloatingDesktopState.h"
#include "Files/FloatingDesktopView.h"
#include "Floating/Pieces/CapsuleCollection.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cerrno>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

} // namespace

// The Desktop tool over a fixture folder: a PDF, a picture, a screenshot, a text and a folder.
class DesktopViewTest : public FilesViewTest {
protected:
    void SetUp() override
    {
        FilesViewTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const char* name :
             {"Report.pdf", "photo.png", "Screenshot 2026-01-02 at 10.00.00.png", "notes.txt"})
            touch(dir.filePath(QString::fromLatin1(name)));
        QDir(dir.path()).mkdir(QStringLiteral("Projects"));
        useFolder(dir.path());
    }
    void TearDown() override
    {
        select(std::nullopt);
        // The shared state outlives the test: nothing of it may run on after its services.
        state().index().stop();
        FolderIndex::waitForBackgroundWorkForTesting();
        FloatingDesktopState::waitForBackgroundReadsForTesting();
        QCoreApplication::processEvents();
        FilesViewTest::TearDown();
    }
    static FloatingDesktopState& state() { return FloatingDesktopState::shared(); }
    void useFolder(const QString& folder)
    {
        state().useFolderForTesting(folder);
        ASSERT_TRUE(QTest::qWaitFor([] {
            return state().index().status() != FolderIndex::Status::loading &&
                   state().index().status() != FolderIndex::Status::idle;
        }));
    }
    void select(std::optional<FileCategory> category)
    {
        if (state().selectedCategory() != category)
            state().select(category ? category : state().selectedCategory());
    }
    std::unique_ptr<FloatingDesktopView> makeView(FloatingCollectionEdge edge)
    {
        layout.setEdge(edge);
        return std::make_unique<FloatingDesktopView>(state(), layout);
    }

    QTemporaryDir dir;
    FloatingCollectionLayout layout;
};

TEST_F(DesktopViewTest, TheCapsulesCountTheirFilesOnceTheFolderIsRead)
{
    auto view = makeView(FloatingCollectionEdge::top);
    QStringList counts;
    QStringList helps;
    for (CollectionCapsule* capsule : view->capsules()) {
        counts.append(capsule->countText());
        helps.append(capsule->toolTip());
    }
    EXPECT_EQ(counts, (QStringList{"1", "1", "0", "1", "1"}));
    EXPECT_TRUE(helps.at(2).contains(QLatin1String("Show Movies on the Desktop")));

    useFolder(dir.filePath(QStringLiteral("gone")));
    for (CollectionCapsule* capsule : view->capsules())
        EXPECT_TRUE(capsule->countText().isEmpty()) << capsule->title().toStdString();
}

TEST_F(DesktopViewTest, TheGalleryShowsOneThingForEachStateOfTheFolder)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        FileCategory category;
        GalleryBody::Content content;
        QString title;
    } cases[] = {
        {"files", [] {}, FileCategory::images, GalleryBody::Content::cards, {}},
        {"an empty category", [] {}, FileCategory::movies, GalleryBody::Content::empty,
         QStringLiteral("No Movies on the Desktop")},
        {"no screenshots yet",
         [this] { QFile::remove(dir.filePath("Screenshot 2026-01-02 at 10.00.00.png")); },
         FileCategory::screenshots, GalleryBody::Content::empty,
         QStringLiteral("No Screenshots on the Desktop")},
        {"a missing folder", [this] { useFolder(dir.filePath(QStringLiteral("gone"))); },
         FileCategory::pdfs, GalleryBody::Content::missing, QStringLiteral("No Desktop folder")},
        {"a folder that may not be read",
         [this] {
             sim.fileMetadata->setListError(EACCES);
             useFolder(dir.path());
         },
         FileCategory::pdfs,
         GalleryBody::Content::denied,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        state().index().rescan();
        ASSERT_TRUE(QTest::qWaitFor([] { return state().index().fullScans() > 0; }));
        QTest::qWait(0);
        select(c.category);
        auto view = makeView(FloatingCollectionEdge::top);
        GalleryBody* gallery = view->gallery();
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->gallery()->content() == c.content; }));
        gallery = view->gallery();
        if (auto* message = qobject_cast<MessageCard*>(gallery->shown())) {
            EXPECT_EQ(message->titleLabel()->text(), c.title);
            const bool hint = c.category == FileCategory::screenshots;
            EXPECT_EQ(message->messageLabel() != nullptr,
                      hint || c.content == GalleryBody::Content::missing);
        }
        if (c.content == GalleryBody::Content::denied) {
            EXPECT_NE(qobject_cast<PermissionCard*>(gallery->shown()), nullptr);
        }
        if (c.content == GalleryBody::Content::cards) {
            ASSERT_NE(gallery->carousel(), nullptr);
            auto* card = qobject_cast<FileCard*>(gallery->carousel()->card(0));
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->entry().name, QStringLiteral("photo.png"));
        }
        sim.fileMetadata->setListError(0);
        useFolder(dir.path());
    }
}

namespace {
QStringList& layoutWarnings()
{
    static QStringList warnings;
    return warnings;
}
void recordLayoutWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("Negative sizes")))
        layoutWarnings() << message;
}
} // namespace

TEST_F(DesktopViewTest, CaptureStandsUnderTheGalleryOrUnderTheCapsuleColumn)
{
    // Its hidden problem line asks for no impossible size as it is laid out.
    layoutWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLayoutWarnings);
    struct Case {
        FloatingCollectionEdge edge;
        bool inColumn;
    } cases[] = {{FloatingCollectionEdge::top, false},
                 {FloatingCollectionEdge::bottom, false},
                 {FloatingCollectionEdge::left, true},
                 {FloatingCollectionEdge::right, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.edge));
        select(std::nullopt);
        auto view = makeView(c.edge);
        EXPECT_EQ(view->capture(), nullptr); // nothing open: no Capture button
        select(FileCategory::screenshots);
        CaptureCapsule* capture = view->capture();
        ASSERT_NE(capture, nullptr);
        const bool inCapsules =
            capture->parentWidget() &&
            capture->parentWidget()->objectName() == QLatin1String("desktop.capsuleGroup");
        EXPECT_EQ(inCapsules, c.inColumn);
        EXPECT_EQ(capture->button()->toolTip(), CaptureCapsule::help);
        select(FileCategory::images);
        EXPECT_EQ(view->capture(), nullptr);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(layoutWarnings(), QStringList());
}

TEST_F(DesktopViewTest, TheControlsAndCapsulesSayWhatAPressWillDo)
{
    EXPECT_EQ(FloatingDesktopView::folderHelp(std::nullopt),
              QStringLiteral("Show the Desktop in the file manager"));
    EXPECT_EQ(FloatingDesktopView::folderHelp(FileCategory::documents),
              QStringLiteral("Show Documents in the file manager"));
    EXPECT_EQ(FloatingDesktopView::capsuleHelp(FileCategory::pdfs, true),
              QStringLiteral("Hide PDFs"));
    EXPECT_EQ(FloatingDesktopView::capsuleHelp(FileCategory::screenshots, false),
              QStringLiteral("Show Screenshots on the Desktop"));
    EXPECT_EQ(CaptureCapsule::noteText(std::nullopt, false), std::nullopt);
    EXPECT_EQ(CaptureCapsule::noteText(QStringLiteral("/home/a/Desktop"), true), std::nullopt);
    EXPECT_EQ(CaptureCapsule::noteText(QStringLiteral("/home/a/Pictures/"), false),
              QStringLiteral("Screenshots save to Pictures"));
}

TEST_F(DesktopViewTest, TheCaptureNoteFollowsWhereScreenshotsGoAsEachOpeningReadsIt)
{
    select(FileCategory::screenshots);
    auto view = makeView(FloatingCollectionEdge::top);
    CaptureCapsule* capture = view->capture();
    ASSERT_NE(capture, nullptr);
    struct Case {
        const char* name;
        std::optional<QString> location;
        std::optional<QString> note;
    };
    const Case cases[] = {
        {"another folder", dir.filePath(QStringLiteral("Pictures")),
         QStringLiteral("Screenshots save to Pictures")},
        {"the shown folder", dir.path(), std::nullopt},
        {"another again", dir.filePath(QStringLiteral("Shots")),
         QStringLiteral("Screenshots save to Shots")},
        {"none set", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.screenshots->folder = c.location;
        state().opened();
        ASSERT_TRUE(FloatingDesktopState::waitForBackgroundReadsForTesting());
        QCoreApplication::processEvents();
        EXPECT_EQ(capture->note()->isVisibleTo(capture), c.note.has_value());
        if (c.note) {
            EXPECT_EQ(capture->note()->text(), *c.note);
        }
    }
}

TEST_F(DesktopViewTest, AFileAddedToTheFolderJoinsTheStripKeepingTheCardsBuilt)
{
    select(FileCategory::images);
    auto view = makeView(FloatingCollectionEdge::top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->gallery()->carousel() != nullptr; }));
    FloatingCarousel* strip = view->gallery()->carousel();
    QWidget* first = strip->card(0);
    ASSERT_NE(first, nullptr);
    touch(dir.filePath(QStringLiteral("newer.png")));
    state().index().rescan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->paging().ids().size() == 2; }));
    // The old card moved to the second place, the new file has a card of its own in front.
    EXPECT_EQ(strip->card(1), first);
    auto* front = qobject_cast<FileCard*>(strip->card(0));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->entry().name, QStringLiteral("newer.png"));
    EXPECT_EQ(qobject_cast<FileCard*>(first)->index(), 1);
}

TEST_F(DesktopViewTest, AnOpeningOnAnotherDayWritesTheCaptionsAgain)
{
    // The files were made just now: today's show their time, and from tomorrow their date.
    sim.clock->nowValue = QDateTime::currentDateTime();
    select(FileCategory::images);
    auto view = makeView(FloatingCollectionEdge::top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->gallery()->carousel() != nullptr; }));
    auto* card = qobject_cast<FileCard*>(view->gallery()->carousel()->card(0));
    ASSERT_NE(card, nullptr);
    const auto caption = [&] {
        return FileCard::metadata(card->entry(), std::nullopt, sim.clock->nowValue);
    };
    const QString today = caption();
    state().opened();
    EXPECT_EQ(card->accessibleName(), card->entry().name + QStringLiteral(", ") + today);
    sim.clock->nowValue = sim.clock->nowValue.addDays(1);
    ASSERT_NE(caption(), today);
    state().opened();
    EXPECT_EQ(view->gallery()->carousel()->card(0), card);
    EXPECT_EQ(card->accessibleName(), card->entry().name + QStringLiteral(", ") + caption());
}

TEST_F(DesktopViewTest, ThePaneReportsTheFolderAndWritesItsSwitches)
{
    DesktopSettings pane(state(), [] { return nullptr; });
    pane.show(); // the screenshot location is read while the pane shows
    EXPECT_EQ(pane.sectionTitles().first(), QStringLiteral("Module"));
    EXPECT_EQ(pane.folderValue().text(), dir.path());
    EXPECT_EQ(pane.accessValue().text(), QStringLiteral("Allowed (4 files shown)"));
    EXPECT_EQ(pane.screenshotsValue().text(), QStringLiteral("Desktop (default)"));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString access;
    } cases[] = {
        {"missing", [this] { useFolder(dir.filePath(QStringLiteral("gone"))); },
         QStringLiteral("Folder not found")},
        {"denied",
         [this] {
             sim.fileMetadata->setListError(EACCES);
             useFolder(dir.path());
         },
         QStringLiteral("Not allowed — check the folder's permissions")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(pane.accessValue().text(), c.access);
        sim.fileMetadata->setListError(0);
    }

    auto& values = sim.defaults->standardSuite.values;
    EXPECT_TRUE(pane.closeAfterUseSwitch().isChecked());
    pane.closeAfterUseSwitch().setChecked(false);
    EXPECT_EQ(values.value(QStringLiteral("desktop.closeAfterUse")), QJsonValue(false));
    ASSERT_TRUE(pane.enableSwitch().isChecked());
    pane.enableSwitch().setChecked(false);
    EXPECT_FALSE(state().isEnabled());
    EXPECT_EQ(values.value(QStringLiteral("desktop.enabled")), QJsonValue(false));
    state().setEnabled(true);
    EXPECT_TRUE(pane.enableSwitch().isChecked());
}
