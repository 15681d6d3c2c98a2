#include "Floating/Settings/FloatingToolSections.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Settings/AccentSwatch.h"
#include "Floating/Settings/FloatingToolRules.h"
#include "Floating/Settings/SettingsColorWell.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Options are tagged with their place in the option list, since the values themselves are not
// all variants a combo box can hold.
template <typename Value>
void fill(QComboBox& box, const QList<FloatingToolRules::Option<Value>>& options,
          bool dividerAfterFirst = false)
{
    const QSignalBlocker blocker(&box);
    box.clear();
    for (int i = 0; i < options.size(); ++i) {
        box.addItem(options[i].title, i);
        if (i == 0 && dividerAfterFirst)
            box.insertSeparator(1);
    }
}

template <typename Value>
void select(QComboBox& box, const QList<FloatingToolRules::Option<Value>>& options,
            const Value& value)
{
    const QSignalBlocker blocker(&box);
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].value == value)
            box.setCurrentIndex(box.findData(i));
    }
}

// The option a user picked, none for the divider.
template <typename Value>
std::optional<Value> picked(const QComboBox& box,
                            const QList<FloatingToolRules::Option<Value>>& options, int index)
{
    bool ok = false;
    const int place = box.itemData(index).toInt(&ok);
    if (!ok || place < 0 || place >= options.size())
        return std::nullopt;
    return options[place].value;
}

QComboBox* picker(const QString& tooltip)
{
    auto* box = new QComboBox;
    box->setToolTip(tooltip);
    return box;
}

} // namespace

FloatingToolsGlobalSettings::FloatingToolsGlobalSettings(FloatingToolSettings& settings,
                                                         QWidget* parent)
    : QGroupBox(QStringLiteral("Floating Tools"), parent), settings_(settings),
      position_(picker(FloatingToolRules::globalPositionTooltip)),
      edge_(picker(FloatingToolRules::globalEdgeTooltip)),
      contrast_(picker(FloatingToolRules::contrastTooltip)),
      capsuleSize_(picker(FloatingToolRules::capsuleSizeTooltip))
{
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Floating utility position"), position_);
    form->addRow(QStringLiteral("Floating collection position"), edge_);
    form->addRow(QStringLiteral("Floating surface contrast"), contrast_);
    form->addRow(QStringLiteral("Navigation capsule size"), capsuleSize_);
    fill(*position_, FloatingToolRules::globalPositionOptions());
    fill(*edge_, FloatingToolRules::globalEdgeOptions());
    fill(*contrast_, FloatingToolRules::contrastOptions());
    fill(*capsuleSize_, FloatingToolRules::capsuleSizeOptions());

    connect(position_, &QComboBox::activated, this, [this](int index) {
        if (auto value = picked(*position_, FloatingToolRules::globalPositionOptions(), index))
            settings_.setGlobalPosition(*value);
    });
    connect(edge_, &QComboBox::activated, this, [this](int index) {
        if (auto value = picked(*edge_, FloatingToolRules::globalEdgeOptions(), index))
            settings_.setGlobalCollectionEdge(*value);
    });
    connect(contrast_, &QComboBox::activated, this, [this](int index) {
        if (auto value = picked(*contrast_, FloatingToolRules::contrastOptions(), index))
            settings_.setSurfaceContrast(*value);
    });
    connect(capsuleSize_, &QComboBox::activated, this, [this](int index) {
        if (auto value = picked(*capsuleSize_, FloatingToolRules::capsuleSizeOptions(), index))
            settings_.setNavigationCapsuleSize(*value);
    });
    connect(&settings_, &FloatingToolSettings::changed, this,
            &FloatingToolsGlobalSettings::refresh);
    refresh();
}

void FloatingToolsGlobalSettings::refresh()
{
    select(*position_, FloatingToolRules::globalPositionOptions(), settings_.globalPosition());
    select(*edge_, FloatingToolRules::globalEdgeOptions(), settings_.globalCollectionEdge());
    select(*contrast_, FloatingToolRules::contrastOptions(), settings_.surfaceContrast());
    select(*capsuleSize_, FloatingToolRules::capsuleSizeOptions(),
           settings_.navigationCapsuleSize());
}

FloatingToolSettingsSection* FloatingToolSettingsSection::forPage(SettingsTab page, QWidget* parent)
{
    const auto tool = FloatingToolRules::sectionTool(page);
    if (!tool)
        return nullptr;
    return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                           ThemeStore::shared(), parent);
}

FloatingToolSettingsSection::FloatingToolSettingsSection(FloatingToolID tool,
                                                         FloatingToolSettings& settings,
                                                         ThemeStore& themeStore, QWidget* parent)
    : QGroupBox(QStringLiteral("Floating Tool"), parent), tool_(tool), settings_(settings),
      themeStore_(themeStore), form_(new QFormLayout(this)),
      highlight_(picker(FloatingToolRules::highlightTooltip(tool))), swatchRow_(new QWidget),
      swatchLayout_(new QHBoxLayout(swatchRow_)),
      highlightUsing_(LookHelpers::secondaryLabel(QString(), nullptr, LookHelpers::Lines::one)),
      background_(picker(FloatingToolRules::backgroundTooltip(tool))),
      well_(new SettingsColorWell(QStringLiteral("Custom background"))),
      backgroundUsing_(LookHelpers::secondaryLabel(QString(), nullptr, LookHelpers::Lines::one)),
      position_(new QComboBox)
{
    swatchLayout_->setContentsMargins(0, 0, 0, 0);
    swatchLayout_->setSpacing(8);
    swatchLayout_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    highlight_->addItem(QStringLiteral("Tolvane Default"), false);
    highlight_->addItem(QStringLiteral("Custom"), true);
    for (const ToolBackgroundChoice choice : ToolBackgroundChoices::allCases())
        background_->addItem(ToolBackgroundChoices::title(choice), static_cast<int>(choice));

    form_->addRow(QStringLiteral("Highlight color"), highlight_);
    form_->addRow(QStringLiteral("Custom highlight"), swatchRow_);
    form_->addRow(QStringLiteral("Using"), highlightUsing_);
    form_->addRow(QStringLiteral("Background color"), background_);
    form_->addRow(QStringLiteral("Custom background"), well_);
    form_->addRow(QStringLiteral("Using"), backgroundUsing_);
    form_->addRow(FloatingToolIDs::isUtility(tool) ? QStringLiteral("Opening position")
                                                   : QStringLiteral("Position"),
                  position_);

    connect(highlight_, &QComboBox::activated, this, [this](int index) {
        if (highlight_->itemData(index).toBool())
            settings_.setAccentChoice(FloatingToolRules::customAccentChoice(settings_.theme(tool_)),
                                      tool_);
        else
            settings_.setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(), tool_);
    });
    connect(background_, &QComboBox::activated, this, [this](int index) {
        settings_.setBackgroundChoice(
            static_cast<ToolBackgroundChoice>(background_->itemData(index).toInt()), tool_);
    });
    connect(well_, &SettingsColorWell::colorPicked, this,
            [this](const QColor& color) { settings_.setCustomBackground(color, tool_); });
    connect(position_, &QComboBox::activated, this, &FloatingToolSettingsSection::choosePosition);
    connect(&settings_, &FloatingToolSettings::changed, this,
            &FloatingToolSettingsSection::refresh);
    connect(&themeStore_, &ThemeStore::changed, this, &FloatingToolSettingsSection::refresh);
    refresh();
}

bool FloatingToolSettingsSection::showsCustomHighlight() const
{
    return FloatingToolRules::usesCustomAccent(settings_.accentChoice(tool_));
}

bool FloatingToolSettingsSection::showsCustomBackgroundWell() const
{
    return settings_.backgroundChoice(tool_) == ToolBackgroundChoice::custom;
}

void FloatingToolSettingsSection::refresh()
{
    const bool custom = showsCustomHighlight();
    {
        const QSignalBlocker blocker(highlight_);
        highlight_->setCurrentIndex(highlight_->findData(custom));
    }
    form_->setRowVisible(swatchRow_, custom);
    form_->setRowVisible(highlightUsing_, !custom);
    highlightUsing_->setText(themeStore_.theme().name);
    rebuildSwatches();

    const ToolBackgroundChoice background = settings_.backgroundChoice(tool_);
    {
        const QSignalBlocker blocker(background_);
        background_->setCurrentIndex(background_->findData(static_cast<int>(background)));
    }
    const auto using_ = FloatingToolRules::backgroundUsingText(
        background, settings_.theme(tool_),
        FloatingToolRules::globalBackgroundName(settings_.globalBackground(), themeStore_.theme()));
    form_->setRowVisible(well_, !using_);
    form_->setRowVisible(backgroundUsing_, using_.has_value());
    backgroundUsing_->setText(using_.value_or(QString()));
    well_->setColor(settings_.customBackground(tool_));

    if (FloatingToolIDs::isUtility(tool_)) {
        const auto options = FloatingToolRules::positionOptions(tool_, settings_.globalPosition());
        fill(*position_, options, true);
        select(*position_, options, settings_.positionChoice(tool_));
    } else {
        const auto options = FloatingToolRules::edgeOptions(tool_, settings_.defaultEdge(tool_));
        fill(*position_, options, true);
        select(*position_, options, FloatingToolRules::edgeChoice(settings_, tool_));
    }
}

void FloatingToolSettingsSection::rebuildSwatches()
{
    // A swatch may be the one whose click led here: it goes once its click is over.
    for (ToolAccentSwatch* swatch : std::as_const(swatches_)) {
        swatchLayout_->removeWidget(swatch);
        swatch->hide();
        swatch->deleteLater();
    }
    swatches_.clear();
    if (!showsCustomHighlight())
        return;
    for (const auto& entry : FloatingToolRules::toolSwatches(settings_.theme(tool_))) {
        const QString id = entry.theme.id;
        auto* swatch = new ToolAccentSwatch(entry.theme, entry.selected, [this, id] {
            settings_.setAccentChoice(FloatingToolSettings::AccentChoice::custom(id), tool_);
        });
        swatchLayout_->addWidget(swatch);
        swatches_.append(swatch);
    }
}

void FloatingToolSettingsSection::choosePosition(int index)
{
    if (FloatingToolIDs::isUtility(tool_)) {
        const auto choice =
            picked(*position_,
                   FloatingToolRules::positionOptions(tool_, settings_.globalPosition()), index);
        if (!choice)
            return;
        settings_.setPositionChoice(*choice, tool_);
    } else {
        const auto choice = picked(
            *position_, FloatingToolRules::edgeOptions(tool_, settings_.defaultEdge(tool_)), index);
        if (!choice)
            return;
        settings_.setEdgeChoice(*choice, tool_);
    }
    applyPosition();
}

void FloatingToolSettingsSection::applyPosition()
{
    // Without a host the tool has no panel on screen to follow the change.
    if (FloatingToolHost* host = FloatingTools::existingHost(tool_))
        host->applyPositionPreference();
}
