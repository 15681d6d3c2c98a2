#include "App/AppModel.h"
#include "App/SettingsGeneralPane.h"
#include "App/SyncFolderChoice.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Floating/StatusItems/Updates.h"
#include "KavoDock/KavoShareModel.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingState.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/files/FolderCloudContainer.h"
#include "Platform/linux/xdg/XdgAutostart.h"
#include "Settings/SettingsFixture.h"
#include "Support/WaitFor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>

using SettingsPages::GeneralSection;

class GeneralSettingsTest : public SettingsFixture {
protected:
    QStringList sectionTitles(const GeneralSettings& pane)
    {
        QStringList result;
        for (const GeneralSection section : pane.sections())
            result << pane.section(section)->title();
        return result;
    }
    // The autostart backend over the scratch XDG config home.
    std::shared_ptr<Platform::linux_backend::XdgAutostart> useAutostart()
    {
        auto autostart = std::make_shared<Platform::linux_backend::XdgAutostart>(
            [this] { return scratch.filePath(QStringLiteral("config")); },
            QStringList{QStringLiteral("/opt/Tolvane Apps/tolvane")});
        Platform::Services services;
        services.launchAtLogin = autostart;
        Platform::install(services);
        return autostart;
    }
};

TEST_F(GeneralSettingsTest, SectionsFollowTheKindOfRun)
{
    struct Case {
        const char* name;
        QString identity;
        QStringList arguments;
        QStringList expected;
    };
    const Case cases[] = {
        {"shipping app", shipping, {}, {"Startup", "Sync", "Getting Started", "Hints"}},
        {"prototype launch",
         other,
         {QStringLiteral("--floating-calculator")},
         {"Startup", "Sync", "Getting Started", "Hints"}},
        {"other run", other, {}, {"Startup", "Sync", "Sounds", "Hints"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        setArguments(c.arguments);
        GeneralSettings pane(AppModel::shared());
        EXPECT_EQ(sectionTitles(pane), c.expected);
    }
    // Updates stand second while the updater runs.
    setIdentity(shipping);
    setArguments({});
    EXPECT_EQ(SettingsPages::generalSections(true),
              (QList<GeneralSection>{GeneralSection::startup, GeneralSection::updates,
                                     GeneralSection::sync, GeneralSection::gettingStarted,
                                     GeneralSection::hints}));
}

TEST_F(GeneralSettingsTest, LaunchAtLoginWritesAndRemovesTheAutostartEntry)
{
    auto autostart = useAutostart();
    const QString path = scratch.filePath(QStringLiteral("config/autostart/tolvane.desktop"));
    GeneralSettings pane(AppModel::shared());
    EXPECT_FALSE(pane.launchAtLoginToggle().isChecked());

    pane.launchAtLoginToggle().click();
    ASSERT_TRUE(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nExec=\"/opt/Tolvane Apps/tolvane\"\n"));
    EXPECT_EQ(pane.registrationError(), std::nullopt);
    EXPECT_TRUE(pane.registrationErrorLabel().parentWidget()->isHidden());

    // A pane built later reads the state afresh.
    GeneralSettings again(AppModel::shared());
    EXPECT_TRUE(again.launchAtLoginToggle().isChecked());

    pane.launchAtLoginToggle().click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(autostart->status(), Platform::LaunchAtLogin::Status::notRegistered);
}

TEST_F(GeneralSettingsTest, AFailedRegisterShowsTheMessageAndResetsTheToggle)
{
    useAutostart();
    // A file where the autostart folder belongs makes the write fail.
    ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("config")));
    QFile blocker(scratch.filePath(QStringLiteral("config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    GeneralSettings pane(AppModel::shared());
    pane.launchAtLoginToggle().click();
    EXPECT_FALSE(pane.launchAtLoginToggle().isChecked());
    ASSERT_TRUE(pane.registrationError().has_value());
    EXPECT_EQ(pane.registrationError()->kind, Platform::LaunchAtLoginError::Kind::folderNotMade);
    EXPECT_FALSE(pane.registrationErrorLabel().parentWidget()->isHidden());
    EXPECT_EQ(pane.registrationErrorLabel().text(),
              QStringLiteral("Could not create the autostart folder %1.")
                  .arg(QFileInfo(blocker).absoluteFilePath()));

    // The next success clears the message.
    QFile::remove(blocker.fileName());
    pane.launchAtLoginToggle().click();
    EXPECT_TRUE(pane.launchAtLoginToggle().isChecked());
    EXPECT_EQ(pane.registrationError(), std::nullopt);
    EXPECT_TRUE(pane.registrationErrorLabel().parentWidget()->isHidden());
}

// The backend hands up what failed and where; the pane's sentence names both, and the system's
// reason where there is one.
TEST(GeneralSettingsMessages, EachLaunchAtLoginFailureIsToldInItsOwnWords)
{
    using Kind = Platform::LaunchAtLoginError::Kind;
    const QString entry = QStringLiteral("/home/u/.config/autostart/tolvane.desktop");
    struct Case {
        Platform::LaunchAtLoginError error;
        QString shown;
    };
    const Case cases[] = {
        {{Kind::folderNotMade, QStringLiteral("/home/u/.config/autostart")},
         QStringLiteral("Could not create the autostart folder /home/u/.config/autostart.")},
        {{Kind::entryIsLink, entry},
         "Could not write " + entry + ": it is a link, which is not written through."},
        {{Kind::entryNotRegular, entry},
         "Could not write " + entry + ": it is not a regular file."},
        {{Kind::ownerNotKept, entry},
         "Could not write " + entry + ": the new file cannot keep the owner of the old one."},
        {{Kind::notWritten, entry, ENOSPC},
         "Could not write " + entry + ": No space left on device."},
        {{Kind::notWritten, entry, 0}, "Could not write " + entry + ": Input/output error."},
        {{Kind::notRemoved, entry, EACCES}, "Could not remove " + entry + ": Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(GeneralSettings::registrationMessage(c.error), c.shown);
    }
}

// A move that moved nothing is told by its kind, with the folder or entry it is about in
// quotation marks and the system's reason where there is one.
TEST(GeneralSettingsMessages, EachRefusedSyncFolderMoveIsToldInItsOwnWords)
{
    using Kind = Platform::SyncFolderMoveError::Kind;
    struct Case {
        Platform::SyncFolderMoveError error;
        QString shown;
    };
    const Case cases[] = {
        {{Kind::notFullPath}, "Choose the folder by its full path. Nothing was moved."},
        {{Kind::targetNotFolder, "/s/new"},
         "\u201C/s/new\u201D is not a folder. Nothing was moved."},
        {{Kind::targetNotMade, "/s/new"}, "Couldn't make the folder \u201C/s/new\u201D."},
        {{Kind::sourceNotFolder, "/s/old"},
         "The current sync folder \u201C/s/old\u201D is not a plain folder. Nothing was moved."},
        {{Kind::targetInsideSource, "/s/old/in"},
         "\u201C/s/old/in\u201D is inside the current sync folder. Nothing was moved."},
        {{Kind::sourceInsideTarget, "/s"},
         "The current sync folder is inside \u201C/s\u201D; choose a folder beside it. Nothing "
         "was moved."},
        {{Kind::specialEntry, "Documents/link"},
         "\u201CDocuments/link\u201D in the current sync folder is a link or a special file; move "
         "it away first. Nothing was moved."},
        {{Kind::contentsDiffer, "Documents/a.json"},
         "Both folders hold \u201CDocuments/a.json\u201D, with different contents. Nothing was "
         "moved."},
        {{Kind::folderNotMade, "/s/new", EACCES},
         "Couldn't make \u201C/s/new\u201D: Permission denied. Nothing was moved."},
        {{Kind::notCopied, "Documents/a.json", ENAMETOOLONG},
         "Couldn't copy \u201CDocuments/a.json\u201D: File name too long. Nothing was moved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(SyncFolderChoice::moveMessage(c.error), c.shown);
    }
}

TEST_F(GeneralSettingsTest, ApprovalNoteAndItsButtonWhileTheEntryWaitsForApproval)
{
    sim.launchAtLogin->current = Platform::LaunchAtLogin::Status::requiresApproval;
    GeneralSettings pane(AppModel::shared());
    EXPECT_FALSE(pane.launchAtLoginToggle().isChecked());
    EXPECT_FALSE(pane.approvalLabel().parentWidget()->isHidden());
    EXPECT_FALSE(pane.openLoginItemsButton().isHidden());

    sim.settingsPanes->openable = {QUrl(GeneralSettings::loginItemsPane)};
    const int stepAsides = SystemPrompt::stepAsideCount();
    pane.openLoginItemsButton().click();
    EXPECT_EQ(SystemPrompt::stepAsideCount(), stepAsides + 1) << "the panels step aside first";
    ASSERT_EQ(sim.settingsPanes->opened.size(), 1);
    EXPECT_EQ(sim.settingsPanes->opened.first().toString(), GeneralSettings::loginItemsPane);

    // Never under the test-isolation override.
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    pane.openLoginItemsButton().click();
    EXPECT_EQ(sim.settingsPanes->opened.size(), 1);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), stepAsides + 2);

    // A failure from the service: message shown, toggle back to the real state.
    sim.launchAtLogin->failure =
        Platform::LaunchAtLoginError{Platform::LaunchAtLoginError::Kind::notWritten,
                                     QStringLiteral("/x/tolvane.desktop"), EACCES};
    pane.launchAtLoginToggle().click();
    EXPECT_FALSE(pane.launchAtLoginToggle().isChecked());
    EXPECT_EQ(pane.registrationErrorLabel().text(),
              QStringLiteral("Could not write /x/tolvane.desktop: Permission denied."));
    EXPECT_EQ(sim.launchAtLogin->registers, 1);
    EXPECT_EQ(sim.launchAtLogin->unregisters, 0) << "resetting the toggle tries nothing more";
}

TEST_F(GeneralSettingsTest, TheFullNoticeFollowsTheStorageStateNotTheSwitch)
{
    AppModel& model = AppModel::shared();
    GeneralSettings pane(model);
    EXPECT_TRUE(pane.iCloudFullNotice().isHidden());

    model.setSpaceProbeForTesting([](const QString&) { return true; });
    model.checkICloudSpace();
    ASSERT_TRUE(waitFor([&] { return model.iCloudFull(); }));
    EXPECT_FALSE(pane.iCloudFullNotice().isHidden());

    // Sync off clears the state, and the notice goes with it.
    pane.syncToggle().click();
    EXPECT_FALSE(model.syncEnabled());
    EXPECT_FALSE(model.iCloudFull());
    EXPECT_TRUE(pane.iCloudFullNotice().isHidden());
}

TEST_F(GeneralSettingsTest, SwitchesWriteThroughAndFollowTheModel)
{
    AppModel& model = AppModel::shared();
    GeneralSettings pane(model);
    EXPECT_TRUE(pane.usageHintsToggle().isChecked());
    pane.usageHintsToggle().click();
    EXPECT_FALSE(model.showUsageHints());
    model.setShowUsageHints(true);
    EXPECT_TRUE(pane.usageHintsToggle().isChecked());

    EXPECT_TRUE(pane.syncToggle().isChecked());
    model.setSyncEnabled(false);
    EXPECT_FALSE(pane.syncToggle().isChecked());
}

TEST_F(GeneralSettingsTest, TheUpdatesSectionShowsAndSetsTheChecksRealState)
{
    setIdentity(shipping);
    sim.bundle->infoValue.insert(Updates::feedKey, QStringLiteral("https://example.org/feed"));
    Updates::resetSharedForTesting();
    Updates::shared().start();
    auto* controller = Updates::shared().controller();
    ASSERT_NE(controller, nullptr);
    controller->setAutomaticallyChecksForUpdates(false);
    {
        GeneralSettings pane(AppModel::shared());
        auto* box = pane.section(GeneralSection::updates);
        ASSERT_NE(box, nullptr);
        QStringList switches;
        for (const auto* toggle : box->findChildren<QCheckBox*>())
            switches << toggle->text();
        // Nothing is ever downloaded, so only the checks have a switch.
        EXPECT_EQ(switches, QStringList{QStringLiteral("Check for updates automatically")});
        auto* checks = box->findChild<QCheckBox*>();
        EXPECT_FALSE(checks->isChecked()) << "read from the checks";
        EXPECT_FALSE(controller->hasScheduledCheck());
        checks->setChecked(true);
        EXPECT_TRUE(controller->automaticallyChecksForUpdates());
        EXPECT_TRUE(controller->hasScheduledCheck());
        checks->setChecked(false);
        EXPECT_FALSE(controller->automaticallyChecksForUpdates());
        EXPECT_FALSE(controller->hasScheduledCheck()) << "off stops the daily checks";
    }
    Updates::resetSharedForTesting();
}

TEST_F(GeneralSettingsTest, GettingStartedOpensTheWelcomeAndResumesTheTour)
{
    setIdentity(shipping);
    OnboardingController::resetForTesting();
    OnboardingScreen::install(
        std::make_shared<FixedOnboardingScreen>(Platform::ScreenRect{0, 0, 1440, 875}));
    OnboardingState::shared().set(OnboardingState::WelcomeStatus::completed);
    OnboardingState::shared().setLastTourChapter(int(TourChapter::timer));
    GeneralSettings pane(AppModel::shared());
    const auto button = [&](const QString& title) {
        for (auto* b : pane.findChildren<QPushButton*>()) {
            if (b->text() == title)
                return b;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    auto* welcome = button(QStringLiteral("Open Welcome Setup…"));
    auto* tour = button(QStringLiteral("Take the Guided Tour…"));
    ASSERT_TRUE(welcome && tour);

    welcome->click();
    auto& flow = OnboardingController::shared().flow();
    ASSERT_NE(OnboardingController::shared().panel(), nullptr);
    EXPECT_TRUE(OnboardingController::shared().panel()->isVisible());
    EXPECT_EQ(flow.mode(), OnboardingFlow::Mode::welcome);
    EXPECT_EQ(flow.step(), WelcomeStep::welcome);
    tour->click();
    EXPECT_EQ(flow.mode(), OnboardingFlow::Mode::tour);
    EXPECT_EQ(flow.chapter(), TourChapter::timer);
    EXPECT_TRUE(sim.process->standardError.endsWith(
        "ONBOARDING shown: Welcome Setup\nONBOARDING shown: Guided Tour\n"));
    OnboardingController::resetForTesting();
}

namespace {

using SyncContainerFolder = Platform::linux_backend::FolderCloudContainer;

class SyncFolderRowTest : public GeneralSettingsTest {
protected:
    void SetUp() override
    {
        GeneralSettingsTest::SetUp();
        SyncContainerFolder::resetForTesting();
        standard = scratch.path() + QStringLiteral("/.local/share/Tolvane/Sync");
    }
    void TearDown() override
    {
        SyncContainerFolder::resetForTesting();
        GeneralSettingsTest::TearDown();
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Clicks "Choose…" with the dialog answering `folder`, and waits for the move's end.
    void choose(GeneralSettings& pane, const QString& folder)
    {
        pane.chooseFolder = [folder] { return folder; };
        pane.chooseSyncFolderButton().click();
        ASSERT_TRUE(waitFor([] { return !SyncFolderChoice::shared().isMoving(); }));
    }
    QString standard;
};

} // namespace

TEST_F(SyncFolderRowTest, TheRowShowsTheFolderWhetherAProgramCarriesItAndTheProgramsFolders)
{
    AppModel& model = AppModel::shared();
    {
        GeneralSettings pane(model);
        EXPECT_EQ(pane.syncFolderLabel().text(), standard);
        EXPECT_TRUE(pane.syncCaption().text().startsWith(
            QStringLiteral("No sync program on this computer carries this folder.")));
        EXPECT_TRUE(pane.offeredFolderButtons().isEmpty());
        EXPECT_FALSE(model.kavoShare()->isFolderCarried());
        EXPECT_EQ(model.kavoShare()->syncFolder(), standard);
    }
    // A sync program's folder elsewhere is offered, with Tolvane's own folder inside it.
    const QString synced = scratch.filePath(QStringLiteral("Sync"));
    sim.cloudFolders->folders = {{QStringLiteral("Syncthing.default"), synced}};
    {
        GeneralSettings pane(model);
        EXPECT_TRUE(pane.syncCaption().text().startsWith(QStringLiteral("No sync program")));
        ASSERT_EQ(pane.offeredFolderButtons().size(), 1);
        EXPECT_EQ(pane.offeredFolderButtons()[0]->text(), QStringLiteral("Use Syncthing's Folder"));
        EXPECT_TRUE(pane.offeredFolderButtons()[0]->toolTip().contains(synced +
                                                                       QStringLiteral("/Tolvane")));
    }
    // A program that carries a folder above it: the page and the share say so.
    sim.cloudFolders->folders = {
        {QStringLiteral("Syncthing.data"), scratch.path() + QStringLiteral("/.local")}};
    {
        GeneralSettings pane(model);
        EXPECT_EQ(pane.syncCaption().text(),
                  QStringLiteral("Tolvane syncs through this folder, which Syncthing carries to "
                                 "your other computers."));
        EXPECT_TRUE(pane.offeredFolderButtons().isEmpty());
        EXPECT_TRUE(model.kavoShare()->isFolderCarried());
    }
    // The environment's folder holds for the run: nothing to choose.
    sim.process->environment.insert(QStringLiteral("TOLVANE_CLOUD_ROOT"),
                                    scratch.filePath(QStringLiteral("root")));
    GeneralSettings pane(model);
    EXPECT_FALSE(pane.chooseSyncFolderButton().isEnabled());
    EXPECT_TRUE(pane.syncCaption().text().endsWith(
        QStringLiteral("TOLVANE_CLOUD_ROOT sets it for this run.")));
    sim.process->environment.remove(QStringLiteral("TOLVANE_CLOUD_ROOT"));
}

TEST_F(SyncFolderRowTest, ChoosingAnotherFolderMovesWhatIsThereAndAFailedMoveKeepsTheOld)
{
    AppModel& model = AppModel::shared();
    GeneralSettings pane(model);
    const QString record = QStringLiteral("/Documents/ClipboardSync/here.json");
    write(standard + record, "clips");
    const QString picked = scratch.filePath(QStringLiteral("Nextcloud/Tolvane"));

    choose(pane, picked);
    EXPECT_TRUE(QFileInfo::exists(picked + record));
    EXPECT_FALSE(QFileInfo::exists(standard + record));
    EXPECT_EQ(Platform::userDefaults().string(SyncFolderChoice::folderKey), picked);
    EXPECT_EQ(pane.syncFolderLabel().text(), picked);
    EXPECT_EQ(pane.syncFolderStatus().text(),
              QStringLiteral("Moved everything to the new sync folder."));
    EXPECT_EQ(model.kavoShare()->syncFolder(), picked);
    EXPECT_TRUE(model.syncEnabled());

    // A file where the folder should go: both stay as they were, and the page says why.
    const QString blocker = scratch.filePath(QStringLiteral("blocker"));
    write(blocker, "not a folder");
    choose(pane, blocker);
    EXPECT_EQ(pane.syncFolderStatus().text(),
              QStringLiteral("The sync folder stays where it was. \u201C%1\u201D is not a folder. "
                             "Nothing was moved.")
                  .arg(blocker));
    EXPECT_EQ(pane.syncFolderLabel().text(), picked);
    EXPECT_TRUE(QFileInfo::exists(picked + record));

    // Back to the standard folder: no choice is kept.
    choose(pane, standard);
    EXPECT_TRUE(QFileInfo::exists(standard + record));
    EXPECT_FALSE(Platform::userDefaults().string(SyncFolderChoice::folderKey));
    EXPECT_EQ(pane.syncFolderLabel().text(), standard);
}
