#include "Privacy/PrivacySettings.h"

#include "Privacy/PrivacyLockModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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
    QObject::connect(toggle, &QCheckBox::toggled, &model,
                     [&model, module](bool on) { model.setLockEnabled(module, on); });
    QObject::connect(&model, &PrivacyLockModel::changed, toggle, [toggle, &model, module] {
        const QSignalBlocker block(toggle);
        toggle->setChecked(model.isLockEnabled(module));
    });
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
        switch (kind) {
        case UnlockPolicy::Kind::untilQuit:
            model_.setUnlockPolicy(UnlockPolicy::untilQuit());
            break;
        case UnlockPolicy::Kind::untilSleep:
            model_.setUnlockPolicy(UnlockPolicy::untilSleep());
            break;
        case UnlockPolicy::Kind::timed:
            model_.setUnlockPolicy(
                UnlockPolicy::timed(current.isTimed() ? current.minutes : defaultMinutes));
            break;
        }
        refresh();
    });
    connect(minutes_, &QSpinBox::valueChanged, this,
            [this](int value) { model_.setUnlockPolicy(UnlockPolicy::timed(value)); });
    connect(&model_, &PrivacyLockModel::changed, this, &UnlockPolicyPicker::refresh);
    refresh();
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
