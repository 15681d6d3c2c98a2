#include "Onboarding/OnboardingRoot.h"

#include "Floating/Look/DragPlate.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/HintCapsule.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingState.h"
#include "Onboarding/OnboardingText.h"
#include "Onboarding/TourView.h"
#include "Onboarding/WelcomeView.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Mode = OnboardingFlow::Mode;

// A part replaced while one of its buttons may still be delivering its click.
void retire(QWidget* part)
{
    if (!part)
        return;
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

// The welcome's five step dots: the current one a wide accent capsule.
class StepDots final : public QWidget {
public:
    StepDots(int current, QWidget* parent) : QWidget(parent), current_(current)
    {
        setObjectName(QStringLiteral("onboarding.dots"));
        setAccessibleName(QStringLiteral("Step %1 of 5").arg(current + 1));
        setFixedSize(18 + 4 * 7 + 4 * 6, 7);
    }
    int current() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        double x = 0;
        for (int i = 0; i < 5; ++i) {
            const double w = i == current_ ? 18 : 7;
            QColor fill =
                i == current_ ? OnboardingLook::accent(this) : OnboardingLook::primary(this);
            if (i != current_)
                fill.setAlphaF(0.18f);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(x, 0, w, 7), 3.5, 3.5);
            x += w + 6;
        }
    }

private:
    int current_;
};
} // namespace

OnboardingRoot::OnboardingRoot(OnboardingFlow& flow, OnboardingController& controller, QSize size,
                               QWidget* parent)
    : QWidget(parent), flow_(flow), controller_(controller), size_(size)
{
    setObjectName(QStringLiteral("onboarding.root"));
    setFixedSize(size);
    floatingSurface(this, FloatingSurfaces::onboardingWindow.cornerRadius,
                    FloatingSurfaces::onboardingWindow.legibility);
    floatingTestFrame(this, QStringLiteral("onboarding.root"));
    // The background moves the window.
    new FloatingWindowDrag(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(18, 18, 18, 18);
    column_->setSpacing(0);
    applyTheme();
    rebuildHeader();
    rebuildMiddle();
    rebuildFooter();

    connect(&flow_, &OnboardingFlow::modeChanged, this, [this] {
        rebuildHeader();
        rebuildMiddle();
        rebuildFooter();
    });
    connect(&flow_, &OnboardingFlow::stepChanged, this, [this] {
        rebuildHeader();
        rebuildFooter();
    });
    connect(&flow_, &OnboardingFlow::chapterChanged, this, [this] {
        rebuildHeader();
        rebuildFooter();
    });
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, &OnboardingRoot::applyTheme);
    // The header's and footer's glyphs and plain buttons take their colours when made.
    connect(&Platform::appearance(), &Platform::Appearance::changed, this, [this] {
        rebuildHeader();
        rebuildFooter();
    });
    connect(&ThemeStore::shared(), &ThemeStore::macIsMulticolorChanged, this, [this] { update(); });
    // The shortcuts change with every press of one and whenever their grabs settle: the footer
    // is made anew only when the shortcut it shows changed, so its buttons stay where the
    // pointer is about to click them.
    connect(&OnboardingShortcuts::shared(), &OnboardingShortcuts::changed, this, [this] {
        if (footerShortcut() != shownShortcut_)
            rebuildFooter();
    });
}

void OnboardingRoot::applyTheme()
{
    FloatingEnvironment::of(this).setToolTheme(ThemeStore::shared().theme());
    update();
}

bool OnboardingRoot::pressProminent()
{
    if (!prominent_ || !prominent_->isVisible())
        return false;
    prominent_->click();
    return true;
}

QPushButton* OnboardingRoot::button(const QString& title, const QString& id, bool prominent,
                                    bool plain)
{
    auto* b = new QPushButton(title, footer_);
    b->setObjectName(id);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(32);
    floatingTestFrame(b, id);
    if (prominent) {
        b->setDefault(true);
        prominent_ = b;
        const QColor accent = OnboardingLook::onAccent(OnboardingLook::accent(this));
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                        "border-radius: 7px; padding: 6px 16px; font-weight: 600; }"
                                        "QPushButton:pressed { background: %2; }")
                             .arg(accent.name(), accent.darker(120).name()));
    } else if (plain) {
        b->setFlat(true);
        QPalette palette = b->palette();
        palette.setColor(QPalette::ButtonText, OnboardingLook::secondary(this));
        b->setPalette(palette);
    }
    return b;
}

void OnboardingRoot::rebuildHeader()
{
    retire(header_);
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("onboarding.header"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(10);
    const bool tour = flow_.mode() == Mode::tour;

    auto* capsule = new QWidget(header_);
    capsule->setFixedHeight(30);
    auto* inside = new QHBoxLayout(capsule);
    inside->setContentsMargins(14, 0, 14, 0);
    inside->setSpacing(6);
    const QColor secondary = OnboardingLook::secondary(this);
    auto* glyph = new QLabel(capsule);
    glyph->setPixmap(
        Platform::symbolPixmap(tour ? QStringLiteral("map") : QStringLiteral("sparkles"),
                               QSize(14, 14), secondary, devicePixelRatioF()));
    inside->addWidget(glyph);
    auto* title = OnboardingLook::label(
        tour ? QStringLiteral("Guided Tour") : QStringLiteral("Welcome Setup"),
        OnboardingLook::font(1.0, QFont::DemiBold), OnboardingLook::Role::secondary, capsule);
    title->setWordWrap(false);
    title->setObjectName(QStringLiteral("onboarding.title"));
    inside->addWidget(title);
    floatingTitleTint(capsule, FloatingShape::capsule());
    floatingTitleCapsuleDrag(capsule);
    row->addWidget(capsule);
    row->addStretch(1);

    if (tour) {
        auto* counter = OnboardingLook::label(
            QStringLiteral("%1 of 13").arg(int(flow_.chapter()) + 1), OnboardingLook::caption(),
            OnboardingLook::Role::secondary, header_);
        counter->setWordWrap(false);
        counter->setObjectName(QStringLiteral("onboarding.counter"));
        row->addWidget(counter);
    } else {
        row->addWidget(new StepDots(int(flow_.step()), header_));
    }
    auto* close = new FloatingControl(
        QStringLiteral("xmark"),
        tour ? QStringLiteral("Exit the Tour (Esc)") : QStringLiteral("Skip Welcome Setup (Esc)"),
        [this] { controller_.close(); }, header_);
    close->setObjectName(QStringLiteral("onboarding.close"));
    close->setFocusPolicy(Qt::NoFocus);
    floatingTestFrame(close, QStringLiteral("onboarding.close"));
    row->addWidget(close);
    column_->insertWidget(0, header_);
}

void OnboardingRoot::rebuildMiddle()
{
    retire(middle_);
    if (flow_.mode() == Mode::tour)
        middle_ = new TourView(flow_, controller_, isWide(size_), isCompact(size_), this);
    else
        middle_ = new WelcomeView(flow_, controller_, isCompact(size_), this);
    column_->insertWidget(1, middle_, 1);
}

std::optional<QString> OnboardingRoot::footerShortcut() const
{
    if (flow_.mode() != Mode::tour)
        return std::nullopt;
    const auto action = TourChapters::shortcut(flow_.chapter());
    return action ? OnboardingShortcuts::shared().text(*action) : std::nullopt;
}

void OnboardingRoot::rebuildFooter()
{
    retire(footer_);
    shownShortcut_ = footerShortcut();
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("onboarding.footer"));
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(10);
    prominent_ = nullptr;
    auto& controller = controller_;

    if (flow_.mode() == Mode::welcome) {
        const WelcomeStep step = flow_.step();
        const bool last = step == WelcomeStep::getStarted;
        if (!last) {
            auto* skip = button(QStringLiteral("Skip Setup"), QStringLiteral("onboarding.skip"),
                                false, true);
            skip->setToolTip(
                QStringLiteral("You can come back to it in Settings, under Getting Started"));
            connect(skip, &QPushButton::clicked, this, [&controller] { controller.skipWelcome(); });
            row->addWidget(skip);
        }
        row->addStretch(1);
        if (step != WelcomeStep::welcome) {
            auto* back =
                button(QStringLiteral("Back"), QStringLiteral("onboarding.back"), false, false);
            connect(back, &QPushButton::clicked, this, [&controller] { controller.back(); });
            row->addWidget(back);
        }
        if (last) {
            auto* tour = button(QStringLiteral("Take the Guided Tour"),
                                QStringLiteral("onboarding.takeTour"), false, false);
            connect(tour, &QPushButton::clicked, this, [&controller] {
                OnboardingState::shared().set(OnboardingState::WelcomeStatus::completed);
                controller.showTour(TourChapter::clipboard);
            });
            row->addWidget(tour);
            auto* start = button(QStringLiteral("Start Using Tolvane"),
                                 QStringLiteral("onboarding.start"), true, false);
            connect(start, &QPushButton::clicked, this, [&controller] {
                OnboardingState::shared().set(OnboardingState::WelcomeStatus::completed);
                controller.orderOut();
            });
            row->addWidget(start);
        } else {
            auto* next = button(step == WelcomeStep::welcome ? QStringLiteral("Get Started")
                                                             : QStringLiteral("Continue"),
                                QStringLiteral("onboarding.next"), true, false);
            connect(next, &QPushButton::clicked, this, [&controller] { controller.next(); });
            row->addWidget(next);
        }
    } else {
        const TourChapter chapter = flow_.chapter();
        auto* exit =
            button(QStringLiteral("Exit Tour"), QStringLiteral("onboarding.exit"), false, true);
        connect(exit, &QPushButton::clicked, this, [&controller] { controller.orderOut(); });
        row->addWidget(exit);
        row->addStretch(1);
        if (shownShortcut_) {
            auto* hint = new HintCapsule(QStringLiteral("Shortcut"), *shownShortcut_, footer_);
            hint->setObjectName(QStringLiteral("onboarding.shortcut"));
            row->addWidget(hint);
        }
        auto* tryIt = button(TourChapters::tryItTitle(chapter), QStringLiteral("onboarding.tryIt"),
                             false, false);
        const TourTryIt what = TourChapters::tryIt(chapter);
        connect(tryIt, &QPushButton::clicked, this, [what] { OnboardingController::tryIt(what); });
        row->addWidget(tryIt);
        row->addStretch(1);
        if (chapter != TourChapter::clipboard) {
            auto* back =
                button(QStringLiteral("Back"), QStringLiteral("onboarding.back"), false, false);
            connect(back, &QPushButton::clicked, this, [&controller] { controller.back(); });
            row->addWidget(back);
        }
        auto* next = button(chapter == TourChapter::personalize ? QStringLiteral("Finish")
                                                                : QStringLiteral("Next"),
                            QStringLiteral("onboarding.next"), true, false);
        connect(next, &QPushButton::clicked, this, [&controller] { controller.next(); });
        row->addWidget(next);
    }
    column_->addWidget(footer_);
}
