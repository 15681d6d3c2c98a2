#include "KavoList/KavoListSettings.h"

#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSync.h"
#include "KavoList/TextExpansionMonitor.h"
#include "KavoListKit/KavoListSyncRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

KavoListSettings::KavoListSettings(KavoListModel& model, KavoListSync& sync, Options options,
                                   QWidget* parent)
    : QWidget(parent), model_(model), sync_(sync), options_(std::move(options))
{
    auto* column = new QVBoxLayout(this);

    auto* module = section(QStringLiteral("Module"), this);
    enable_ = new QCheckBox(QStringLiteral("Enable Kavo List"), module);
    enable_->setToolTip(QStringLiteral(
        "Off stops shortcut expansion entirely, not just its place in Tolvane's navigation."));
    enable_->setChecked(model_.isEnabled());
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) {
        if (on == model_.isEnabled())
            return;
        model_.setEnabled(on);
        if (options_.applyModuleVisibility)
            options_.applyModuleVisibility();
    });
    module->layout()->addWidget(enable_);
    column->addWidget(module);

    access_ = new QGroupBox(this);
    auto* accessColumn = new QVBoxLayout(access_);
    auto* notice = new QLabel(
        QString::fromUtf8("⚠ Turn on Accessibility for Tolvane so expansions can fire in other "
                          "apps."),
        access_);
    notice->setWordWrap(true);
    notice->setForegroundRole(QPalette::PlaceholderText);
    accessColumn->addWidget(notice);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Open Accessibility Settings"), access_);
    connect(open, &QPushButton::clicked, this,
            [] { TextExpansionMonitor::openAccessibilitySettings(); });
    auto* request = new QPushButton(QStringLiteral("Request Access"), access_);
    connect(request, &QPushButton::clicked, this, [] { TextExpansionMonitor::requestAccess(); });
    buttons->addWidget(open);
    buttons->addWidget(request);
    buttons->addStretch(1);
    accessColumn->addLayout(buttons);
    column->addWidget(access_);

    auto* expansions = section(QStringLiteral("Expansions"), this);
    rowsHolder_ = new QWidget(expansions);
    new QVBoxLayout(rowsHolder_);
    rowsHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    expansions->layout()->addWidget(rowsHolder_);
    add_ = new QPushButton(QString::fromUtf8("+ Add something…"), expansions);
    connect(add_, &QPushButton::clicked, this,
            [this] { model_.add(TextReplacement::text(QString(), QString(), QDateTime())); });
    expansions->layout()->addWidget(add_);
    column->addWidget(expansions);

    auto* syncBox = section(QStringLiteral("Sync"), this);
    auto* capRow = new QFormLayout;
    sizeCap_ = new QComboBox(syncBox);
    for (int choice : KavoListSyncPolicy::sizeCapChoicesMB)
        sizeCap_->addItem(sizeCapText(choice), choice);
    // A cap set by hand outside the offered ones is shown as it is.
    if (sizeCap_->findData(sync_.syncSizeCapMB()) < 0)
        sizeCap_->addItem(sizeCapText(sync_.syncSizeCapMB()), sync_.syncSizeCapMB());
    sizeCap_->setCurrentIndex(sizeCap_->findData(sync_.syncSizeCapMB()));
    sizeCap_->setToolTip(QString::fromUtf8(
        "A replacement's image over this size still works fine on this device — it just isn't "
        "put in the sync folder for your other devices to see."));
    connect(sizeCap_, &QComboBox::activated, this,
            [this](int index) { sync_.setSyncSizeCapMB(sizeCap_->itemData(index).toInt()); });
    capRow->addRow(QStringLiteral("Size cap"), sizeCap_);
    static_cast<QVBoxLayout*>(syncBox->layout())->addLayout(capRow);
    column->addWidget(syncBox);

    if (options_.privacySection) {
        options_.privacySection->setParent(this);
        column->addWidget(options_.privacySection);
    }
    column->addStretch(1);

    connect(&model_, &KavoListModel::changed, this, [this] {
        if (!editing_)
            rebuildRows();
        enable_->setChecked(model_.isEnabled());
    });
    connect(&model_, &KavoListModel::accessibilityGrantedChanged, this,
            &KavoListSettings::refreshAccess);
    rebuildRows();
    model_.checkAccessibility();
    refreshAccess();
}

void KavoListSettings::refreshAccess()
{
    access_->setVisible(!model_.accessibilityGranted());
}

QLineEdit* KavoListSettings::shortcutField(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].shortcut.data() : nullptr;
}

QLineEdit* KavoListSettings::phraseField(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].phrase.data() : nullptr;
}

QPushButton* KavoListSettings::deleteButton(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].remove.data() : nullptr;
}

void KavoListSettings::rebuildRows()
{
    auto* layout = rowsHolder_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    // Oldest first, so a new row appears at the end.
    QList<TextReplacement> items = model_.items();
    std::stable_sort(items.begin(), items.end(),
                     [](const TextReplacement& a, const TextReplacement& b) {
                         return a.createdAt < b.createdAt;
                     });
    for (const TextReplacement& item : items) {
        auto* rowWidget = new QWidget(rowsHolder_);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* shortcut = new QLineEdit(item.shortcut, rowWidget);
        shortcut->setPlaceholderText(QStringLiteral("Shortcut"));
        shortcut->setFixedWidth(100);
        row->addWidget(shortcut);
        row->addWidget(new QLabel(QString::fromUtf8("→"), rowWidget));
        auto* phrase = new QLineEdit(rowWidget);
        if (item.kind == ReplacementKind::image) {
            phrase->setText(item.displayName());
            phrase->setReadOnly(true);
        } else {
            phrase->setText(item.phrase);
        }
        phrase->setPlaceholderText(QStringLiteral("Phrase"));
        row->addWidget(phrase, 1);
        auto* remove = new QPushButton(QString::fromUtf8("−"), rowWidget);
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setFlat(true);
        row->addWidget(remove);
        layout->addWidget(rowWidget);
        rows_ << Row{shortcut, phrase, remove};

        const qint64 storeRow = item.storeRow;
        const auto edit = [this, storeRow](const std::function<void(TextReplacement&)>& change) {
            for (const TextReplacement& held : model_.items()) {
                if (held.storeRow != storeRow)
                    continue;
                TextReplacement changed = held;
                change(changed);
                editing_ = true;
                model_.edit(changed);
                editing_ = false;
                return;
            }
        };
        connect(shortcut, &QLineEdit::textEdited, this, [edit](const QString& text) {
            edit([&text](TextReplacement& changed) { changed.shortcut = text; });
        });
        if (item.kind == ReplacementKind::text) {
            connect(phrase, &QLineEdit::textEdited, this, [edit](const QString& text) {
                edit([&text](TextReplacement& changed) { changed.phrase = text; });
            });
        }
        connect(remove, &QPushButton::clicked, this, [this, item] {
            // Recorded for the other devices before the item leaves the store.
            sync_.deleteSyncedCopy(item.id);
            model_.remove(item);
        });
    }
}
