#include "Calculator/CalculatorListView.h"

#include "Calculator/CalculatorDisplayCard.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorNotice.h"
#include "Calculator/CalculatorTape.h"
#include "Calculator/CalculatorToolbar.h"
#include "Calculator/ConvertPanel.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Calculator/FloatingKeypads.h"
#include "Calculator/KeypadSwitch.h"
#include "Calculator/ShrinkingLine.h"
#include "CalculatorKit/TapeFormatter.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Floating/StatusItems/GridProbes.h"
#include "Platform/Pasteboard.h"
#include "Platform/Symbols.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using Kind = CalculatorButton::Kind;

namespace {

// The scientific keypad's plate: the window background in a rounded rectangle, so the basic
// keypad underneath never shows through.
class KeypadPlate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVariant fade = property(KeypadSwitch::fadeProperty);
        painter.setOpacity(fade.isValid() ? fade.toDouble() : 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

CalculatorListView::CalculatorListView(CalculatorModel& model, CurrencyKit::RateTableSource* rates,
                                       Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("calculator.list"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    // 8 between the members rather than 12: with 12 the members' own heights add up to more
    // than the fixed 580 and the keys would be squeezed below their 42.
    column->setSpacing(8);

    header_ = new PanelHeader(QStringLiteral("Calculator"), std::nullopt, this);
    column->addWidget(header_);

    tape_ = new CalculatorTape(
        [this] {
            copy(TapeFormatter::text(model_.engine().tape()), QStringLiteral("Tape Copied"));
        },
        [this] { model_.clearTape(); }, CalculatorTape::Options{false}, this);
    column->addWidget(tape_);
    convert_ = new ConvertPanel(model, rates, this);
    convert_->setMinimumHeight(CalculatorTape::listMinimumHeight);
    convert_->setMaximumHeight(CalculatorTape::listHeight);
    convert_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(convert_);

    display_ = new CalculatorDisplayCard(CalculatorDisplayCard::Skin::listPanel, this);
    connect(display_, &CalculatorDisplayCard::copyRequested, this,
            [this] { copy(model_.engine().display(), QStringLiteral("Copied")); });
    column->addWidget(display_);

    toolbar_ = new CalculatorToolbar(model, CalculatorToolbar::Skin::listPanel, this);
    column->addWidget(toolbar_);

    // The basic keypad keeps its place while the scientific one lies over it, so switching
    // keypads moves nothing else in the panel.
    auto* keypadArea = new QWidget(this);
    auto* keypads = new QGridLayout(keypadArea);
    keypads->setContentsMargins(0, 0, 0, 0);
    const auto press = [this](CalculatorButton button) { model_.press(button); };
    FloatingBasicKeypad::Options options;
    options.look = FloatingKeyLook::listPanel();
    options.spacing = 8;
    options.followsSeparator = false;
    basic_ = new FloatingBasicKeypad(model, press, options, keypadArea);
    QSizePolicy keep = basic_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    basic_->setSizePolicy(keep);
    keypads->addWidget(basic_, 0, 0);
    scientificBox_ = new KeypadPlate(keypadArea);
    auto* plate = new QVBoxLayout(scientificBox_);
    plate->setContentsMargins(0, 0, 0, 0);
    scientific_ = new FloatingScientificKeypad(press, FloatingKeyLook::listPanel(), scientificBox_);
    scientific_->setKeySpacing(4);
    plate->addWidget(scientific_);
    keypads->addWidget(scientificBox_, 0, 0);
    column->addWidget(keypadArea);
    keypads_ = new KeypadSwitch(keypadArea, basic_, scientificBox_);

    auto* divider = LookHelpers::divider(this, QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 12);
    footer->setSpacing(8);
    footer->addStretch(1);
    const auto end = PanelDecoration::addSettingsAndClose(
        footer, this, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel"), hooks_.openSettings, hooks_.closePanel);
    settings_ = end.settings;
    close_ = end.close;
    settings_->setFixedSize(22, 22);
    close_->setFixedSize(22, 22);
    column->addLayout(footer);

    toast_ = new CalculatorNotice(CalculatorNotice::Entrance::fade, this);
    toast_->setObjectName(QStringLiteral("calculator.list.notice"));

    GridProbeModifier::apply(this, GridProbes::Kind::area, QStringLiteral("calculator"),
                             QStringLiteral("calculator"), std::nullopt, 20);
    connect(&notices_, &TimedNotices::changed, this, &CalculatorListView::placeNotice);
    connect(&model, &CalculatorModel::changed, this, &CalculatorListView::refresh);
    refresh();
}

void CalculatorListView::refresh()
{
    const CalculatorEngine& engine = model_.engine();
    const QString& expression = engine.expression();
    const QString& display = engine.display();
    display_->expressionLine()->setText(expression.isEmpty() ? QStringLiteral(" ") : expression);
    display_->resultLine()->setText(display);
    display_->setAccessibleDescription(
        expression.isEmpty() ? display : expression + QLatin1Char(' ') + display);
    display_->expressionLine()->setColor(
        FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(this)));

    const CalculatorButton clear = engine.canClearEntry() ? CalculatorButton(Kind::clearEntry)
                                                          : CalculatorButton(Kind::allClear);
    basic_->refresh(engine.pendingButton(), clear);
    scientific_->refresh(engine.pendingButton());
    keypads_->setScientific(model_.showsScientific(), true);

    tape_->setContent(engine.tape(), DecimalSeparator::period,
                      engine.isShowingResult() ? QString() : expression);
    const bool converting = model_.showsConversion();
    convert_->setVisible(converting);
    tape_->setVisible(!converting);
    // The tape that comes back shows its newest line.
    if (converting_ && !converting)
        tape_->scrollToEnd();
    converting_ = converting;
}

void CalculatorListView::copy(const QString& text, const QString& confirmation)
{
    Platform::PlainPasteboard::copy(text);
    notices_.show(confirmation, copyNoticeMilliseconds);
}

void CalculatorListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    placeNotice();
}

void CalculatorListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeNotice();
}

void CalculatorListView::placeNotice()
{
    const QRect block = display_->geometry();
    toast_->present(notices_.current(), QPoint(block.center().x(), block.top()));
}
