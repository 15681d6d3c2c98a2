#pragma once

#include "AppSupport/SettingsTab.h"

#include <QObject>

#include <memory>

class OrganizerModel;
class KavoDockModel;
class KavoShareModel;

// The one registry of feature models, built on first use and kept for the whole process.
class AppModel : public QObject {
    Q_OBJECT
public:
    static AppModel& shared();
    static void resetSharedForTesting();
    ~AppModel() override;

    OrganizerModel& organizer() const;
    KavoDockModel* kavoDock() const { return kavoDock_.get(); }
    KavoShareModel* kavoShare() const { return kavoShare_.get(); }

    SettingsTab settingsTab() const { return settingsTab_; }

    // Starts what the feature switches ask for: Shelf scanning, currency polling.
    void applyFeatureSwitches(bool initial);

private:
    AppModel();
    SettingsTab settingsTab_ = SettingsTab::general;
    std::unique_ptr<KavoDockModel> kavoDock_;
    std::unique_ptr<KavoShareModel> kavoShare_;
};
