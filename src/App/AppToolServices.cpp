#include "App/AppToolServices.h"

#include "App/AppModel.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Panels/ToolServices.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSync.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ModuleBar.h"
#include "Navigation/ShortcutAction.h"
#include "Privacy/PrivacyLockModel.h"
#include "Timer/TimerModel.h"
#include "Weather/WeatherModel.h"
#include "WorldClock/WorldClockModel.h"

#include <memory>
#include <utility>

namespace {

class Services final : public ToolServices {
public:
    explicit Services(AppModel& model) : model_(&model) {}

    AppModel* model() const { return model_; }

    void switchTurned() override
    {
        ModuleBar::shared().applyVisibility();
        ModuleBar::shared().applyKavoDockDragMonitor();
    }
    bool showsUsageHints() const override { return model_->showUsageHints(); }
    void observeUsageHints(QObject* context, std::function<void()> changed) override
    {
        QObject::connect(model_, &AppModel::showUsageHintsChanged, context, std::move(changed));
    }
    QString comboText(quint32 keyCode, quint32 modifiers) const override
    {
        return KeyCombo{keyCode, modifiers}.linuxText();
    }
    QString defaultShortcutText(FloatingToolID tool) const override
    {
        const auto action = ShortcutActions::forTool(tool);
        return action ? ShortcutActions::defaultCombo(*action).linuxText() : QString();
    }
    void observeShortcuts(QObject* context, std::function<void()> changed) override
    {
        QObject::connect(&GlobalShortcuts::shared(), &GlobalShortcuts::changed, context,
                         std::move(changed));
    }

protected:
    void* find(const std::type_info& type) const override
    {
        // The models the tools' folders reach; the app keeps each for the whole run.
        const std::pair<const std::type_info&, void*> models[] = {
            {typeid(CalculatorModel), &model_->calculator()},
            {typeid(CurrencyModel), &model_->currency()},
            {typeid(TimerModel), &model_->timer()},
            {typeid(ClipboardModel), &model_->clipboard()},
            {typeid(KavoListModel), &model_->kavoList()},
            {typeid(KavoListSync), &model_->kavoListSync()},
            {typeid(PrivacyLockModel), &model_->privacy()},
            {typeid(WorldClockModel), &model_->worldClock()},
            {typeid(WeatherModel), &model_->weather()},
            {typeid(CalendarModel), &model_->calendar()},
            {typeid(KavoDockModel), model_->kavoDock()},
        };
        for (const auto& [kind, instance] : models) {
            if (kind == type)
                return instance;
        }
        return nullptr;
    }

private:
    AppModel* model_;
};

} // namespace

namespace AppToolServices {

void installFor(AppModel& model)
{
    if (ToolServices::isInstalled()) {
        const auto* installed = dynamic_cast<const Services*>(&ToolServices::current());
        // A test's own services stay; the app's follow a model made again.
        if (!installed || installed->model() == &model)
            return;
    }
    ToolServices::install(std::make_shared<Services>(model));
}

} // namespace AppToolServices
