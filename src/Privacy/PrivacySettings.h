#pragma once

#include <QWidget>

class PrivacyLockModel;
class QCheckBox;
class UnlockPolicyPicker;

// `PrivacySettings`: the Privacy pane, with both lock switches and the policy.
class PrivacySettings final : public QWidget {
    Q_OBJECT
public:
    explicit PrivacySettings(PrivacyLockModel& model, QWidget* parent = nullptr);
    QCheckBox& clipboardToggle() const { return *clipboard_; }
    QCheckBox& kavoListToggle() const { return *kavoList_; }
    UnlockPolicyPicker& policyPicker() const { return *picker_; }

private:
    QCheckBox* clipboard_;
    QCheckBox* kavoList_;
    UnlockPolicyPicker* picker_;
};
