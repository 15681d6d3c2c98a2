#include "App/SettingsAppearancePane.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Floating/Settings/AccentSwatch.h"
#include "Floating/Settings/AppearanceRules.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/Settings/SettingsColorWell.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int dividerHeight = 14;
constexpr int sliderWidth = 180;
constexpr int tintLabelWidth = 40;

QLabel* caption()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A trailing column of a swatch row above its caption.
QWidget* swatchColumn(QHBoxLayout*& row, QLabel* label)
{
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    row = new QHBoxLayout;
    row->setSpacing(8);
    row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stack->addLayout(row);
    stack->addWidget(label, 0, Qt::AlignRight);
    return column;
}

void clear(QList<AccentSwatch*>& swatches, QHBoxLayout* row)
{
    // A swatch may be the one whose click led here: it goes once its click is over.
    for (AccentSwatch* swatch : std::as_const(swatches)) {
        row->removeWidget(swatch);
        swatch->hide();
        swatch->deleteLater();
    }
    swatches.clear();
}

} // namespace

AppearanceSettings::AppearanceSettings(ThemeStore& store, FloatingToolSettings& floating,
                                       QWidget* parent)
    : QWidget(parent), store_(store), floating_(floating), highlightCaption_(caption())
{
    auto* column = new QVBoxLayout(this);
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    // A row whose field needs the width goes under its label instead of cutting the label.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(QStringLiteral("Highlight color"), swatchColumn(highlightRow_, highlightCaption_));

    if (RunKinds::hasFloatingTools()) {
        backgroundCaption_ = caption();
        QWidget* backgroundColumn = swatchColumn(backgroundRow_, backgroundCaption_);
        backgroundColumn->setToolTip(
            QStringLiteral("The color floating tools set to Tolvane Default are tinted with "
                           "(each tool can choose its own in its settings)."));
        form->addRow(QStringLiteral("Background color"), backgroundColumn);
        form->labelForField(backgroundColumn)->setToolTip(backgroundColumn->toolTip());

        well_ = new SettingsColorWell(QStringLiteral("Custom background color"));
        well_->setToolTip(QStringLiteral("Custom background color"));
        connect(well_, &SettingsColorWell::colorPicked, this, [this](const QColor& color) {
            floating_.setGlobalCustomBackground(color);
            floating_.setGlobalBackground(GlobalBackgroundColor::custom());
        });

        auto* tintRow = new QWidget;
        tintRow->setToolTip(QStringLiteral("How strongly the background color tints the "
                                           "floating tools' surfaces. 0% keeps them neutral, "
                                           "as before."));
        auto* tintLayout = new QHBoxLayout(tintRow);
        tintLayout->setContentsMargins(0, 0, 0, 0);
        tintLayout->setSpacing(8);
        tintLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tint_ = new QSlider(Qt::Horizontal);
        tint_->setRange(0, tintSteps);
        tint_->setFixedWidth(sliderWidth);
        tint_->setAccessibleName(QStringLiteral("Background tint"));
        connect(tint_, &QSlider::valueChanged, this,
                [this](int value) { floating_.setBackgroundTint(double(value) / tintSteps); });
        tintLabel_ = new QLabel;
        tintLabel_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        tintLabel_->setFixedWidth(tintLabelWidth);
        tintLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tintLayout->addWidget(tint_);
        tintLayout->addWidget(tintLabel_);
        form->addRow(QStringLiteral("Background tint"), tintRow);
        form->labelForField(tintRow)->setToolTip(tintRow->toolTip());
    }
    column->addWidget(box);

    if (RunKinds::hasFloatingTools()) {
        floatingSection_ = new FloatingToolsGlobalSettings(floating_);
        column->addWidget(floatingSection_);
    }
    column->addStretch();

    connect(&store_, &ThemeStore::changed, this, &AppearanceSettings::refresh);
    connect(&floating_, &FloatingToolSettings::changed, this, &AppearanceSettings::refresh);
    refresh();
}

void AppearanceSettings::refresh()
{
    rebuildHighlightSwatches();
    highlightCaption_->setText(AppearanceRules::highlightCaption(store_.themeID()));
    if (!backgroundRow_)
        return;
    rebuildBackgroundSwatches();
    const GlobalBackgroundColor background = floating_.globalBackground();
    backgroundCaption_->setText(AppearanceRules::backgroundCaption(background, store_.theme()));
    well_->setColor(floating_.globalCustomBackground());
    well_->setMarked(AppearanceRules::customWellChosen(background));

    const double tint = floating_.backgroundTint();
    {
        const QSignalBlocker blocker(tint_);
        tint_->setValue(static_cast<int>(std::lround(tint * tintSteps)));
    }
    tint_->setAccessibleDescription(AppearanceRules::tintAccessibilityValue(tint));
    tintLabel_->setText(AppearanceRules::tintText(tint));
}

void AppearanceSettings::rebuildHighlightSwatches()
{
    clear(highlightSwatches_, highlightRow_);
    for (const auto& entry : AppearanceRules::highlightSwatches(store_.themeID())) {
        const QString id = entry.theme.id;
        auto* swatch = new AccentSwatch(entry.theme, entry.selected, entry.ring,
                                        [this, id] { store_.setThemeID(id); });
        highlightRow_->addWidget(swatch);
        highlightSwatches_.append(swatch);
    }
}

void AppearanceSettings::rebuildBackgroundSwatches()
{
    clear(backgroundSwatches_, backgroundRow_);
    // The well sits after the palette and the divider after the first swatch; both stay.
    if (backgroundRow_->count() == 0) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedHeight(dividerHeight);
        backgroundRow_->addWidget(divider);
        backgroundRow_->addWidget(well_);
    }
    const auto entries =
        AppearanceRules::backgroundSwatches(floating_.globalBackground(), store_.theme());
    for (int i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const GlobalBackgroundColor choice = i == 0
                                                 ? GlobalBackgroundColor::sameAsAccent()
                                                 : GlobalBackgroundColor::palette(entry.theme.id);
        auto* swatch = new AccentSwatch(entry.theme, entry.selected, entry.ring,
                                        [this, choice] { floating_.setGlobalBackground(choice); });
        // The first before the divider, the palette between the divider and the well.
        backgroundRow_->insertWidget(i == 0 ? 0 : backgroundRow_->count() - 1, swatch);
        backgroundSwatches_.append(swatch);
    }
}
