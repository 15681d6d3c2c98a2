#pragma once

#include "App/SettingsPages.h"
#include "Platform/LaunchAtLogin.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The General pane on the settings home page: launch at login, updates (while the updater
// runs), the sync switch with the folder it syncs through and the notice of a full sync storage,
// input sounds or the way back into onboarding (by the kind of run) and the usage hints. It stores
// nothing itself: every control writes through to the model or service that owns the value, and the
// login status is read again whenever the pane is built.
class GeneralSettings final : public QWidget {
    Q_OBJECT
public:
    // The settings pane that approves login items, as the services name it.
    static inline const QString loginItemsPane =
        QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension");

    explicit GeneralSettings(AppModel& model, QWidget* parent = nullptr);

    const QList<SettingsPages::GeneralSection>& sections() const { return sections_; }
    // The section's box, null when this run has none.
    QGroupBox* section(SettingsPages::GeneralSection section) const
    {
        return boxes_.value(section);
    }

    QCheckBox& launchAtLoginToggle() const { return *launchAtLogin_; }
    QLabel& registrationErrorLabel() const { return *errorLabel_; }
    QLabel& approvalLabel() const { return *approvalLabel_; }
    QPushButton& openLoginItemsButton() const { return *openLoginItems_; }
    QCheckBox& syncToggle() const { return *sync_; }
    QLabel& syncCaption() const { return *syncCaption_; }
    QLabel& syncFolderLabel() const { return *syncFolder_; }
    QPushButton& chooseSyncFolderButton() const { return *chooseFolder_; }
    // One button per sync program's folder offered, in the order found.
    const QList<QPushButton*>& offeredFolderButtons() const { return offerButtons_; }
    QLabel& syncFolderStatus() const { return *folderStatus_; }
    // Asked for a folder by "Choose…": the folder dialog, unless a test answers instead.
    std::function<QString()> chooseFolder;
    QWidget& iCloudFullNotice() const { return *notice_; }
    QCheckBox& usageHintsToggle() const { return *hints_; }
    const std::optional<Platform::LaunchAtLoginError>& registrationError() const
    {
        return registrationError_;
    }
    // What the pane says when launch at login could not be turned on or off.
    static QString registrationMessage(const Platform::LaunchAtLoginError& error);
    bool needsApproval() const { return needsApproval_; }

private:
    QGroupBox* addSection(const QString& title, SettingsPages::GeneralSection section);
    void buildStartup(QGroupBox* box);
    void buildUpdates(QGroupBox* box);
    void buildSync(QGroupBox* box, AppModel& model);
    void buildGettingStarted(QGroupBox* box);
    void buildHints(QGroupBox* box, AppModel& model);
    void changeLaunchAtLogin(bool on);
    void showLoginState();
    void showSyncFolder();

    QList<SettingsPages::GeneralSection> sections_;
    QHash<SettingsPages::GeneralSection, QGroupBox*> boxes_;
    QCheckBox* launchAtLogin_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QLabel* approvalLabel_ = nullptr;
    QPushButton* openLoginItems_ = nullptr;
    QCheckBox* sync_ = nullptr;
    QLabel* syncCaption_ = nullptr;
    QLabel* syncFolder_ = nullptr;
    QPushButton* chooseFolder_ = nullptr;
    QWidget* offers_ = nullptr;
    QList<QPushButton*> offerButtons_;
    QLabel* folderStatus_ = nullptr;
    QWidget* notice_ = nullptr;
    QCheckBox* hints_ = nullptr;
    std::optional<Platform::LaunchAtLoginError> registrationError_;
    bool needsApproval_ = false;
};
