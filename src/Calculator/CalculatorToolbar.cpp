#include "Calculator/CalculatorToolbar.h"

#include "Calculator/CalculatorModel.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using Kind = CalculatorButton::Kind;
using AngleUnit = CalculatorEngine::AngleUnit;

CalculatorToolButton::CalculatorToolButton(Look look, QWidget* parent)
    : QAbstractButton(parent), look_(look)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void CalculatorToolButton::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void CalculatorToolButton::setShowsTitle(bool shows)
{
    showsTitle_ = shows;
    updateGeometry();
}

QSize CalculatorToolButton::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    const int textWidth =
        showsTitle_ ? qCeil(QFontMetricsF(font).horizontalAdvance(text())) + 6 : 0;
    return {16 + 14 + textWidth, 28};
}

void CalculatorToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = FloatingEnvironment::appearance(this).dark;
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ink =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    if (look_ == Look::glass) {
        paintFloatingGlass(painter, face, FloatingShape::capsule(), dark);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, dark ? 0.25f : 0.6f), 0.8));
        painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    } else if (look_ == Look::bordered) {
        QPainterPath path;
        path.addRoundedRect(face, 6, 6);
        painter.fillPath(path, QColor::fromRgbF(dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.08f));
    }
    if (isDown())
        painter.fillRect(face, QColor::fromRgbF(0, 0, 0, 0.08f));

    const int glyph = 14;
    QFont font = this->font();
    font.setPixelSize(13);
    const double textWidth = showsTitle_ ? QFontMetricsF(font).horizontalAdvance(text()) + 6 : 0;
    double x = (width() - glyph - textWidth) / 2;
    const QPixmap pixmap =
        Platform::symbolPixmap(symbol_, QSize(glyph, glyph), ink, devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (height() - glyph) / 2.0), pixmap);
    if (showsTitle_) {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(x + glyph + 6, 0, textWidth, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

namespace {

// One segment of the angle picker.
QPushButton* segment(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

CalculatorToolbar::CalculatorToolbar(CalculatorModel& model, Skin skin, QWidget* parent)
    : QWidget(parent), model_(model), skin_(skin)
{
    const bool floating = skin == Skin::floating;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    const auto switchLook =
        floating ? CalculatorToolButton::Look::glass : CalculatorToolButton::Look::bordered;
    keypadSwitch_ = new CalculatorToolButton(switchLook, this);
    keypadSwitch_->setShowsTitle(true);
    connect(keypadSwitch_, &QAbstractButton::clicked, this,
            [this] { model_.setShowsScientific(!model_.showsScientific()); });
    row->addWidget(keypadSwitch_);

    anglePicker_ = new QWidget(this);
    anglePicker_->setAccessibleName(QStringLiteral("Angle Unit"));
    anglePicker_->setFixedWidth(floating ? 90 : 96);
    auto* segments = new QHBoxLayout(anglePicker_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    degrees_ = segment(QStringLiteral("Deg"), anglePicker_);
    radians_ = segment(QStringLiteral("Rad"), anglePicker_);
    segments->addWidget(degrees_);
    segments->addWidget(radians_);
    auto* group = new QButtonGroup(anglePicker_);
    group->setExclusive(true);
    group->addButton(degrees_);
    group->addButton(radians_);
    connect(degrees_, &QAbstractButton::clicked, this,
            [this] { model_.setAngleUnitEverywhere(AngleUnit::degrees); });
    connect(radians_, &QAbstractButton::clicked, this,
            [this] { model_.setAngleUnitEverywhere(AngleUnit::radians); });
    row->addWidget(anglePicker_);

    convertSwitch_ = new CalculatorToolButton(switchLook, this);
    convertSwitch_->setText(QStringLiteral("Convert"));
    connect(convertSwitch_, &QAbstractButton::clicked, this,
            [this] { model_.setShowsConversion(!model_.showsConversion()); });
    row->addWidget(convertSwitch_);
    row->addStretch(1);

    backspace_ = new CalculatorToolButton(floating ? CalculatorToolButton::Look::glass
                                                   : CalculatorToolButton::Look::borderless,
                                          this);
    backspace_->setText(QStringLiteral("Backspace"));
    backspace_->setSymbol(QStringLiteral("delete.left"));
    backspace_->setToolTip(QStringLiteral("Backspace (Delete)"));
    backspace_->setAccessibleName(QStringLiteral("Backspace"));
    connect(backspace_, &QAbstractButton::clicked, this, [this] { model_.press(Kind::backspace); });
    row->addWidget(backspace_);

    connect(&model, &CalculatorModel::changed, this, &CalculatorToolbar::refresh);
    refresh();
}

void CalculatorToolbar::refresh()
{
    const bool scientific = model_.showsScientific();
    keypadSwitch_->setText(scientific ? QStringLiteral("Basic") : QStringLiteral("Scientific"));
    keypadSwitch_->setSymbol(scientific ? QStringLiteral("number.square")
                                        : QStringLiteral("function"));
    keypadSwitch_->setToolTip(scientific ? QStringLiteral("Switch to the basic keypad")
                                         : QStringLiteral("Slide over the scientific keypad"));
    keypadSwitch_->updateGeometry();
    anglePicker_->setVisible(scientific);
    const bool radians = model_.angleUnit() == AngleUnit::radians;
    degrees_->setChecked(!radians);
    radians_->setChecked(radians);

    const bool converting = model_.showsConversion();
    convertSwitch_->setSymbol(converting ? QStringLiteral("arrow.left.arrow.right.circle.fill")
                                         : QStringLiteral("arrow.left.arrow.right.circle"));
    convertSwitch_->setToolTip(!converting ? QStringLiteral("Convert between units or currencies")
                               : skin_ == Skin::floating
                                   ? QStringLiteral("Show the Tape")
                                   : QStringLiteral("Hide the Convert panel"));
    convertSwitch_->setAccessibleName(QStringLiteral("Convert"));
}
