#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Privacy/UnlockPolicy.h"

#include <QGroupBox>
#include <QWidget>

class PrivacyLockModel;
class QCheckBox;
class QComboBox;
class QSpinBox;

// `UnlockPolicyPicker`: "Stay unlocked" with the three policies and, for a set time, the
// minutes (1 to 60). Writes straight into the lock model and follows it.
class UnlockPolicyPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultMinutes = 5;
    explicit UnlockPolicyPicker(PrivacyLockModel& model, QWidget* parent = nullptr);
    QComboBox& picker() const { return *picker_; }
    QSpinBox& minutes() const { return *minutes_; }

private:
    void request(const UnlockPolicy& policy);
    void refresh();
    PrivacyLockModel& model_;
    QComboBox* picker_;
    QSpinBox* minutes_;
};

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
