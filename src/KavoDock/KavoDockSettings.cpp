#include "KavoDock/KavoDockSettings.h"

#include "Floating/Pieces/SettingsSections.h"
#include "KavoDock/KavoDockModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QVBoxLayout>

KavoDockSettings::KavoDockSettings(KavoDockModel& model, std::function<void()> switched,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QGroupBox*> sections;
    QPointer<KavoDockModel> weak(&model);
    toggle_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Kavo Dock"),
        QStringLiteral("Off empties Kavo Dock right away and stops it appearing when you drag a "
                       "file. Your files themselves are never touched."),
        SettingsSections::Help::tooltip, [weak] { return weak && weak->isEnabled(); },
        [weak, switched](bool on) {
            if (!weak || weak->isEnabled() == on)
                return;
            weak->setEnabled(on);
            if (switched)
                switched();
        },
        &sections);
    auto* box = static_cast<QCheckBox*>(toggle_);
    box->setChecked(model.isEnabled());
    connect(&model, &KavoDockModel::isEnabledChanged, box,
            [box, weak] { box->setChecked(weak && weak->isEnabled()); });
    column->addStretch();
}
