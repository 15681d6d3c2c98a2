#pragma once

#include "Privacy/UnlockPolicy.h"

#include <QWidget>

class PrivacyLockModel;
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
