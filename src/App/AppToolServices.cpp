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
    void* find(const std::type_info& type) const override;

private:
    AppModel* model_;
};

// The models the tools' folders reach, each by the app model's member that keeps it for the
// whole run: one line makes both its `keptModel<>`, without which a folder asking for the model
// does not link, and its answer to `ToolServices::model<>()`.
#define TOLVANE_KEPT_MODELS(KEPT)                                                                  \
    KEPT(CalculatorModel, &model_->calculator())                                                   \
    KEPT(CurrencyModel, &model_->currency())                                                       \
    KEPT(TimerModel, &model_->timer())                                                             \
    KEPT(ClipboardModel, &model_->clipboard())                                                     \
    KEPT(KavoListModel, &model_->kavoList())                                                       \
    KEPT(KavoListSync, &model_->kavoListSync())                                                    \
    KEPT(PrivacyLockModel, &model_->privacy())                                                     \
    KEPT(WorldClockModel, &model_->worldClock())                                                   \
    KEPT(WeatherModel, &model_->weather())                                                         \
    KEPT(CalendarModel, &model_->calendar())                                                       \
    KEPT(KavoDockModel, model_->kavoDock())

void* Services::find(const std::type_info& type) const
{
#define TOLVANE_FIND(Model, instance)                                                              \
    if (type == typeid(Model))                                                                     \
        return static_cast<void*>(instance);
    TOLVANE_KEPT_MODELS(TOLVANE_FIND)
#undef TOLVANE_FIND
    return nullptr;
}

} // namespace

// Defined here only, and made here only for the kept models: elsewhere it is declared alone.
template <class Model> const std::type_info& ToolServices::keptModel()
{
    return typeid(Model);
}
#define TOLVANE_KEPT(Model, instance)                                                              \
    template const std::type_info& ToolServices::keptModel<Model>();
TOLVANE_KEPT_MODELS(TOLVANE_KEPT)
#undef TOLVANE_KEPT
#undef TOLVANE_KEPT_MODELS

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
