#include "Privacy/PrivacySettings.h"

#include "Privacy/LockToggle.h"
#include "Privacy/UnlockPolicyPicker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

PrivacySettings::PrivacySettings(PrivacyLockModel& model, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* locks = new QGroupBox(QStringLiteral("Require Password"), this);
    auto* locksLayout = new QVBoxLayout(locks);
    clipboard_ = lockToggle(QStringLiteral("Clipboard"), model, OwnModule::clipboard, locks);
    kavoList_ = lockToggle(QStringLiteral("Kavo List"), model, OwnModule::kavoList, locks);
    locksLayout->addWidget(clipboard_);
    locksLayout->addWidget(kavoList_);
    layout->addWidget(locks);
    auto* stay = new QGroupBox(QStringLiteral("Stay Unlocked"), this);
    auto* stayLayout = new QVBoxLayout(stay);
    picker_ = new UnlockPolicyPicker(model, stay);
    stayLayout->addWidget(picker_);
    layout->addWidget(stay);
    layout->addStretch();
}
