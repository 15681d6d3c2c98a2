#include "App/AppToolServices.h"

#include "App/AppModel.h"
#include "Calculator/CalculatorModel.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Panels/ToolServices.h"
#include "Navigation/ModuleBar.h"
#include "Timer/TimerModel.h"

#include <memory>
#include <utility>

namespace {

class Services final : public ToolServices {
public:
    explicit Services(AppModel& model) : model_(&model) {}

    AppModel* model() const { return model_; }

    void switchTurned() override { ModuleBar::shared().applyVisibility(); }
    bool showsUsageHints() const override { return model_->showUsageHints(); }
    void observeUsageHints(QObject* context, std::function<void()> changed) override
    {
        QObject::connect(model_, &AppModel::showUsageHintsChanged, context, std::move(changed));
    }

protected:
    void* find(const std::type_info& type) const override
    {
        // The models the tools' folders reach; the app keeps each for the whole run.
        const std::pair<const std::type_info&, void*> models[] = {
            {typeid(CalculatorModel), &model_->calculator()},
            {typeid(CurrencyModel), &model_->currency()},
            {typeid(TimerModel), &model_->timer()},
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
