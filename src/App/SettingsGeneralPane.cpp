#include "App/SettingsGeneralPane.h"

#include "App/AppModel.h"
#include "App/SettingsInputSoundSection.h"
#include "App/SyncFolderChoice.h"
#include "AppSupport/AppStoreOverride.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Floating/StatusItems/Updates.h"
#include "Onboarding/OnboardingController.h"
#include "Platform/LaunchAtLogin.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

using SettingsPages::GeneralSection;

namespace {

// A warning row: the triangle symbol beside secondary text.
QWidget* warningRow(QLabel*& text, const QString& message, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(row->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    text = new QLabel(message, row);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

// The floating panels step aside first; nothing opens while the test-isolation override is on.
void openSettingsPane(const QString& pane)
{
    SystemPrompt::openSettings(QUrl(pane));
}

} // namespace

GeneralSettings::GeneralSettings(AppModel& model, QWidget* parent)
    : QWidget(parent), sections_(SettingsPages::generalSections(Updates::shared().isStarted()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const GeneralSection section : sections_) {
        switch (section) {
        case GeneralSection::startup:
            buildStartup(addSection(QStringLiteral("Startup"), section));
            break;
        case GeneralSection::updates:
            buildUpdates(addSection(QStringLiteral("Updates"), section));
            break;
        case GeneralSection::sync:
            buildSync(addSection(QStringLiteral("Sync"), section), model);
            break;
        case GeneralSection::sounds:
            // The input-sound rows come with the input-sound settings.
            addSection(QStringLiteral("Sounds"), section)
                ->layout()
                ->addWidget(new InputSoundSettingsSection);
            break;
        case GeneralSection::gettingStarted:
            buildGettingStarted(addSection(QStringLiteral("Getting Started"), section));
            break;
        case GeneralSection::hints:
            buildHints(addSection(QStringLiteral("Hints"), section), model);
            break;
        }
    }
}

QGroupBox* GeneralSettings::addSection(const QString& title, GeneralSection section)
{
    auto* box = new QGroupBox(title, this);
    new QVBoxLayout(box);
    layout()->addWidget(box);
    boxes_.insert(section, box);
    return box;
}

void GeneralSettings::buildStartup(QGroupBox* box)
{
    auto* rows = static_cast<QVBoxLayout*>(box->layout());
    const auto status = Platform::launchAtLogin().status();
    launchAtLogin_ = new QCheckBox(QStringLiteral("Launch at login"), box);
    launchAtLogin_->setChecked(status == Platform::LaunchAtLogin::Status::enabled);
    needsApproval_ = status == Platform::LaunchAtLogin::Status::requiresApproval;
    // Only a change by the user registers or unregisters, not the initial value.
    connect(launchAtLogin_, &QCheckBox::toggled, this, &GeneralSettings::changeLaunchAtLogin);
    floatingTestFrame(launchAtLogin_, QStringLiteral("general.launchAtLogin"));
    rows->addWidget(launchAtLogin_);

    rows->addWidget(warningRow(errorLabel_, QString(), box));
    rows->addWidget(warningRow(approvalLabel_,
                               QStringLiteral("Allow Tolvane in your desktop's autostart settings "
                                              "for this to actually take effect."),
                               box));
    openLoginItems_ = new QPushButton(QStringLiteral("Open Autostart Settings"), box);
    connect(openLoginItems_, &QPushButton::clicked, this, [] { openSettingsPane(loginItemsPane); });
    rows->addWidget(openLoginItems_, 0, Qt::AlignLeft);
    showLoginState();
}

void GeneralSettings::changeLaunchAtLogin(bool on)
{
    auto& service = Platform::launchAtLogin();
    registrationError_ = on ? service.registerApp() : service.unregisterApp();
    const auto status = service.status();
    if (registrationError_) {
        // Back to the real state, without another attempt: the message of this failure
        // stays until the next success.
        const QSignalBlocker quiet(launchAtLogin_);
        launchAtLogin_->setChecked(status == Platform::LaunchAtLogin::Status::enabled);
    }
    needsApproval_ = status == Platform::LaunchAtLogin::Status::requiresApproval;
    showLoginState();
}

QString GeneralSettings::registrationMessage(const Platform::LaunchAtLoginError& error)
{
    using Kind = Platform::LaunchAtLoginError::Kind;
    const QString systemReason =
        QString::fromLocal8Bit(std::strerror(error.systemError ? error.systemError : EIO));
    switch (error.kind) {
    case Kind::folderNotMade:
        return QStringLiteral("Could not create the autostart folder %1.").arg(error.path);
    case Kind::entryIsLink:
        return QStringLiteral("Could not write %1: it is a link, which is not written through.")
            .arg(error.path);
    case Kind::entryNotRegular:
        return QStringLiteral("Could not write %1: it is not a regular file.").arg(error.path);
    case Kind::ownerNotKept:
        return QStringLiteral("Could not write %1: the new file cannot keep the owner of the old "
                              "one.")
            .arg(error.path);
    case Kind::notWritten:
        break;
    case Kind::notRemoved:
        return QStringLiteral("Could not remove %1: %2").arg(error.path, systemReason);
    }
    return QStringLiteral("Could not write %1: %2.").arg(error.path, systemReason);
}

void GeneralSettings::showLoginState()
{
    errorLabel_->setText(registrationError_ ? registrationMessage(*registrationError_) : QString());
    errorLabel_->parentWidget()->setVisible(registrationError_.has_value());
    approvalLabel_->parentWidget()->setVisible(needsApproval_);
    openLoginItems_->setVisible(needsApproval_);
}

void GeneralSettings::buildUpdates(QGroupBox* box)
{
    auto* rows = static_cast<QVBoxLayout*>(box->layout());
    // Read from the checks when the pane is built and written back on each change. Nothing is
    // ever downloaded, so there is no switch for automatic installation.
    auto* checks = new QCheckBox(QStringLiteral("Check for updates automatically"), box);
    checks->setObjectName(QStringLiteral("general.updates.automaticChecks"));
    if (auto* controller = Updates::shared().controller())
        checks->setChecked(controller->automaticallyChecksForUpdates());
    connect(checks, &QCheckBox::toggled, this, [](bool on) {
        if (auto* controller = Updates::shared().controller())
            controller->setAutomaticallyChecksForUpdates(on);
    });
    auto* check = new QPushButton(QStringLiteral("Check for Updates…"), box);
    connect(check, &QPushButton::clicked, this, [] { Updates::shared().checkForUpdates(); });
    rows->addWidget(checks);
    rows->addWidget(check, 0, Qt::AlignLeft);
}

void GeneralSettings::buildSync(QGroupBox* box, AppModel& model)
{
    auto* rows = static_cast<QVBoxLayout*>(box->layout());
    sync_ = new QCheckBox(QStringLiteral("Sync across my computers"), box);
    sync_->setToolTip(QStringLiteral("Keeps Clipboard, Kavo List, World Clock and My Files & "
                                     "Folders in step across your computers, through a folder "
                                     "your own sync tool shares between them."));
    sync_->setChecked(model.syncEnabled());
    connect(sync_, &QCheckBox::toggled, &model, &AppModel::setSyncEnabled);
    connect(&model, &AppModel::syncEnabledChanged, sync_,
            [this, &model] { sync_->setChecked(model.syncEnabled()); });
    rows->addWidget(sync_);

    // Where the synced items go, and whether anything takes them further.
    syncCaption_ = new QLabel(box);
    syncCaption_->setWordWrap(true);
    syncCaption_->setTextFormat(Qt::PlainText);
    syncCaption_->setForegroundRole(QPalette::PlaceholderText);
    syncCaption_->setObjectName(QStringLiteral("general.sync.caption"));
    rows->addWidget(syncCaption_);

    auto* form = new QFormLayout;
    syncFolder_ = new QLabel(box);
    syncFolder_->setTextFormat(Qt::PlainText);
    syncFolder_->setWordWrap(true);
    syncFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    syncFolder_->setObjectName(QStringLiteral("general.sync.folder"));
    floatingTestFrame(syncFolder_, QStringLiteral("general.sync.folder"));
    form->addRow(QStringLiteral("Sync folder"), syncFolder_);
    rows->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    chooseFolder_ = new QPushButton(QStringLiteral("Choose…"), box);
    chooseFolder_->setToolTip(QStringLiteral(
        "Pick another folder to sync through; everything in the current one moves there."));
    chooseFolder_->setObjectName(QStringLiteral("general.sync.choose"));
    floatingTestFrame(chooseFolder_, QStringLiteral("general.sync.choose"));
    buttons->addWidget(chooseFolder_);
    offers_ = new QWidget(box);
    auto* offerRow = new QHBoxLayout(offers_);
    offerRow->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(offers_);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    folderStatus_ = new QLabel(box);
    folderStatus_->setWordWrap(true);
    folderStatus_->setTextFormat(Qt::PlainText);
    folderStatus_->setObjectName(QStringLiteral("general.sync.status"));
    folderStatus_->hide();
    rows->addWidget(folderStatus_);

    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the Sync Folder"),
                                                 SyncFolderChoice::shared().folder(),
                                                 QFileDialog::ShowDirsOnly);
    };
    connect(chooseFolder_, &QPushButton::clicked, this, [this] {
        const QString chosen = chooseFolder ? chooseFolder() : QString();
        if (!chosen.isEmpty())
            SyncFolderChoice::shared().moveTo(chosen);
    });
    auto& choice = SyncFolderChoice::shared();
    connect(&choice, &SyncFolderChoice::changed, this, &GeneralSettings::showSyncFolder);
    connect(&choice, &SyncFolderChoice::moveFinished, this,
            [this](const Platform::SyncFolderMoveResult& result) {
                QString text;
                if (result.error)
                    text = QStringLiteral("The sync folder stays where it was. ") +
                           SyncFolderChoice::moveMessage(*result.error);
                else if (!result.leftBehind.isEmpty())
                    text = QStringLiteral("Moved. Some items were copied but could not be "
                                          "removed from the old folder: ") +
                           result.leftBehind.join(QStringLiteral(", "));
                else
                    text = QStringLiteral("Moved everything to the new sync folder.");
                folderStatus_->setText(text);
                folderStatus_->show();
            });
    // Another look at the sync programs' settings each time the page is built.
    choice.refresh();
    showSyncFolder();

    notice_ = new QWidget(box);
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(notice_);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* headline = new QLabel(AppModel::storageFullTitle, notice_);
    QFont semibold = headline->font();
    semibold.setWeight(QFont::DemiBold);
    headline->setFont(semibold);
    auto* detail = new QLabel(AppModel::storageFullDetail, notice_);
    detail->setWordWrap(true);
    detail->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(headline);
    texts->addWidget(detail);
    noticeRow->addWidget(icon, 0, Qt::AlignTop);
    noticeRow->addLayout(texts, 1);
    rows->addWidget(notice_);
    // The notice follows the storage state alone, whatever the switch says.
    notice_->setVisible(model.iCloudFull());
    connect(&model, &AppModel::iCloudFullChanged, notice_,
            [this, &model] { notice_->setVisible(model.iCloudFull()); });
}

void GeneralSettings::showSyncFolder()
{
    const auto& choice = SyncFolderChoice::shared();
    const auto source = choice.source();
    syncCaption_->setText(SyncFolderChoice::caption(choice.carrier(), source));
    syncFolder_->setText(QDir::toNativeSeparators(choice.folder()));
    // The environment's folder holds for the whole run: a choice would not be used.
    const bool choosable = source != SyncFolderChoice::Source::environment && !choice.isMoving();
    chooseFolder_->setEnabled(choosable);
    qDeleteAll(offerButtons_);
    offerButtons_.clear();
    for (const auto& offer : choice.offers()) {
        auto* button = new QPushButton(
            QStringLiteral("Use ") + offer.name + QStringLiteral("'s Folder"), offers_);
        // The folder comes from another program's settings: never read as markup.
        button->setToolTip(QStringLiteral("<p>Sync through ") + offer.folder.toHtmlEscaped() +
                           QStringLiteral("; everything in the current folder moves there.</p>"));
        button->setObjectName(QStringLiteral("general.sync.offer.") +
                              QString::number(offerButtons_.size()));
        floatingTestFrame(button, button->objectName());
        button->setEnabled(choosable);
        connect(button, &QPushButton::clicked, this,
                [folder = offer.folder] { SyncFolderChoice::shared().moveTo(folder); });
        offers_->layout()->addWidget(button);
        offerButtons_.append(button);
    }
    if (choice.isMoving()) {
        folderStatus_->setText(QStringLiteral("Moving the sync folder…"));
        folderStatus_->show();
    }
}

void GeneralSettings::buildGettingStarted(QGroupBox* box)
{
    auto* form = new QFormLayout;
    auto* welcome = new QPushButton(QStringLiteral("Open Welcome Setup…"), box);
    welcome->setToolTip(QStringLiteral("The short first-launch walkthrough: permissions, the bar "
                                       "icons, syncing and trying a tool."));
    connect(welcome, &QPushButton::clicked, this,
            [] { OnboardingController::shared().showWelcome(WelcomeStep::welcome); });
    auto* tour = new QPushButton(QStringLiteral("Take the Guided Tour…"), box);
    tour->setToolTip(QStringLiteral("A chapter for each tool, with a short demonstration. Pick any "
                                    "chapter; leave whenever you like."));
    connect(tour, &QPushButton::clicked, this,
            [] { OnboardingController::shared().showTour(std::nullopt); });
    form->addRow(QStringLiteral("Welcome Setup"), welcome);
    form->addRow(QStringLiteral("Guided Tour"), tour);
    static_cast<QVBoxLayout*>(box->layout())->addLayout(form);
}

void GeneralSettings::buildHints(QGroupBox* box, AppModel& model)
{
    hints_ = new QCheckBox(QStringLiteral("Show Usage Hints"), box);
    hints_->setToolTip(QStringLiteral("Rest the pointer on a capsule or bar icon to see what it "
                                      "does and its shortcut. Screen reader descriptions stay "
                                      "either way."));
    hints_->setChecked(model.showUsageHints());
    connect(hints_, &QCheckBox::toggled, &model, &AppModel::setShowUsageHints);
    connect(&model, &AppModel::showUsageHintsChanged, hints_,
            [this, &model] { hints_->setChecked(model.showUsageHints()); });
    box->layout()->addWidget(hints_);
}
