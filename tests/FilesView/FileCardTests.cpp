#include "FilesViewSupport.h"

#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Files/FileDrag.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/linux/files/StatxFileMetadata.h"
#include "Support/IconTheme.h"

#include <QAction>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

QStringList titles(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return names;
}

} // namespace

class FileCardTest : public FilesViewTest {
protected:
    void SetUp() override
    {
        FilesViewTest::SetUp();
        FileOpener::install(catcher);
    }
    void TearDown() override
    {
        FileOpener::install(nullptr);
        FileDragSession::install(nullptr);
        QuickLookSource::shared().close();
        FilesViewTest::TearDown();
    }
    void setCloseAfterUse(bool on)
    {
        sim.defaults->standardSuite.values.insert(QStringLiteral("desktop.closeAfterUse"), on);
    }
    QList<FileEntry> files() const
    {
        return {entry(QStringLiteral("/d/a.png")), entry(QStringLiteral("/d/b.png")),
                entry(QStringLiteral("/d/c.png"))};
    }

    QList<QUrl> opened;
    QList<QUrl> revealed;
    std::shared_ptr<ScriptedFileOpener> catcher = std::make_shared<ScriptedFileOpener>(
        [this](const QUrl& url) { opened.append(url); },
        [this](const QList<QUrl>& urls) { revealed.append(urls); });
};

TEST_F(FileCardTest, TheFirstCardsActionRowHasItsOwnTestNameAndTheOthersShareOne)
{
    const QList<FileEntry> list = files();
    struct Case {
        int index;
        const char* name;
    } cases[] = {
        {0, "desktop.actions.0"}, {1, "desktop.actions.other"}, {2, "desktop.actions.other"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        FileCard card(list.at(c.index), list, c.index, QStringLiteral("desktop"),
                      FloatingToolID::desktop);
        EXPECT_EQ(PanelDecoration::testFrameName(card.actionRow()), QLatin1String(c.name));
    }
    // A card moved to the front by a newer file takes the first card's name.
    FileCard moved(list.at(2), list, 2, QStringLiteral("desktop"), FloatingToolID::desktop);
    moved.setEntry(list.at(2), list, 0);
    EXPECT_EQ(PanelDecoration::testFrameName(moved.actionRow()),
              QLatin1String("desktop.actions.0"));
}

TEST_F(FileCardTest, TheCaptionJoinsDetailAndDateLeavingOutWhatIsEmpty)
{
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    FileEntry today = entry(QStringLiteral("/d/Report.pdf"));
    today.date = QDateTime(QDate(2026, 1, 15), QTime(9, 5), Qt::UTC);
    FileEntry yesterday = today;
    yesterday.date = QDateTime(QDate(2026, 1, 14), QTime(23, 0), Qt::UTC);
    FileEntry bare = yesterday;
    bare.name = QStringLiteral("README");
    bare.url = QUrl::fromLocalFile(QStringLiteral("/d/README"));
    bare.typeDescription.reset();
    bare.size.reset();
    const QString time = QLocale().toString(QTime(9, 5), QLocale::ShortFormat);
    const QString day = QLocale().toString(QDate(2026, 1, 14), QStringLiteral("d MMM"));
    struct Case {
        const char* name;
        FileEntry entry;
        std::optional<QString> label;
        QString caption;
    } cases[] = {
        {"today: the time alone", today, std::nullopt, today.detail() + " · " + time},
        {"another day: day and month", yesterday, std::nullopt, today.detail() + " · " + day},
        {"a label before the date", today, QStringLiteral("Opened"),
         today.detail() + " · Opened " + time},
        {"no detail: no separator", bare, std::nullopt, day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileCard::metadata(c.entry, c.label, now), c.caption);
    }
    EXPECT_TRUE(bare.detail().isEmpty());
}

TEST_F(FileCardTest, TheMenuOffersBrowsingOnlyForAFolderTheCallerBrowses)
{
    FileEntry folder = entry(QStringLiteral("/d/Projects"), FileCategory::folders);
    folder.typeIdentifier = QStringLiteral("inode/directory");
    const auto browse = [](const FileEntry&) {};
    const CardAction remove{QStringLiteral("Remove from Favourites"), QStringLiteral("star"),
                            [] {}};
    struct Case {
        const char* name;
        FileEntry entry;
        FileCard::OpenHandler onOpen;
        std::optional<CardAction> extra;
        QStringList items;
        int buttons;
    } cases[] = {
        {"a file",
         entry(QStringLiteral("/d/a.png")),
         {},
         std::nullopt,
         {"Open", "Quick Look", "Show in the file manager", "—", "Copy"},
         3},
        {"a folder opened as a file",
         folder,
         {},
         std::nullopt,
         {"Open", "Quick Look", "Show in the file manager", "—", "Copy"},
         3},
        {"a folder the caller browses",
         folder,
         browse,
         remove,
         {"Browse", "Open in the file manager", "Quick Look", "Show in the file manager", "—",
          "Copy", "—", "Remove from Favourites"},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileCard card(c.entry, {c.entry}, 0, QStringLiteral("launch"), FloatingToolID::kavoLaunch,
                      c.onOpen, std::nullopt, c.extra);
        std::unique_ptr<QMenu> menu(card.makeMenu(nullptr));
        EXPECT_EQ(titles(menu.get()), c.items);
        EXPECT_EQ(card.actionButtons().size(), c.buttons);
        EXPECT_EQ(card.accessibleDescription(), c.onOpen ? QStringLiteral("Browses the folder")
                                                         : QStringLiteral("Opens the file"));
    }
}

TEST_F(FileCardTest, CopyPutsTheFileOnTheClipboardAndConfirmsForAWhile)
{
    FileCard card(entry(QStringLiteral("/d/My file.png")), files(), 0, QStringLiteral("desktop"),
                  FloatingToolID::desktop);
    FileActionButton* copy = card.actionButtons().at(0);
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy My file.png"));
    copy->click();
    const auto items = sim.pasteboard->general().items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).data(Platform::PasteboardTypes::fileUrl),
              QByteArray("file:///d/My%20file.png\r\n"));
    EXPECT_EQ(items.at(0).data(QStringLiteral("x-special/gnome-copied-files")),
              QByteArray("copy\nfile:///d/My%20file.png"));
    EXPECT_TRUE(card.isCopied());
    EXPECT_EQ(copy->symbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copied"));
    EXPECT_TRUE(copy->isEmphasized());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isCopied(); }, 10000));
    EXPECT_EQ(copy->symbol(), QStringLiteral("doc.on.doc"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy My file.png"));
}

TEST_F(FileCardTest, OnlyOpeningClosesTheToolAndOnlyWhenItsSwitchIsOn)
{
    auto& host = showDesktop([] { return new QWidget; });
    struct Case {
        const char* name;
        bool switchOn;
        bool openFails;
        std::function<void(FileCard&)> act;
        bool closes;
    } cases[] = {
        {"open", true, false, [](FileCard& c) { c.open(); }, true},
        {"open with the switch off", false, false, [](FileCard& c) { c.open(); }, false},
        {"a failed open", true, true, [](FileCard& c) { c.open(); }, false},
        {"copy", true, false, [](FileCard& c) { c.copy(); }, false},
        {"reveal", true, false, [](FileCard& c) { c.reveal(); }, false},
        {"Quick Look", true, false, [](FileCard& c) { c.quickLook(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCloseAfterUse(c.switchOn);
        FileOpener::install(c.openFails ? nullptr : catcher);
        sim.workspace->opens = !c.openFails;
        host.show();
        FileCard card(entry(QStringLiteral("/d/b.png")), files(), 1, QStringLiteral("desktop"),
                      FloatingToolID::desktop);
        c.act(card);
        EXPECT_EQ(!host.isVisible(), c.closes);
    }
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/d/b.png"))});
    EXPECT_EQ(QuickLookSource::shared().urls().size(), 3);
    EXPECT_EQ(QuickLookSource::shared().currentIndex(), 1);
}

TEST_F(FileCardTest, AClickOpensAndABrowsedFolderKeepsThePanel)
{
    auto& host = showDesktop([] { return new QWidget; });
    setCloseAfterUse(true);
    FileEntry folder = entry(QStringLiteral("/d/Projects"), FileCategory::folders);
    QList<QString> browsed;
    FileCard card(folder, {folder}, 0, QStringLiteral("launch"), FloatingToolID::desktop,
                  [&](const FileEntry& e) { browsed.append(e.name); });
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, Qt::NoModifier, QPoint(80, 150));
    EXPECT_EQ(browsed, QStringList{QStringLiteral("Projects")});
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(opened.isEmpty());

    FileCard file(entry(QStringLiteral("/d/a.png")), files(), 0, QStringLiteral("desktop"),
                  FloatingToolID::desktop);
    file.show();
    QTest::mouseClick(&file, Qt::LeftButton, Qt::NoModifier, QPoint(80, 150));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/d/a.png"))});
    EXPECT_FALSE(host.isVisible());
}

// Quick Look shows a PDF's first page once it is drawn, the type's icon until then; a page
// drawn for a file the panel has stepped away from is dropped.
TEST_F(FileCardTest, QuickLookShowsAPdfsFirstPageOnceDrawnAndNeverAStaleOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("Report.pdf"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    for (const auto& [path, bytes] :
         {std::pair{pdf, QByteArray("%PDF-1.4\n")}, std::pair{text, QByteArray("Notes\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    Platform::Services s;
    s.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
    Platform::install(std::move(s));
    QImage page(300, 420, QImage::Format_RGB32);
    page.fill(Qt::red);
    sim.thumbnails->pictures.insert(pdf, page);
    sim.thumbnails->holdReplies = true;

    auto& look = QuickLookSource::shared();
    look.show({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(text)}, 0);
    QLabel* picture = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("quickLook"))
            picture = top->findChild<QLabel*>(QStringLiteral("quickLook.picture"));
    }
    ASSERT_NE(picture, nullptr);
    const auto shownSize = [picture] { return picture->pixmap().deviceIndependentSize(); };
    // The file is read off the main thread first; the page is asked for once it has been.
    const auto asked = [&] { return sim.thumbnails->pendingReplies() == 1; };
    ASSERT_TRUE(QTest::qWaitFor(asked));
    EXPECT_LE(shownSize().width(), 128); // the icon meanwhile

    look.step(1);
    sim.thumbnails->replyAll();
    EXPECT_LE(shownSize().width(), 128);

    look.step(-1);
    ASSERT_TRUE(QTest::qWaitFor(asked));
    sim.thumbnails->replyAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownSize().toSize() == page.size(); }));
}

// The icon themes hold whatever the user's own folders do: a named pipe where a type's icon
// should be is refused, never waited on, and the preview shows the document symbol instead; a
// type icon that is a picture shows.
TEST_F(FileCardTest, QuickLookReadsATypesIconAsideAndRefusesAPipe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IconTheme theme(dir.filePath(QStringLiteral("icons")), QStringLiteral("QuickLookTest"),
                          QStringLiteral("128x128/mimetypes"), 128);
    ASSERT_TRUE(theme.addPicture(QStringLiteral("application-zip"), Qt::red));
    ASSERT_TRUE(theme.addPipe(QStringLiteral("application-octet-stream")));
    const QString zip = dir.filePath(QStringLiteral("archive.zip"));
    const QString blob = dir.filePath(QStringLiteral("blob"));
    for (const auto& [path, bytes] : {std::pair{zip, QByteArray("PK\x03\x04\x14\0\0\0", 8)},
                                      std::pair{blob, QByteArray("\x01\x02\x03\xff\0\x7f", 6)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const IconThemeInUse inUse(dir.filePath(QStringLiteral("icons")),
                               QStringLiteral("QuickLookTest"));
    Platform::Services s;
    s.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
    Platform::install(std::move(s));

    auto& look = QuickLookSource::shared();
    look.show({QUrl::fromLocalFile(zip), QUrl::fromLocalFile(blob)}, 0);
    QLabel* picture = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("quickLook"))
            picture = top->findChild<QLabel*>(QStringLiteral("quickLook.picture"));
    }
    ASSERT_NE(picture, nullptr);
    const auto shownColour = [picture] {
        const QImage shown = picture->pixmap().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.rect().center());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColour() == QColor(Qt::red); }, 10000));

    // The pipe is passed over for the document symbol (none in the simulation), and the panel
    // goes on answering: back to the archive, its icon shows again.
    look.step(1);
    EXPECT_NE(shownColour(), QColor(Qt::red));
    QTest::qWait(200);
    EXPECT_NE(shownColour(), QColor(Qt::red));
    look.step(-1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColour() == QColor(Qt::red); }, 10000));

    look.close();
}

class FileDragTest : public FileCardTest {
protected:
    // A card in the Desktop tool's own panel.
    FileCard* showCard()
    {
        FileCard* card = nullptr;
        auto& host = showDesktop([&card, this] {
            auto* content = new QWidget;
            content->setFixedSize(400, 260);
            card = new FileCard(entry(QStringLiteral("/d/a.png")), files(), 0,
                                QStringLiteral("desktop"), FloatingToolID::desktop, {},
                                std::nullopt, std::nullopt, content);
            card->move(20, 20);
            return content;
        });
        hostShown = &host;
        return card;
    }
    static void dragsWith(std::function<Qt::DropAction(QDrag&, Qt::DropActions)> runs)
    {
        FileDragSession::install(std::make_shared<ScriptedFileDragSession>(std::move(runs)));
    }
    FloatingToolHost* hostShown = nullptr;
};

TEST_F(FileDragTest, SixPointsFromAPressStartACopyOnlyDragAndLessDoesNot)
{
    // A press released without a drag is a click that opens the file; the tool stays for the
    // next row.
    setCloseAfterUse(false);
    FileCard* card = showCard();
    ASSERT_NE(card, nullptr);
    struct Drag {
        QList<QUrl> urls;
        Qt::DropActions actions;
        QSize icon;
    };
    QList<Drag> drags;
    dragsWith([&](QDrag& drag, Qt::DropActions actions) {
        drags.append({drag.mimeData()->urls(), actions, drag.pixmap().size()});
        return Qt::IgnoreAction;
    });
    struct Case {
        const char* name;
        QWidget* pressed;
        QPointF at;
        QPointF move;
        bool drags;
    } cases[] = {
        {"five points", card, {80, 150}, {5, 0}, false},
        {"diagonal under six", card, {80, 150}, {4.2, 4.2}, false},
        {"six points", card, {80, 150}, {6, 0}, true},
        {"up and left", card, {80, 150}, {-3.6, -4.8}, true},
        {"on an action button", card->actionButtons().at(1), {15, 15}, {0, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drags.clear();
        send(c.pressed, QEvent::MouseButtonPress, c.at);
        EXPECT_TRUE(FileDrag::hasPress());
        send(c.pressed, QEvent::MouseMove, c.at + c.move);
        ASSERT_EQ(drags.size(), c.drags ? 1 : 0);
        if (c.drags) {
            EXPECT_EQ(drags.at(0).urls,
                      QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/d/a.png"))});
            EXPECT_EQ(drags.at(0).actions, Qt::DropActions(Qt::CopyAction));
            EXPECT_EQ(drags.at(0).icon, QSize(FileDrag::iconSize, FileDrag::iconSize));
            EXPECT_FALSE(FileDrag::hasPress());
        }
        send(c.pressed, QEvent::MouseButtonRelease, c.at + c.move, Qt::NoButton);
        EXPECT_FALSE(FileDrag::hasPress());
    }
    // A release never starts anything, however far the pointer went.
    drags.clear();
    send(card, QEvent::MouseButtonPress, {80, 150});
    send(card, QEvent::MouseButtonRelease, {80, 150}, Qt::NoButton);
    send(card, QEvent::MouseMove, {120, 150}, Qt::NoButton);
    EXPECT_TRUE(drags.isEmpty());
}

TEST_F(FileDragTest, ADropTakenElsewhereClosesTheToolWhenItsSwitchIsOn)
{
    FileCard* card = showCard();
    ASSERT_NE(card, nullptr);
    const Platform::ScreenPoint elsewhere{5, 5};
    struct Case {
        const char* name;
        bool switchOn;
        Qt::DropAction taken;
        bool closes;
    } cases[] = {
        {"copied elsewhere", true, Qt::CopyAction, true},
        {"refused", true, Qt::IgnoreAction, false},
        {"switch off", false, Qt::CopyAction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCloseAfterUse(c.switchOn);
        hostShown->show();
        sim.screens->pointer = elsewhere;
        dragsWith([&](QDrag&, Qt::DropActions) { return c.taken; });
        send(card, QEvent::MouseButtonPress, {80, 150});
        send(card, QEvent::MouseMove, {80, 170});
        EXPECT_EQ(!hostShown->isVisible(), c.closes);
    }
}

TEST_F(FileDragTest, TheFileStaysOfferedAfterTheDragReturnsUntilThePlatformIsDone)
{
    // Another program asks for the dropped data only after the drop: the drag and its URL
    // must outlive the drag session, the closed tool and the card it came from.
    setCloseAfterUse(true);
    FileCard* card = showCard();
    ASSERT_NE(card, nullptr);
    sim.screens->pointer = Platform::ScreenPoint{5, 5};
    QPointer<QDrag> taken;
    dragsWith([&](QDrag& drag, Qt::DropActions) {
        taken = &drag;
        return Qt::CopyAction;
    });
    send(card, QEvent::MouseButtonPress, {80, 150});
    send(card, QEvent::MouseMove, {80, 170});
    ASSERT_FALSE(hostShown->isVisible());
    delete card;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_FALSE(taken.isNull());
    EXPECT_EQ(taken->mimeData()->urls(),
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/d/a.png"))});
    delete taken.data();
}

TEST_F(FileDragTest, ACardOutsideItsToolsPanelIsNeverDragged)
{
    FileCard loose(entry(QStringLiteral("/d/a.png")), files(), 0, QStringLiteral("desktop"),
                   FloatingToolID::desktop);
    loose.show();
    int drags = 0;
    dragsWith([&](QDrag&, Qt::DropActions) {
        ++drags;
        return Qt::CopyAction;
    });
    send(&loose, QEvent::MouseButtonPress, {80, 150});
    EXPECT_FALSE(FileDrag::hasPress());
    send(&loose, QEvent::MouseMove, {80, 180});
    EXPECT_EQ(drags, 0);
    const int registered = FileDrag::registeredCount();
    {
        FileCard gone(entry(QStringLiteral("/d/b.png")), files(), 1, QStringLiteral("desktop"),
                      FloatingToolID::desktop);
        EXPECT_EQ(FileDrag::registeredCount(), registered + 1);
    }
    EXPECT_EQ(FileDrag::registeredCount(), registered);
}
