#include "Privacy/LockToggle.h"

#include "Privacy/PrivacyLockModel.h"

#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>

QCheckBox* lockToggle(const QString& title, PrivacyLockModel& model, OwnModule module,
                      QWidget* parent)
{
    auto* toggle = new QCheckBox(title, parent);
    toggle->setChecked(model.isLockEnabled(module));
    const auto follow = [toggle = QPointer<QCheckBox>(toggle), &model, module] {
        if (!toggle)
            return;
        const QSignalBlocker block(toggle);
        toggle->setChecked(model.isLockEnabled(module));
    };
    // The switch shows the lock as it is: one turned off stays on until the password says so.
    QObject::connect(toggle, &QCheckBox::toggled, &model, [&model, module, follow](bool on) {
        follow();
        model.requestLockEnabled(module, on, [follow](bool) { follow(); });
    });
    QObject::connect(&model, &PrivacyLockModel::changed, toggle, follow);
    return toggle;
}
