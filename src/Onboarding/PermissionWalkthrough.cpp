#include "Onboarding/PermissionWalkthrough.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Onboarding/OnboardingPictures.h"
#include "Onboarding/OnboardingText.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Status = OnboardingPermissionStatus;
namespace Facts = OnboardingPermissionFacts;

// The row of dots under the walk: the current one in the accent, granted ones green.
class PermissionDots final : public QWidget {
public:
    PermissionDots(QList<QColor> colors, QString accessibleText, QWidget* parent)
        : QWidget(parent), colors_(std::move(colors))
    {
        setAccessibleName(accessibleText);
        setFixedSize(int(colors_.size() * 12 - 5), 7);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < colors_.size(); ++i) {
            painter.setBrush(colors_[i]);
            painter.drawEllipse(QRectF(i * 12, 0, 7, 7));
        }
    }

private:
    QList<QColor> colors_;
};

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

PermissionWalkthrough::PermissionWalkthrough(bool compact, OnboardingPermissions& permissions,
                                             QWidget* parent)
    : QWidget(parent), compact_(compact), permissions_(permissions), list_(Facts::walked())
{
    setObjectName(QStringLiteral("onboarding.permissions"));
    floatingTestFrame(this, QStringLiteral("onboarding.permissions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* note = OnboardingLook::label(Facts::grantedByTheDesktopNote(), OnboardingLook::callout(),
                                       OnboardingLook::Role::secondary, this);
    note->setObjectName(QStringLiteral("onboarding.permissions.note"));
    layout->addWidget(note);
    timer_.setInterval(refreshMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &PermissionWalkthrough::tick);
    connect(&permissions_, &OnboardingPermissions::statusesChanged, this,
            &PermissionWalkthrough::rebuild);
    // Its glyphs and dots take their colours when made.
    connect(&Platform::appearance(), &Platform::Appearance::changed, this, [this] {
        shownIndex_ = -1;
        rebuild();
    });
    rebuild();
}

OnboardingPermission PermissionWalkthrough::current() const
{
    return list_.value(std::min<int>(index_, int(list_.size()) - 1));
}

void PermissionWalkthrough::previous()
{
    if (index_ == 0)
        return;
    --index_;
    rebuild();
}

void PermissionWalkthrough::nextPermission()
{
    if (index_ + 1 >= list_.size())
        return;
    ++index_;
    rebuild();
}

void PermissionWalkthrough::tick()
{
    permissions_.refresh();
}

void PermissionWalkthrough::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tick();
    timer_.start();
}

void PermissionWalkthrough::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void PermissionWalkthrough::rebuild()
{
    if (body_ && shownIndex_ == index_ && shownStatuses_ == permissions_.statuses())
        return;
    shownIndex_ = index_;
    shownStatuses_ = permissions_.statuses();
    if (body_) {
        // Its buttons may still be delivering the click that led here.
        body_->hide();
        layout()->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(body_);

    const OnboardingPermission permission = current();
    const bool granted = permissions_.status(permission) == Status::granted;
    setAccessibleName(
        Facts::name(permission) + QStringLiteral(", ") +
        (Facts::isNeeded(permission) ? QStringLiteral("needed") : QStringLiteral("optional")) +
        QStringLiteral(", ") +
        (granted ? QStringLiteral("already enabled") : QStringLiteral("not enabled yet")));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(permissionRow(body_, permission, granted));
    column->addLayout(navigation(body_));
}

// The settings-pane picture beside the permission's details.
QWidget* PermissionWalkthrough::permissionRow(QWidget* body, OnboardingPermission permission,
                                              bool granted)
{
    auto* row = new QWidget(body);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    const QSize paneSize = compact_ ? QSize(250, 170) : QSize(300, 200);
    line->addWidget(OnboardingPictures::settingsPane(permission, granted, paneSize, row), 0,
                    Qt::AlignTop);
    line->addLayout(details(row, permission, granted), 1);
    return row;
}

// The counter, the title line, what the permission turns on and the control.
QLayout* PermissionWalkthrough::details(QWidget* body, OnboardingPermission permission,
                                        bool granted)
{
    using namespace OnboardingLook;
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(label(QStringLiteral("%1 of %2").arg(index_ + 1).arg(list_.size()), caption(),
                            Role::secondary, body));
    column->addLayout(titleLine(body, permission));
    column->addWidget(label(Facts::explanation(permission), callout(), Role::secondary, body));
    const bool asks =
        permissions_.status(permission) == Status::notDetermined && Facts::asksInPlace(permission);
    const bool stuck = !granted && !asks && !Facts::hasSettingsPage(permission);
    if (const QString note = Facts::linuxNote(permission); !note.isEmpty() && !stuck)
        column->addWidget(label(note, caption(), Role::secondary, body));
    if (stuck) {
        auto* instead =
            label(Facts::withoutSettingsPage(permission), callout(), Role::primary, body);
        instead->setObjectName(QStringLiteral("onboarding.permission.") +
                               Facts::rawValue(permission) + QStringLiteral(".instead"));
        floatingTestFrame(instead, instead->objectName());
        column->addWidget(instead);
    }
    if (QWidget* widget = control(body, permission))
        column->addWidget(widget, 0, Qt::AlignLeft);
    column->addStretch(1);
    return column;
}

// The symbol, the name and the "Needed" or "Optional" badge.
QLayout* PermissionWalkthrough::titleLine(QWidget* body, OnboardingPermission permission)
{
    using namespace OnboardingLook;
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* glyph = new QLabel(body);
    glyph->setPixmap(Platform::symbolPixmap(Facts::symbol(permission), QSize(18, 18), accent(this),
                                            devicePixelRatioF()));
    line->addWidget(glyph);
    auto* title = label(Facts::name(permission), OnboardingLook::font(1.3, QFont::DemiBold),
                        Role::primary, body);
    title->setWordWrap(false);
    line->addWidget(title);
    auto* badge =
        label(Facts::isNeeded(permission) ? QStringLiteral("Needed") : QStringLiteral("Optional"),
              OnboardingLook::font(0.75, QFont::Medium), Role::secondary, body);
    badge->setWordWrap(false);
    badge->setObjectName(QStringLiteral("onboarding.permission.badge"));
    badge->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgba(%1, %2, %3, 38); "
                                        "border-radius: 8px; padding: 1px 5px; }")
                             .arg(primary(this).red())
                             .arg(primary(this).green())
                             .arg(primary(this).blue()));
    line->addWidget(badge);
    line->addStretch(1);
    return line;
}

// "Already enabled"; "Allow…" where the desktop asks in place; "Open Settings" only where this
// desktop has a page to open; otherwise nothing (the details say what to do instead).
QWidget* PermissionWalkthrough::control(QWidget* body, OnboardingPermission permission)
{
    using namespace OnboardingLook;
    const Status status = permissions_.status(permission);
    const QString id = QStringLiteral("onboarding.permission.") + Facts::rawValue(permission);
    if (status == Status::granted) {
        auto* done = new QWidget(body);
        auto* line = new QHBoxLayout(done);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* check = new QLabel(done);
        check->setPixmap(Platform::symbolPixmap(QStringLiteral("checkmark.circle.fill"),
                                                QSize(16, 16), green(this), devicePixelRatioF()));
        line->addWidget(check);
        line->addWidget(label(QStringLiteral("Already enabled"),
                              OnboardingLook::font(1.0, QFont::Medium), Role::green, done));
        line->addStretch(1);
        done->setObjectName(id + QStringLiteral(".granted"));
        floatingTestFrame(done, done->objectName());
        return done;
    }
    const bool asks = status == Status::notDetermined && Facts::asksInPlace(permission);
    if (!asks && !Facts::hasSettingsPage(permission))
        return nullptr;
    auto* button =
        new QPushButton(asks ? QStringLiteral("Allow…") : QStringLiteral("Open Settings"), body);
    button->setObjectName(id + QStringLiteral(".button"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(30);
    floatingTestFrame(button, button->objectName());
    connect(button, &QPushButton::clicked, this,
            [this, permission] { permissions_.act(permission); });
    return button;
}

// Previous, the dots, Next Permission and the reassurance.
QLayout* PermissionWalkthrough::navigation(QWidget* body)
{
    using namespace OnboardingLook;
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* back = new QPushButton(QStringLiteral("Previous"), body);
    back->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.left"), QSize(12, 12),
                                               primary(this), devicePixelRatioF())));
    back->setObjectName(QStringLiteral("onboarding.permission.previous"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setEnabled(index_ > 0);
    floatingTestFrame(back, back->objectName());
    connect(back, &QPushButton::clicked, this, &PermissionWalkthrough::previous);
    row->addWidget(back);

    QList<QColor> colors;
    for (int i = 0; i < list_.size(); ++i) {
        if (i == index_)
            colors << accent(this);
        else if (permissions_.status(list_[i]) == Status::granted)
            colors << withAlpha(green(this), 0.7);
        else
            colors << withAlpha(primary(this), 0.18);
    }
    row->addWidget(new PermissionDots(
        colors, QStringLiteral("Permission %1 of %2").arg(index_ + 1).arg(list_.size()), body));

    auto* forward = new QPushButton(QStringLiteral("Next Permission"), body);
    forward->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.right"), QSize(12, 12),
                                                  primary(this), devicePixelRatioF())));
    forward->setLayoutDirection(Qt::RightToLeft); // the chevron after the words
    forward->setObjectName(QStringLiteral("onboarding.permission.next"));
    forward->setFocusPolicy(Qt::NoFocus);
    forward->setEnabled(index_ + 1 < list_.size());
    floatingTestFrame(forward, forward->objectName());
    connect(forward, &QPushButton::clicked, this, &PermissionWalkthrough::nextPermission);
    row->addWidget(forward);
    row->addStretch(1);
    auto* reassurance = label(QStringLiteral("You're in control. You can change any of these "
                                             "anytime in your desktop's settings."),
                              caption(), Role::secondary, body);
    reassurance->setWordWrap(false);
    row->addWidget(reassurance);
    return row;
}
