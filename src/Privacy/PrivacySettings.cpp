#include "Privacy/PrivacySettings.h"

#include "Privacy/PrivacyLockModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Keeps a switch and a model flag together both ways.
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
} // namespace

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
