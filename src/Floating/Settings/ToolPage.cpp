#include "Floating/Settings/ToolPage.h"

#include "Floating/Panels/ToolServices.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Floating/Settings/FloatingToolSections.h"

#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

ToolPage::ToolPage(SettingsTab page, QWidget* body, Switch toolSwitch, QWidget* parent)
    : QWidget(parent), switch_(std::move(toolSwitch))
{
    setObjectName(QStringLiteral("toolPage.") + SettingsTabs::rawValue(page));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable ") + SettingsTabs::title(page), QString(),
        SettingsSections::Help::tooltip, switch_.isOn,
        [this](bool on) {
            if (switch_.setOn)
                switch_.setOn(on);
            ToolServices::current().switchTurned();
        },
        nullptr);
    enable_->setEnabled(bool(switch_.setOn));
    floating_ = FloatingToolSettingsSection::forPage(page, this);
    if (floating_)
        column->addWidget(floating_);
    if (body) {
        body->setParent(this);
        column->addWidget(body);
    }
    column->addStretch(1);
    if (switch_.observe) {
        QPointer<ToolPage> self(this);
        switch_.observe([self] {
            if (self)
                self->refresh();
        });
    }
    refresh();
}

void ToolPage::refresh()
{
    const QSignalBlocker block(enable_);
    enable_->setChecked(!switch_.isOn || switch_.isOn());
}
