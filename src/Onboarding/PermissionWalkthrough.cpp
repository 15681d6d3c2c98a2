#include "Onboarding/PermissionWalkthrough.h"

#include "Floating/Look/FloatingHitRegion.h"
#include "Onboarding/OnboardingPictures.h"
#include "Onboarding/OnboardingText.h"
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
    : QWidget(parent), compact_(compact), permissions_(permissions), list_(Facts::applicable())
{
    setObjectName(QStringLiteral("onboarding.permissions"));
    floatingTestFrame(this, QStringLiteral("onboarding.permissions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    timer_.setInterval(refreshMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &PermissionWalkthrough::tick);
    connect(&permissions_, &OnboardingPermissions::statusesChanged, this,
            &PermissionWalkthrough::rebuild);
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
    using namespace OnboardingLook;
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
    const Status status = permissions_.status(permission);
    const bool granted = status == Status::granted;
    const QString name = Facts::name(permission);
    const bool needed = Facts::isNeeded(permission);
    setAccessibleName(
        name + QStringLiteral(", ") +
        (needed ? QStringLiteral("needed") : QStringLiteral("optional")) + QStringLiteral(", ") +
        (granted ? QStringLiteral("already enabled") : QStringLiteral("not enabled yet")));

    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    const QSize paneSize = compact_ ? QSize(250, 170) : QSize(300, 200);
    row->addWidget(OnboardingPictures::settingsPane(permission, granted, paneSize, body_), 0,
                   Qt::AlignTop);

    auto* details = new QVBoxLayout;
    details->setSpacing(8);
    details->addWidget(label(QStringLiteral("%1 of %2").arg(index_ + 1).arg(list_.size()),
                             caption(), secondary(this), body_));
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    auto* glyph = new QLabel(body_);
    glyph->setPixmap(Platform::symbolPixmap(Facts::symbol(permission), QSize(18, 18), accent(this),
                                            devicePixelRatioF()));
    titleLine->addWidget(glyph);
    auto* title = label(name, OnboardingLook::font(1.3, QFont::DemiBold), primary(this), body_);
    title->setWordWrap(false);
    titleLine->addWidget(title);
    auto* badge = label(needed ? QStringLiteral("Needed") : QStringLiteral("Optional"),
                        OnboardingLook::font(0.75, QFont::Medium), secondary(this), body_);
    badge->setWordWrap(false);
    badge->setObjectName(QStringLiteral("onboarding.permission.badge"));
    badge->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgba(%1, %2, %3, 38); "
                                        "border-radius: 8px; padding: 1px 5px; }")
                             .arg(primary(this).red())
                             .arg(primary(this).green())
                             .arg(primary(this).blue()));
    titleLine->addWidget(badge);
    titleLine->addStretch(1);
    details->addLayout(titleLine);
    details->addWidget(label(Facts::explanation(permission), callout(), secondary(this), body_));
    if (const QString note = Facts::linuxNote(permission); !note.isEmpty())
        details->addWidget(label(note, caption(), secondary(this), body_));

    const QString id = QStringLiteral("onboarding.permission.") + Facts::rawValue(permission);
    if (granted) {
        auto* done = new QWidget(body_);
        auto* line = new QHBoxLayout(done);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        const QColor green(52, 168, 83);
        auto* check = new QLabel(done);
        check->setPixmap(Platform::symbolPixmap(QStringLiteral("checkmark.circle.fill"),
                                                QSize(16, 16), green, devicePixelRatioF()));
        line->addWidget(check);
        line->addWidget(label(QStringLiteral("Already enabled"),
                              OnboardingLook::font(1.0, QFont::Medium), green, done));
        line->addStretch(1);
        done->setObjectName(id + QStringLiteral(".granted"));
        floatingTestFrame(done, done->objectName());
        details->addWidget(done);
    } else {
        const bool asks = status == Status::notDetermined && Facts::asksInPlace(permission);
        auto* button = new QPushButton(
            asks ? QStringLiteral("Allow…") : QStringLiteral("Open Settings"), body_);
        button->setObjectName(id + QStringLiteral(".button"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(30);
        floatingTestFrame(button, button->objectName());
        connect(button, &QPushButton::clicked, this,
                [this, permission] { permissions_.act(permission); });
        details->addWidget(button, 0, Qt::AlignLeft);
    }
    details->addStretch(1);
    row->addLayout(details, 1);
    column->addLayout(row);

    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(10);
    auto* back = new QPushButton(QStringLiteral("Previous"), body_);
    back->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.left"), QSize(12, 12),
                                               primary(this), devicePixelRatioF())));
    back->setObjectName(QStringLiteral("onboarding.permission.previous"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setEnabled(index_ > 0);
    floatingTestFrame(back, back->objectName());
    connect(back, &QPushButton::clicked, this, &PermissionWalkthrough::previous);
    navigation->addWidget(back);

    QList<QColor> colors;
    for (int i = 0; i < list_.size(); ++i) {
        if (i == index_)
            colors << accent(this);
        else if (permissions_.status(list_[i]) == Status::granted)
            colors << withAlpha(QColor(52, 168, 83), 0.7);
        else
            colors << withAlpha(primary(this), 0.18);
    }
    navigation->addWidget(new PermissionDots(
        colors, QStringLiteral("Permission %1 of %2").arg(index_ + 1).arg(list_.size()), body_));

    auto* forward = new QPushButton(QStringLiteral("Next Permission"), body_);
    forward->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.right"), QSize(12, 12),
                                                  primary(this), devicePixelRatioF())));
    forward->setLayoutDirection(Qt::RightToLeft); // the chevron after the words
    forward->setObjectName(QStringLiteral("onboarding.permission.next"));
    forward->setFocusPolicy(Qt::NoFocus);
    forward->setEnabled(index_ + 1 < list_.size());
    floatingTestFrame(forward, forward->objectName());
    connect(forward, &QPushButton::clicked, this, &PermissionWalkthrough::nextPermission);
    navigation->addWidget(forward);
    navigation->addStretch(1);
    auto* reassurance = label(QStringLiteral("You're in control. You can change any of these "
                                             "anytime in your desktop's settings."),
                              caption(), secondary(this), body_);
    reassurance->setWordWrap(false);
    navigation->addWidget(reassurance);
    column->addLayout(navigation);
}
