#include "App/AppModel.h"

#include "AppSupport/StandIn.h"
#include "KavoDock/StandIns.h"
#include "Shelf/StandIns.h"

namespace {
std::unique_ptr<AppModel>& sharedModel()
{
    static std::unique_ptr<AppModel> model;
    return model;
}
} // namespace

AppModel& AppModel::shared()
{
    auto& model = sharedModel();
    if (!model)
        model.reset(new AppModel);
    return *model;
}

void AppModel::resetSharedForTesting()
{
    sharedModel().reset();
}

AppModel::AppModel()
    : kavoDock_(std::make_unique<KavoDockModel>()), kavoShare_(std::make_unique<KavoShareModel>())
{
    StandIn::record(QStringLiteral("AppModel.init"));
}

AppModel::~AppModel() = default;

OrganizerModel& AppModel::organizer() const
{
    return OrganizerModel::shared();
}

void AppModel::applyFeatureSwitches(bool)
{
    StandIn::record(QStringLiteral("AppModel.applyFeatureSwitches"));
    if (organizer().isEnabled())
        organizer().startScanning();
    else
        MenuBarController::shared().stop();
}
