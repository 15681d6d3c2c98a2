#include "Privacy/UnlockPolicyPicker.h"

#include "Privacy/PrivacyLockModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>

UnlockPolicyPicker::UnlockPolicyPicker(PrivacyLockModel& model, QWidget* parent)
    : QWidget(parent), model_(model), picker_(new QComboBox(this)), minutes_(new QSpinBox(this))
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    picker_->addItem(QStringLiteral("Until I quit Tolvane"), int(UnlockPolicy::Kind::untilQuit));
    picker_->addItem(QStringLiteral("Until my computer sleeps"),
                     int(UnlockPolicy::Kind::untilSleep));
    picker_->addItem(QStringLiteral("For a set time"), int(UnlockPolicy::Kind::timed));
    form->addRow(QStringLiteral("Stay unlocked"), picker_);
    minutes_->setRange(1, 60);
    minutes_->setSingleStep(1);
    minutes_->setSuffix(QStringLiteral(" minutes"));
    form->addRow(QString(), minutes_);

    connect(picker_, &QComboBox::activated, this, [this](int index) {
        const auto kind = UnlockPolicy::Kind(picker_->itemData(index).toInt());
        const UnlockPolicy current = model_.unlockPolicy();
        UnlockPolicy chosen = UnlockPolicy::untilQuit();
        if (kind == UnlockPolicy::Kind::untilSleep)
            chosen = UnlockPolicy::untilSleep();
        else if (kind == UnlockPolicy::Kind::timed)
            chosen = UnlockPolicy::timed(current.isTimed() ? current.minutes : defaultMinutes);
        request(chosen);
    });
    connect(minutes_, &QSpinBox::valueChanged, this,
            [this](int value) { request(UnlockPolicy::timed(value)); });
    connect(&model_, &PrivacyLockModel::changed, this, &UnlockPolicyPicker::refresh);
    refresh();
}

void UnlockPolicyPicker::request(const UnlockPolicy& policy)
{
    // The picker shows the policy in force while a longer one waits for the password.
    refresh();
    model_.requestUnlockPolicy(policy, [self = QPointer<UnlockPolicyPicker>(this)](bool) {
        if (self)
            self->refresh();
    });
}

void UnlockPolicyPicker::refresh()
{
    const UnlockPolicy policy = model_.unlockPolicy();
    const QSignalBlocker blockPicker(picker_);
    const QSignalBlocker blockMinutes(minutes_);
    picker_->setCurrentIndex(picker_->findData(int(policy.kind)));
    minutes_->setValue(policy.isTimed() ? policy.minutes : defaultMinutes);
    minutes_->setVisible(policy.isTimed());
}
