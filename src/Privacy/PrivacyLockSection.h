#pragma once

#include "Floating/StatusItems/OwnModule.h"

#include <QGroupBox>

class PrivacyLockModel;
class QCheckBox;
class UnlockPolicyPicker;

// `PrivacyLockSection`: the "Privacy" section of the Clipboard and Kavo List settings pages,
// the page's own lock switch and the shared policy.
class PrivacyLockSection final : public QGroupBox {
    Q_OBJECT
public:
    PrivacyLockSection(PrivacyLockModel& model, OwnModule module, QWidget* parent = nullptr);
    QCheckBox& toggle() const { return *toggle_; }
    UnlockPolicyPicker& policyPicker() const { return *picker_; }

private:
    QCheckBox* toggle_;
    UnlockPolicyPicker* picker_;
};
