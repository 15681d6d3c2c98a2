#include "FilesTestSupport.h"

#include "Files/FileActions.h"
#include "Files/QuickLookSource.h"

#include <QAbstractButton>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

class FileActionsTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        runtime = folder(QStringLiteral("run"));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        setEnv(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    void TearDown() override
    {
        FileOpener::install(nullptr);
        FilesTest::TearDown();
    }

    // The strings of a saved search: every <key> with the text of the value that follows it,
    // arrays flattened into their strings.
    static QMap<QString, QStringList> plistValues(const QString& file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QMap<QString, QStringList> values;
        QString key;
        int arrayDepth = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto name = xml.name().toString();
                if (name == QStringLiteral("key"))
                    key = xml.readElementText();
                else if (name == QStringLiteral("array"))
                    ++arrayDepth;
                else if (name == QStringLiteral("string") || name == QStringLiteral("integer"))
                    values[key] << xml.readElementText();
                else if (name == QStringLiteral("true"))
                    values[key] << QStringLiteral("true");
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("array")) {
                --arrayDepth;
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return values;
    }

    QString runtime;
};

TEST_F(FileActionsTest, QueriesOfTheCategories)
{
    struct Case {
        FileCategory category;
        std::optional<QString> query;
    };
    const Case cases[] = {
        {FileCategory::other, std::nullopt},
        {FileCategory::pdfs, QStringLiteral("(kMDItemContentTypeTree == \"com.adobe.pdf\")")},
        {FileCategory::images,
         QStringLiteral(
             "(kMDItemContentTypeTree == \"public.image\") && (kMDItemIsScreenCapture != 1)")},
        {FileCategory::screenshots, QStringLiteral("(kMDItemIsScreenCapture == 1)")},
        {FileCategory::archives,
         QStringLiteral("(kMDItemContentTypeTree == \"public.archive\" || "
                        "kMDItemContentTypeTree == \"public.zip-archive\")")},
        {FileCategory::folders, QStringLiteral("(kMDItemContentTypeTree == \"public.folder\")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FileCategories::rawValue(c.category).toStdString());
        EXPECT_EQ(FileActions::spotlightQuery(c.category), c.query);
    }
    // Documents: plain text moved to the end of the list, then source code left out.
    const auto documents = FileActions::spotlightQuery(FileCategory::documents).value_or(QString());
    EXPECT_TRUE(
        documents.startsWith(QStringLiteral("(kMDItemContentTypeTree == \"public.rtf\" || ")));
    EXPECT_TRUE(documents.endsWith(
        QStringLiteral("kMDItemContentTypeTree == \"com.microsoft.word.wordml\" || "
                       "kMDItemContentTypeTree == \"public.plain-text\") && "
                       "(kMDItemContentTypeTree != \"public.source-code\")")));
    EXPECT_EQ(documents.count(QStringLiteral("public.plain-text")), 1);
}

TEST_F(FileActionsTest, SavedSearchIsWrittenPrivatelyAndReplaced)
{
    const auto desktop = QUrl::fromLocalFile(folder(QStringLiteral("home/Desktop")));
    const auto written = FileActions::smartFolder(FileCategory::screenshots, desktop);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->toLocalFile(),
              runtime + QStringLiteral("/Tolvane/Desktop \u2013 Screenshots.savedSearch"));
    const auto values = plistValues(written->toLocalFile());
    EXPECT_EQ(values.value(QStringLiteral("CompatibleVersion")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(values.value(QStringLiteral("RawQuery")),
              QStringList(2, QStringLiteral("(kMDItemIsScreenCapture == 1)")));
    EXPECT_EQ(values.value(QStringLiteral("SearchScopes")), QStringList{desktop.toLocalFile()});
    EXPECT_EQ(values.value(QStringLiteral("FXScopeArrayOfPaths")),
              QStringList{desktop.toLocalFile()});
    EXPECT_EQ(QFileInfo(runtime + QStringLiteral("/Tolvane")).permissions() & 0x0077, 0);

    // Again, for a folder of the same name elsewhere: one file, the newer content.
    const auto other = QUrl::fromLocalFile(folder(QStringLiteral("other/Desktop")));
    ASSERT_TRUE(FileActions::smartFolder(FileCategory::screenshots, other));
    EXPECT_EQ(QDir(runtime + QStringLiteral("/Tolvane")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(plistValues(written->toLocalFile()).value(QStringLiteral("SearchScopes")),
              QStringList{other.toLocalFile()});
    EXPECT_EQ(FileActions::smartFolder(FileCategory::other, desktop), std::nullopt);
}

TEST_F(FileActionsTest, SavedSearchNamesAreFileNamesAndFollowNoLink)
{
    EXPECT_EQ(
        FileActions::smartFolderName(FileCategory::pdfs, QUrl::fromLocalFile(QStringLiteral("/"))),
        QStringLiteral("- \u2013 PDFs.savedSearch"));
    EXPECT_EQ(
        FileActions::smartFolderName(FileCategory::appsInstallers,
                                     QUrl::fromLocalFile(QStringLiteral("/home/a/Down loads/"))),
        QStringLiteral("Down loads \u2013 Apps & Installers.savedSearch"));
    const auto written =
        FileActions::smartFolder(FileCategory::pdfs, QUrl::fromLocalFile(QStringLiteral("/")));
    ASSERT_TRUE(written);
    EXPECT_EQ(QFileInfo(written->toLocalFile()).dir().path(), runtime + QStringLiteral("/Tolvane"));

    // A link planted where the file goes is replaced, and what it pointed at stays as it was.
    const auto victim = write(QStringLiteral("victim.txt"), "precious");
    const auto planted = runtime + QStringLiteral("/Tolvane/Desktop \u2013 PDFs.savedSearch");
    ASSERT_TRUE(QFile::link(victim, planted));
    ASSERT_TRUE(FileActions::smartFolder(FileCategory::pdfs,
                                         QUrl::fromLocalFile(folder(QStringLiteral("Desktop")))));
    EXPECT_FALSE(QFileInfo(planted).isSymLink());
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("precious"));
}

TEST_F(FileActionsTest, APlantedFolderLinkOrAnOpenFolderIsRefused)
{
    const auto elsewhere = folder(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, runtime + QStringLiteral("/Tolvane")));
    const auto desktop = QUrl::fromLocalFile(folder(QStringLiteral("Desktop")));
    EXPECT_EQ(FileActions::smartFolder(FileCategory::pdfs, desktop), std::nullopt);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    ASSERT_TRUE(QFile::remove(runtime + QStringLiteral("/Tolvane")));

    const auto open = folder(QStringLiteral("run/Tolvane"));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
    EXPECT_EQ(FileActions::smartFolder(FileCategory::pdfs, desktop), std::nullopt);
    EXPECT_FALSE(sim.log->messages(QStringLiteral("files")).isEmpty());
}

TEST_F(FileActionsTest, ShowingACategoryRevealsItsFilesInOrder)
{
    const auto desktop = QUrl::fromLocalFile(folder(QStringLiteral("Desktop")));
    QList<QList<QUrl>> revealed;
    FileOpener::install(std::make_shared<ScriptedFileOpener>(
        [](const QUrl& url) { ADD_FAILURE() << "opened " << url.toString().toStdString(); },
        [&revealed](const QList<QUrl>& urls) { revealed << urls; }));
    FileEntry a, b;
    a.url = QUrl::fromLocalFile(QStringLiteral("/d/b.pdf"));
    b.url = QUrl::fromLocalFile(QStringLiteral("/d/a.pdf"));
    FileActions::showInFinder(FileCategory::pdfs, {a, b}, desktop);
    FileActions::showInFinder(FileCategory::other, {}, desktop);
    ASSERT_EQ(revealed.size(), 2);
    EXPECT_EQ(revealed[0], (QList<QUrl>{a.url, b.url}));
    EXPECT_EQ(revealed[1], QList<QUrl>{desktop});
    // The saved search is still written; nothing is opened.
    EXPECT_TRUE(
        QFileInfo::exists(runtime + QStringLiteral("/Tolvane/Desktop \u2013 PDFs.savedSearch")));
    EXPECT_TRUE(sim.workspace->opened.isEmpty());

    FileOpener::install(nullptr);
    FileActions::showInFinder(FileCategory::images, {}, desktop);
    ASSERT_EQ(sim.workspace->revealed.size(), 1);
    EXPECT_EQ(sim.workspace->revealed[0], QList<QUrl>{desktop});
}

TEST_F(FileActionsTest, ACategoryOfHundredsSelectsOnlyItsNewestScreenful)
{
    const QDateTime base(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    // entry i is i minutes newer than the base; the list comes in no particular order.
    const auto entry = [&base](int minutes, const QString& name) {
        FileEntry e;
        e.url = QUrl::fromLocalFile(QStringLiteral("/d/") + name);
        e.date = base.addSecs(60 * minutes);
        return e;
    };
    const auto names = [](const QList<QUrl>& urls) {
        QStringList out;
        for (const auto& u : urls)
            out << u.fileName();
        return out.join(u' ');
    };
    QList<FileEntry> hundreds;
    for (int i = 0; i < 300; ++i) {
        const int minutes = (i * 7) % 300; // a permutation of 0...299
        hundreds << entry(minutes, QStringLiteral("f%1.pdf").arg(minutes));
    }
    QStringList newestTwenty;
    for (int m = 299; m > 279; --m)
        newestTwenty << QStringLiteral("f%1.pdf").arg(m);

    struct Case {
        const char* what;
        QList<FileEntry> files;
        int limit;
        QString expected;
    };
    const Case cases[] = {
        {"hundreds: the newest twenty, newest first", hundreds, FileActions::revealedFilesLimit,
         newestTwenty.join(u' ')},
        {"fewer than a screenful: all, newest first",
         {entry(1, QStringLiteral("old")), entry(5, QStringLiteral("new")),
          entry(3, QStringLiteral("mid"))},
         20,
         QStringLiteral("new mid old")},
        {"equal dates keep their order",
         {entry(2, QStringLiteral("a")), entry(2, QStringLiteral("b")),
          entry(2, QStringLiteral("c"))},
         2,
         QStringLiteral("a b")},
        {"none", {}, 20, QString()},
        {"a limit below one selects none", {entry(1, QStringLiteral("a"))}, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(FileActions::revealedFiles(c.files, c.limit)), c.expected);
    }

    // The category control hands the file manager that screenful, not the whole category.
    QList<QUrl> revealed;
    FileOpener::install(std::make_shared<ScriptedFileOpener>(
        [](const QUrl&) {}, [&revealed](const QList<QUrl>& urls) { revealed = urls; }));
    FileActions::showInFinder(FileCategory::pdfs, hundreds,
                              QUrl::fromLocalFile(folder(QStringLiteral("Desktop"))));
    EXPECT_EQ(names(revealed), newestTwenty.join(u' '));
}

TEST_F(FileActionsTest, AFailedOpenBeepsLogsAndSaysSo)
{
    const auto url = QUrl::fromLocalFile(QStringLiteral("/d/a.pdf"));
    sim.workspace->opens = false;
    EXPECT_FALSE(FileActions::open(url));
    EXPECT_EQ(sim.sound->alerts, 1);
    EXPECT_EQ(sim.log->messages(QStringLiteral("files")).size(), 1);
    sim.workspace->opens = true;
    EXPECT_TRUE(FileActions::open(url));
    EXPECT_EQ(sim.sound->alerts, 1);
    QList<QUrl> hooked;
    FileOpener::install(std::make_shared<ScriptedFileOpener>(
        [&hooked](const QUrl& u) { hooked << u; }, [](const QList<QUrl>&) {}));
    EXPECT_TRUE(FileActions::open(url));
    EXPECT_EQ(hooked, QList<QUrl>{url});
    EXPECT_EQ(sim.workspace->opened.size(), 2);
}

TEST_F(FileActionsTest, PreviewStartsAtTheClampedFileAndStepsWithArrows)
{
    auto& quickLook = QuickLookSource::shared();
    const QList<QUrl> three{QUrl::fromLocalFile(write(QStringLiteral("1.txt"), "one")),
                            QUrl::fromLocalFile(write(QStringLiteral("2.png"), pngBytes())),
                            QUrl::fromLocalFile(write(QStringLiteral("3.bin"), "\x01\x02"))};
    struct Case {
        int at;
        int expected;
    };
    for (const auto& c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.at);
        quickLook.show(three, c.at);
        EXPECT_EQ(quickLook.currentIndex(), c.expected);
        EXPECT_EQ(quickLook.numberOfPreviewItems(), 3);
    }
    ASSERT_TRUE(quickLook.panel());
    EXPECT_EQ(sim.panelWindows->level(quickLook.panel()), QuickLookSource::panelLevel);
    EXPECT_TRUE(quickLook.handleKey(Qt::Key_Right));
    EXPECT_EQ(quickLook.currentIndex(), 2);
    EXPECT_TRUE(quickLook.handleKey(Qt::Key_Right)); // the end: it stays
    EXPECT_EQ(quickLook.currentIndex(), 2);
    EXPECT_TRUE(quickLook.handleKey(Qt::Key_Left));
    EXPECT_EQ(quickLook.currentIndex(), 1);
    EXPECT_FALSE(quickLook.handleKey(Qt::Key_Space));
    // An empty list leaves what is shown.
    quickLook.show({}, 0);
    EXPECT_EQ(quickLook.numberOfPreviewItems(), 3);
    EXPECT_TRUE(quickLook.handleKey(Qt::Key_Escape));
    EXPECT_FALSE(quickLook.isShown());
}

TEST_F(FileActionsTest, PreviewStepsAndClosesByMouseAndSaysWhereItIs)
{
    auto& quickLook = QuickLookSource::shared();
    QList<QUrl> files;
    for (int i = 1; i <= 12; ++i)
        files << QUrl::fromLocalFile(write(QStringLiteral("%1.txt").arg(i), "text"));
    quickLook.show(files, 2);
    ASSERT_TRUE(quickLook.isShown());
    auto* previous = qobject_cast<QAbstractButton*>(quickLook.previousButton());
    auto* next = qobject_cast<QAbstractButton*>(quickLook.nextButton());
    auto* close = qobject_cast<QAbstractButton*>(quickLook.closeButton());
    ASSERT_TRUE(previous && next && close);
    EXPECT_EQ(quickLook.shownPosition(), QStringLiteral("3 of 12"));
    // The arrow keys still belong to the window: no button takes the keyboard.
    for (auto* b : {previous, next, close})
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);

    struct Click {
        QAbstractButton* button;
        int clicks;
        QString shown;
        bool previousEnabled;
        bool nextEnabled;
    };
    for (const auto& c : {Click{next, 1, QStringLiteral("4 of 12"), true, true},
                          Click{previous, 3, QStringLiteral("1 of 12"), false, true},
                          Click{previous, 1, QStringLiteral("1 of 12"), false, true},
                          Click{next, 11, QStringLiteral("12 of 12"), true, false}}) {
        SCOPED_TRACE(c.shown.toStdString());
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(quickLook.shownPosition(), c.shown);
        EXPECT_EQ(quickLook.currentIndex() + 1, c.shown.section(u' ', 0, 0).toInt());
        EXPECT_EQ(previous->isEnabled(), c.previousEnabled);
        EXPECT_EQ(next->isEnabled(), c.nextEnabled);
    }
    EXPECT_TRUE(quickLook.handleKey(Qt::Key_Left)); // the keys still step
    EXPECT_EQ(quickLook.shownPosition(), QStringLiteral("11 of 12"));

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(quickLook.isShown());

    // One file: nowhere to step, so neither arrows nor a count show; Close does.
    quickLook.show({files.first()}, 0);
    EXPECT_TRUE(close->isVisibleTo(quickLook.panel()));
    EXPECT_FALSE(next->isVisibleTo(quickLook.panel()));
    EXPECT_FALSE(previous->isVisibleTo(quickLook.panel()));
    quickLook.close();
}

} // namespace
