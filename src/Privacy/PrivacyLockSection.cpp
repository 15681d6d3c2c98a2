#include "Privacy/PrivacyLockSection.h"

#include "Privacy/LockToggle.h"
#include "Privacy/UnlockPolicyPicker.h"

#include <QCheckBox>
#include <QVBoxLayout>

PrivacyLockSection::PrivacyLockSection(PrivacyLockModel& model, OwnModule module, QWidget* parent)
    : QGroupBox(QStringLiteral("Privacy"), parent)
{
    auto* layout = new QVBoxLayout(this);
    toggle_ = lockToggle(QStringLiteral("Require Password"), model, module, this);
    toggle_->setToolTip(
        QStringLiteral("Asks the first time you open this, not right away when Tolvane starts."));
    layout->addWidget(toggle_);
    picker_ = new UnlockPolicyPicker(model, this);
    layout->addWidget(picker_);
}
