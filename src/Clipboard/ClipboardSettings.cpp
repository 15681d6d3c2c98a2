#include "Clipboard/ClipboardSettings.h"

#include "Clipboard/ClipboardModel.h"
#include "ClipboardHistoryKit/ClipboardStorage.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/SettingsSections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QFormLayout(box);
    return box;
}

QFormLayout* form(QGroupBox* box)
{
    return static_cast<QFormLayout*>(box->layout());
}

// A picker of whole numbers that writes one field of the storage limits; the model reacts
// only to a real change.
QComboBox* limitPicker(const QList<qint64>& choices, ClipboardModel& model,
                       qint64 ClipboardStorageLimits::*field, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    for (qint64 value : choices)
        picker->addItem(ClipboardSettings::sizeText(value), QVariant::fromValue(value));
    QObject::connect(picker, &QComboBox::activated, &model, [picker, &model, field](int index) {
        ClipboardStorageLimits limits = model.storageLimits();
        limits.*field = picker->itemData(index).toLongLong();
        model.setStorageLimits(limits);
    });
    return picker;
}

// Shows the row whose value is stored; none when the stored value is not offered.
void select(QComboBox* picker, const QVariant& value)
{
    const QSignalBlocker block(picker);
    picker->setCurrentIndex(picker->findData(value));
}

} // namespace

QString ClipboardSettings::sizeText(qint64 megabytes)
{
    if (megabytes >= 1000)
        return QString::number(megabytes / 1000) + QStringLiteral(" GB");
    return QString::number(megabytes) + QStringLiteral(" MB");
}

QString ClipboardSettings::pinnedWarning(qint64 pinnedBytes)
{
    return QStringLiteral("Pinned items alone use ") +
           ClipboardStoragePolicy::formatted(pinnedBytes) +
           QString::fromUtf8(
               ", more than the storage limit. They're kept — unpin some to free space.");
}

QString ClipboardSettings::approvalText(qint64 totalBytes, qint64 wouldRemove)
{
    return QStringLiteral("History uses ") + ClipboardStoragePolicy::formatted(totalBytes) +
           QStringLiteral(". Applying the storage limit would remove the ") +
           QString::number(wouldRemove) + QStringLiteral(" oldest unpinned items.");
}

QString ClipboardSettings::skippedText(qint64 bytes, qint64 maxCaptureMB)
{
    return QStringLiteral("Last skipped copy: ") + ClipboardStoragePolicy::formatted(bytes) +
           QStringLiteral(", over the ") + QString::number(maxCaptureMB) +
           QStringLiteral(" MB limit.");
}

ClipboardSettings::ClipboardSettings(ClipboardModel& model, Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    if (options_.floatingTool && options_.floatingToolSection) {
        options_.floatingToolSection->setParent(this);
        column->addWidget(options_.floatingToolSection);
    }

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Clipboard"),
        QStringLiteral("Off stops pasteboard watching and its shortcuts entirely, not just its "
                       "place in Tolvane's navigation."),
        SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
        [this](bool on) {
            model_.setEnabled(on);
            if (options_.applyModuleVisibility)
                options_.applyModuleVisibility();
        },
        nullptr);

    auto* pasting = section(QStringLiteral("Pasting"), this);
    autoPaste_ =
        new QCheckBox(QStringLiteral("Paste automatically when you click an item"), pasting);
    autoPaste_->setToolTip(QString::fromUtf8(
        "Needs Accessibility. Right-click → Copy always just copies, even with this on."));
    connect(autoPaste_, &QCheckBox::toggled, this,
            [this](bool on) { model_.setAutoPasteEnabled(on); });
    form(pasting)->addRow(autoPaste_);
    if (options_.floatingTool) {
        closeAfterPaste_ =
            new QCheckBox(SettingsSections::literal(QStringLiteral("Close Clipboard & Kavo List "
                                                                   "after pasting")),
                          pasting);
        closeAfterPaste_->setToolTip(QStringLiteral("On: the window closes once you click "
                                                    "something to paste it. Off: it stays open "
                                                    "until you close it."));
        connect(closeAfterPaste_, &QCheckBox::toggled, this,
                [this](bool on) { model_.setCloseAfterPaste(on); });
        form(pasting)->addRow(closeAfterPaste_);
    }
    accessWarning_ = LookHelpers::secondaryLabel(QString(), pasting);
    accessWarning_->setText(
        QStringLiteral("Turn on Accessibility for Tolvane so clicking an item can paste it."));
    form(pasting)->addRow(accessWarning_);
    accessButtons_ = new QWidget(pasting);
    auto* buttons = new QHBoxLayout(accessButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* open = new QPushButton(QStringLiteral("Open Accessibility Settings"), accessButtons_);
    connect(open, &QPushButton::clicked, this, [this] {
        if (options_.openAccessibilitySettings)
            options_.openAccessibilitySettings();
    });
    auto* request = new QPushButton(QStringLiteral("Request Access"), accessButtons_);
    connect(request, &QPushButton::clicked, this, [this] {
        if (options_.requestAccess)
            options_.requestAccess();
    });
    buttons->addWidget(open);
    buttons->addWidget(request);
    form(pasting)->addRow(accessButtons_);
    column->addWidget(pasting);

    if (!options_.floatingTool) {
        auto* anywhere = section(QStringLiteral("Open Anywhere"), this);
        hotkey_ = new QComboBox(anywhere);
        for (HotkeyChoice choice : HotkeyChoices::allCases)
            hotkey_->addItem(options_.hotkeyText ? options_.hotkeyText(choice)
                                                 : HotkeyChoices::display(choice),
                             int(choice));
        hotkey_->setToolTip(
            QStringLiteral("Another way to open Clipboard & Kavo List, alongside ") +
            options_.openShortcutText + QStringLiteral(" in Keyboard Shortcuts."));
        connect(hotkey_, &QComboBox::activated, this, [this](int index) {
            model_.setHotkeyChoice(HotkeyChoice(hotkey_->itemData(index).toInt()));
        });
        form(anywhere)->addRow(QStringLiteral("Keyboard shortcut"), hotkey_);
        hotkeyWarning_ = LookHelpers::secondaryLabel(QString(), anywhere);
        hotkeyWarning_->setText(
            QStringLiteral("Another app already uses this shortcut. Pick another."));
        form(anywhere)->addRow(hotkeyWarning_);
        column->addWidget(anywhere);
    }

    auto* history = section(QStringLiteral("History"), this);
    history_ = new QComboBox(history);
    for (ClipboardHistoryLimit limit : ClipboardHistoryLimits::allCases)
        history_->addItem(ClipboardHistoryLimits::displayName(limit), int(limit));
    history_->setToolTip(QStringLiteral("Pinned items are never removed. Synced to your other "
                                        "devices, same as the clips themselves."));
    connect(history_, &QComboBox::activated, this, [this](int index) {
        model_.setHistoryLimit(ClipboardHistoryLimit(history_->itemData(index).toInt()));
    });
    form(history)->addRow(QStringLiteral("Keep up to"), history_);
    auto* clear = new QPushButton(QStringLiteral("Clear History"), history);
    connect(clear, &QPushButton::clicked, this, [this] { model_.requestClearHistory(); });
    floatingTestFrame(clear, QStringLiteral("clipboard.settings.clear"));
    form(history)->addRow(clear);
    column->addWidget(history);

    auto* storage = section(QStringLiteral("Storage"), this);
    capture_ = limitPicker(ClipboardStorageLimits::captureChoices, model_,
                           &ClipboardStorageLimits::maxCaptureMB, storage);
    capture_->setToolTip(QStringLiteral("Copies larger than this aren't added to Tolvane's "
                                        "history. The system clipboard is unaffected."));
    form(storage)->addRow(QStringLiteral("Largest item kept"), capture_);
    sync_ = limitPicker(ClipboardStorageLimits::syncChoices, model_,
                        &ClipboardStorageLimits::maxSyncMB, storage);
    sync_->setToolTip(
        QStringLiteral("Larger items stay on this computer only, marked Not synced."));
    form(storage)->addRow(QStringLiteral("Largest item synced"), sync_);
    total_ = limitPicker(ClipboardStorageLimits::totalChoices, model_,
                         &ClipboardStorageLimits::maxTotalMB, storage);
    total_->setToolTip(QStringLiteral(
        "When history grows past this, the oldest unpinned items are removed first."));
    form(storage)->addRow(QStringLiteral("History storage"), total_);
    using_ = new QLabel(storage);
    form(storage)->addRow(QStringLiteral("Using"), using_);
    pinned_ = LookHelpers::secondaryLabel(QString(), storage);
    form(storage)->addRow(pinned_);
    approval_ = LookHelpers::secondaryLabel(QString(), storage);
    form(storage)->addRow(approval_);
    approve_ = new QPushButton(QStringLiteral("Apply Storage Limit"), storage);
    connect(approve_, &QPushButton::clicked, this, [this] { model_.approveStorageLimit(); });
    form(storage)->addRow(approve_);
    skipped_ = LookHelpers::secondaryLabel(QString(), storage);
    form(storage)->addRow(skipped_);
    column->addWidget(storage);

    if (options_.privacySection) {
        options_.privacySection->setParent(this);
        column->addWidget(options_.privacySection);
    }
    column->addStretch(1);

    connect(&model_, &ClipboardModel::changed, this, &ClipboardSettings::refresh);
    connect(&model_, &ClipboardModel::storageChanged, this, &ClipboardSettings::refresh);
    connect(&model_, &ClipboardModel::hotkeyRegistrationFailedChanged, this,
            &ClipboardSettings::refresh);
    refresh();
}

void ClipboardSettings::refresh()
{
    {
        const QSignalBlocker a(enable_), b(autoPaste_);
        enable_->setChecked(model_.isEnabled());
        autoPaste_->setChecked(model_.autoPasteEnabled());
    }
    if (closeAfterPaste_) {
        const QSignalBlocker block(closeAfterPaste_);
        closeAfterPaste_->setChecked(model_.closeAfterPaste());
    }
    const bool trusted = options_.isTrusted ? options_.isTrusted() : true;
    const bool warn = model_.autoPasteEnabled() && !trusted;
    accessWarning_->setVisible(warn);
    accessButtons_->setVisible(warn);
    if (hotkey_) {
        select(hotkey_, int(model_.hotkeyChoice()));
        hotkeyWarning_->setVisible(model_.hotkeyRegistrationFailed());
    }
    select(history_, int(model_.historyLimit()));
    const ClipboardStorageLimits& limits = model_.storageLimits();
    select(capture_, QVariant::fromValue(limits.maxCaptureMB));
    select(sync_, QVariant::fromValue(limits.maxSyncMB));
    select(total_, QVariant::fromValue(limits.maxTotalMB));
    const auto& status = model_.storageStatus();
    using_->setText(ClipboardStoragePolicy::formatted(status.totalBytes));
    pinned_->setText(pinnedWarning(status.pinnedBytes));
    pinned_->setVisible(status.pinnedExceedTotal);
    const auto& activation = model_.storageActivation();
    const bool approval = !activation.isActive();
    approval_->setText(approvalText(activation.totalBytes, activation.wouldRemove));
    approval_->setVisible(approval);
    approve_->setVisible(approval);
    const auto skipped = model_.lastSkippedCaptureBytes();
    skipped_->setVisible(skipped.has_value());
    if (skipped)
        skipped_->setText(skippedText(*skipped, limits.maxCaptureMB));
}
