#include "InputSounds/FloatingSoundUtilityView.h"

#include "Floating/Look/DragPlate.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SoundUtilityButton.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FloatingSoundUtilityView::FloatingSoundUtilityView(SoundUtility kind, InputSoundSettings& sounds,
                                                   QWidget* parent)
    : QWidget(parent), kind_(kind), sounds_(sounds)
{
    const QString raw = FloatingToolIDs::rawValue(SoundUtilities::tool(kind));
    setObjectName(raw + QStringLiteral(".floating"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(header(), 0, Qt::AlignRight);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    toggle_ = new SoundUtilityButton(buttons_);
    settings_ = new SoundUtilityButton(buttons_);
    settings_->setLook(QStringLiteral("Settings"), QStringLiteral("gearshape"), false,
                       SoundUtilities::title(kind) + QStringLiteral(" sound settings"));
    row->addWidget(toggle_, 1);
    row->addWidget(settings_, 1);
    floatingSurface(buttons_, 20, 0.42);
    buttons_->setFixedWidth(titleRowWidth);
    column->addWidget(buttons_);

    floatingTestFrame(this, raw + QStringLiteral(".composition"));
    floatingTestFrame(toggle_, raw + QStringLiteral(".toggle"));
    floatingTestFrame(settings_, raw + QStringLiteral(".settings"));

    connect(toggle_, &QAbstractButton::clicked, this, [this] {
        // Read afresh: the mode may have changed since the button was drawn.
        SoundUtilities::setOn(kind_, !SoundUtilities::isOn(kind_, sounds_), sounds_);
    });
    connect(settings_, &QAbstractButton::clicked, this,
            [this] { FloatingTools::openSettings(SoundUtilities::tool(kind_)); });
    connect(&sounds_, &InputSoundSettings::changed, this, &FloatingSoundUtilityView::refresh);
    refresh();
}

QWidget* FloatingSoundUtilityView::header()
{
    const FloatingToolID tool = SoundUtilities::tool(kind_);
    auto* header = new QWidget(this);
    header->setFixedWidth(titleRowWidth);
    new FloatingWindowDrag(header);
    floatingDragAreaHitRegion(header);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* capsule = new QWidget(header);
    capsule->setFixedHeight(30);
    capsule->setToolTip(QStringLiteral("Drag to move"));
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(14, 0, 14, 0);
    capsuleRow->setSpacing(6);
    // Drawn again whenever the palette changes, in the title's colour.
    auto* symbol =
        PanelDecoration::glyphLabel(SoundUtilities::systemImage(kind_), QSize(14, 14), capsule);
    symbol->setFixedSize(14, 14);
    capsuleRow->addWidget(symbol);
    auto* title = new QLabel(SoundUtilities::title(kind_), capsule);
    QFont font = title->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    // The title takes its colour from the panel's palette, which follows the appearance; a
    // colour copied here would be the one of the appearance before the panel took this view.
    title->setForegroundRole(QPalette::WindowText);
    capsuleRow->addWidget(title);
    floatingTitleCapsuleDrag(capsule);
    floatingTitleCapsule(capsule, FloatingShape::capsule());
    floatingHitRegion(capsule, 15);
    applyFloatingShadow(capsule, 8, 3);
    row->addWidget(capsule);
    row->addStretch(1);
    row->addWidget(new FloatingPositionControl(tool, header));
    row->addWidget(new FloatingControl(
        QStringLiteral("xmark"),
        QStringLiteral("Close ") + SoundUtilities::title(kind_) + QStringLiteral(" (Esc)"),
        [tool] { FloatingTools::host(tool).close(); }, header));
    return header;
}

void FloatingSoundUtilityView::refresh()
{
    const bool on = SoundUtilities::isOn(kind_, sounds_);
    const QString raw = FloatingToolIDs::rawValue(SoundUtilities::tool(kind_));
    toggle_->setLook(on ? QStringLiteral("Sounds On") : QStringLiteral("Sounds Off"),
                     on ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash"),
                     on,
                     QStringLiteral("Turn ") + raw +
                         (on ? QStringLiteral(" sounds off") : QStringLiteral(" sounds on")));
    buttons_->setAccessibleName(SoundUtilities::title(kind_) + QStringLiteral(" sounds ") +
                                (on ? QStringLiteral("on") : QStringLiteral("off")));
}
