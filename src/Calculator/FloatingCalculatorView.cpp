#include "Calculator/FloatingCalculatorView.h"

#include "Calculator/CalculatorDisplayCard.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorNotice.h"
#include "Calculator/CalculatorTape.h"
#include "Calculator/CalculatorToolbar.h"
#include "Calculator/ConvertPanel.h"
#include "Calculator/FloatingKeypads.h"
#include "Calculator/KeypadSwitch.h"
#include "Calculator/ShrinkingLine.h"
#include "Calculator/SidePanelPicture.h"
#include "CalculatorKit/TapeFormatter.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using Kind = CalculatorButton::Kind;

QString FloatingCalculatorView::separated(QString text, DecimalSeparator separator)
{
    if (separator == DecimalSeparator::comma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

FloatingCalculatorView::FloatingCalculatorView(CalculatorModel& model,
                                               CurrencyKit::RateTableSource* rates, QWidget* parent)
    : QWidget(parent), model_(model), rates_(rates)
{
    setObjectName(QStringLiteral("calculator.floating"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(sideGap);
    row->setSizeConstraint(QLayout::SetFixedSize);

    // The side panel: the tape or the convert panel.
    side_ = new QWidget(this);
    auto* sideStack = new QVBoxLayout(side_);
    sideStack->setContentsMargins(0, 0, 0, 0);
    tape_ = new CalculatorTape(
        [this] {
            copy(separated(TapeFormatter::text(model_.engine().tape()), model_.decimalSeparator()),
                 QStringLiteral("Tape Copied"));
        },
        [this] { model_.clearTape(); }, CalculatorTape::Options{true}, side_);
    sideStack->addWidget(tape_);
    row->addWidget(side_, 0, Qt::AlignBottom);

    // The calculator column.
    auto* column = new QWidget(this);
    column->setFixedWidth(columnWidth);
    auto* columnStack = new QVBoxLayout(column);
    columnStack->setContentsMargins(0, 0, 0, 0);
    columnStack->setSpacing(12);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 4, 0);
    controls->setSpacing(10);
    controls->addStretch(1);
    controls->addWidget(new FloatingPositionControl(FloatingToolID::calculator, column));
    tapeToggle_ = new FloatingControl(
        QStringLiteral("sidebar.left"), QStringLiteral("Hide Tape (Ctrl+T)"),
        [this] { model_.setShowsFloatingTape(false); }, column);
    auto* showTape = new FloatingControl(
        QStringLiteral("list.bullet.rectangle"), QStringLiteral("Show Tape (Ctrl+T)"),
        [this] { model_.setShowsFloatingTape(true); }, column);
    showTape->setObjectName(QStringLiteral("calculator.showTape"));
    tapeToggle_->setObjectName(QStringLiteral("calculator.hideTape"));
    controls->addWidget(tapeToggle_);
    controls->addWidget(showTape);
    settings_ = new FloatingControl(
        QStringLiteral("gearshape"), QStringLiteral("Calculator Settings"),
        [] { FloatingTools::openSettings(FloatingToolID::calculator); }, column);
    controls->addWidget(settings_);
    close_ = new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close Calculator (Ctrl+W)"),
        [] { FloatingTools::host(FloatingToolID::calculator).close(); }, column);
    controls->addWidget(close_);
    columnStack->addLayout(controls);

    display_ = new CalculatorDisplayCard(column);
    connect(display_, &CalculatorDisplayCard::copyRequested, this, [this] {
        copy(separated(model_.engine().display(), model_.decimalSeparator()),
             QStringLiteral("Copied"));
    });
    connect(display_, &CalculatorDisplayCard::pasteRequested, this, [this] { model_.paste(); });
    columnStack->addWidget(display_);

    auto* keypadCard = new QWidget(column);
    auto* keypadStack = new QVBoxLayout(keypadCard);
    keypadStack->setContentsMargins(12, 12, 12, 12);
    keypadStack->setSpacing(10);
    toolbar_ = new CalculatorToolbar(model, CalculatorToolbar::Skin::floating, keypadCard);
    keypadStack->addWidget(toolbar_);
    auto* keypadArea = new QWidget(keypadCard);
    auto* keypads = new QGridLayout(keypadArea);
    keypads->setContentsMargins(0, 0, 0, 0);
    const auto press = [this](CalculatorButton button) { model_.press(button); };
    basic_ = new FloatingBasicKeypad(model, press, {}, keypadArea);
    QSizePolicy keep = basic_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    basic_->setSizePolicy(keep);
    scientific_ = new FloatingScientificKeypad(press, FloatingKeyLook::floating(), keypadArea);
    keypads->addWidget(basic_, 0, 0);
    keypads->addWidget(scientific_, 0, 0);
    keypadStack->addWidget(keypadArea);
    keypads_ = new KeypadSwitch(keypadArea, basic_, scientific_);
    const auto keypadStyle = FloatingSurfaces::calculatorKeypad;
    floatingSurface(keypadCard, keypadStyle.cornerRadius, keypadStyle.legibility);
    columnStack->addWidget(keypadCard);
    row->addWidget(column, 0, Qt::AlignBottom);

    toast_ = new CalculatorNotice(CalculatorNotice::Entrance::fadeAndScale, this);
    toast_->setObjectName(QStringLiteral("calculator.notice"));
    // Without a compositor the panel shows only its regions' shape: the notice, which stands in
    // the panel's margin over the composition's top edge, is one of them while it shows.
    // (A radius past half its height makes the region a capsule, as the notice is drawn.)
    floatingHitRegion(toast_, QWIDGETSIZE_MAX);
    floatingTestFrame(toast_, QStringLiteral("calculator.notice"));

    connect(&notices_, &TimedNotices::changed, this, &FloatingCalculatorView::placeNotice);
    connect(&model, &CalculatorModel::changed, this, &FloatingCalculatorView::refresh);
    connect(&model, &CalculatorModel::pasteRejectionsChanged, this,
            [this] { showNotice(QStringLiteral("Not a number")); });
    refresh();
}

FloatingCalculatorView::SidePanel FloatingCalculatorView::sidePanel() const
{
    if (model_.showsConversion())
        return SidePanel::conversion;
    if (model_.showsFloatingTape())
        return SidePanel::tape;
    return SidePanel::none;
}

void FloatingCalculatorView::refresh()
{
    const CalculatorEngine& engine = model_.engine();
    const DecimalSeparator separator = model_.decimalSeparator();
    const QString expression = separated(engine.expression(), separator);
    const QString display = separated(engine.display(), separator);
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

    tape_->setContent(engine.tape(), separator, engine.isShowingResult() ? QString() : expression);
    const bool shown = model_.showsFloatingTape();
    tapeToggle_->setVisible(shown);
    if (auto* showTape = findChild<FloatingControl*>(QStringLiteral("calculator.showTape")))
        showTape->setVisible(!shown);
    refreshSidePanel();
}

void FloatingCalculatorView::refreshSidePanel()
{
    // A change while the side panel glides in shows the real panel at once.
    endGlide();
    const SidePanel panel = sidePanel();
    if (panel == SidePanel::conversion && !convertCard_)
        makeConvertCard();
    tape_->setVisible(panel == SidePanel::tape);
    if (convertCard_)
        convertCard_->setVisible(panel == SidePanel::conversion);
    side_->setVisible(panel != SidePanel::none);
}

void FloatingCalculatorView::makeConvertCard()
{
    // Made when the conversion first shows: most openings never show it, and its pickers and
    // lists would lengthen every first opening.
    convertCard_ = new QWidget(side_);
    convertCard_->setFixedWidth(256);
    auto* convertPadding = new QVBoxLayout(convertCard_);
    convertPadding->setContentsMargins(12, 12, 12, 12);
    convert_ = new ConvertPanel(model_, rates_, convertCard_);
    convertPadding->addWidget(convert_);
    const auto convertStyle = FloatingSurfaces::calculatorConversionPanel;
    floatingSurface(convertCard_, convertStyle.cornerRadius, convertStyle.legibility);
    side_->layout()->addWidget(convertCard_);
}

void FloatingCalculatorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    if (appeared_)
        return;
    appeared_ = true;
    glideSidePanelIn();
}

void FloatingCalculatorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    endGlide();
}

void FloatingCalculatorView::endGlide()
{
    if (!glide_)
        return;
    glide_->deleteLater();
    glide_ = nullptr;
    QSizePolicy policy = side_->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    side_->setSizePolicy(policy);
    side_->setVisible(sidePanel() != SidePanel::none);
}

void FloatingCalculatorView::glideSidePanelIn()
{
    if (glide_ || sidePanel() == SidePanel::none || Motion::isReduced())
        return;
    // The side panel's surfaces cast their shadows through graphics effects, which cannot sit
    // inside an opacity effect; its picture glides in instead, over the place the hidden
    // panel keeps in the row.
    layout()->activate();
    const QRect home = side_->geometry();
    QSizePolicy keep = side_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    side_->setSizePolicy(keep);
    side_->hide();

    auto* glide = new SidePanelPicture(side_, this);
    glide->setGeometry(home);
    glide->show();
    glide_ = glide;
    auto* motion = new MotionValue(
        0,
        [glide, home](double appeared) {
            glide->setOpacity(std::clamp(appeared, 0.0, 1.0));
            glide->move(home.topLeft() + QPoint(qRound((1 - appeared) * 14), 0));
        },
        glide);
    connect(motion, &MotionValue::settled, this, &FloatingCalculatorView::endGlide);
    glide->setOpacity(0);
    glide->move(home.topLeft() + QPoint(14, 0));
    motion->springTo(1, 0.35, 1.0);
}

QString FloatingCalculatorView::copyText() const
{
    return separated(model_.engine().display(), model_.decimalSeparator());
}

void FloatingCalculatorView::copy(const QString& text, const QString& confirmation)
{
    Platform::PlainPasteboard::copy(text);
    notices_.show(confirmation, copyNoticeMilliseconds);
}

void FloatingCalculatorView::showNotice(const QString& message)
{
    notices_.show(message, noticeMilliseconds);
}

void FloatingCalculatorView::expireNotices()
{
    notices_.expire();
}

void FloatingCalculatorView::placeNotice()
{
    if (!toast_)
        return;
    // The notice sits over the composition's top edge, in the panel's margin, so it belongs to
    // the window rather than to this view.
    QWidget* host = window() != this ? window() : this;
    if (toast_->parentWidget() != host) {
        toast_->setParent(host);
        connect(this, &QObject::destroyed, toast_, &QObject::deleteLater);
    }
    toast_->present(notices_.current(), mapTo(host, QPoint(width() / 2, 6 - 24)));
}
