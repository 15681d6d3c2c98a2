#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// A shared controller that is handed the app model at launch, keeps it weakly, and stops the
// app with "<Name> used before configure(appModel:)" when used without it.
class ConfiguredController {
public:
    explicit ConfiguredController(QString name) : name_(std::move(name)) {}
    virtual ~ConfiguredController() = default;

    void configure(QObject* appModel);
    bool isConfigured() const { return !appModel_.isNull(); }
    // The model, or a fatal stop naming this controller.
    QObject* requireAppModel() const;
    const QString& name() const { return name_; }

private:
    QString name_;
    QPointer<QObject> appModel_;
};

// The shared instance of a configured controller.
template <typename Derived> class SharedController : public ConfiguredController {
public:
    using ConfiguredController::ConfiguredController;
    static Derived& shared()
    {
        static Derived instance;
        return instance;
    }
};
