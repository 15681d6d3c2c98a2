#include "Onboarding/FrameScene.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Pieces/HintCapsule.h"
#include "Onboarding/DemoPlayer.h"
#include "Onboarding/DemoPointer.h"
#include "Onboarding/DemoStage.h"
#include "Onboarding/DesktopDemo.h"
#include "Onboarding/DevicesDemo.h"
#include "Onboarding/ExpansionDemo.h"
#include "Onboarding/MenuBarIconsDemo.h"
#include "Onboarding/OnboardingDemoLook.h"
#include "Onboarding/OnboardingFrames.h"
#include "Onboarding/OnboardingMotion.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

bool sceneDark()
{
    return Platform::appearance().isDark();
}

QRectF glide(const QRectF& a, const QRectF& b, double t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
            a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

// The caption text on its capsule, drawn once per text, look and size and then only copied:
// the scene repaints under it on every frame of a cross-fade.
class CaptionLabel final : public QLabel {
public:
    explicit CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        QFont f = QApplication::font();
        f.setPointSizeF(12 * 72.0 / 96.0);
        f.setWeight(QFont::Medium);
        setFont(f);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(14, 7, 14, 7);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Shared by every label of the same text: a scene makes a new one at each cue, and the
        // captions come round again and again.
        static std::map<std::tuple<QString, bool, int, int, int>, QPixmap> drawnCaptions;
        const bool dark = sceneDark();
        const qreal ratio = devicePixelRatioF();
        const auto key = std::tuple{text(), dark, width(), height(), int(std::lround(ratio * 100))};
        auto found = drawnCaptions.find(key);
        if (found == drawnCaptions.end()) {
            if (drawnCaptions.size() > 64)
                drawnCaptions.clear();
            QPixmap drawn(size() * ratio);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::transparent);
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath capsule;
            const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
            p.fillPath(capsule,
                       dark ? QColor(0x2C, 0x2C, 0x30, 235) : QColor(0xFA, 0xFA, 0xFC, 235));
            p.setPen(QPen(OnboardingDemoLook::primary(dark, 0.1), 1));
            p.drawPath(capsule);
            p.setFont(font());
            p.setPen(OnboardingDemoLook::primary(dark, 0.9));
            p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, text());
            p.end();
            found = drawnCaptions.emplace(key, drawn).first;
        }
        QPainter(this).drawPixmap(0, 0, found->second);
    }
};

} // namespace

FrameScene::FrameScene(QList<FrameCue> cues, int intervalMilliseconds, QWidget* parent)
    : QWidget(parent), cues_(std::move(cues))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    std::set<QString> names;
    for (const FrameCue& cue : cues_)
        if (cue.frame)
            names.insert(*cue.frame);
    for (const QString& name : names)
        frames_ << name;
    player_ = new DemoPlayer(int(std::max<qsizetype>(1, cues_.size())), intervalMilliseconds, this);
    connect(player_, &DemoPlayer::phaseChanged, this, &FrameScene::cueChanged);
    connect(player_, &DemoPlayer::transitionChanged, this, &FrameScene::transitionStepped);
    connect(&Platform::appearance(), &Platform::Appearance::changed, this, [this] {
        dropLayers();
        update();
    });
    // Drawn wholly by itself (the stage's grey included): what lies behind is never repainted.
    if (!cues_.isEmpty())
        setAttribute(Qt::WA_OpaquePaintEvent);
    rippleTimer_.setInterval(frameMilliseconds);
    connect(&rippleTimer_, &QTimer::timeout, this, [this] {
        const qint64 since = Platform::clock().monotonicMilliseconds() - cueStarted_;
        if (since > rippleDelayMilliseconds + rippleMilliseconds || !isVisible())
            rippleTimer_.stop();
        update(overlayArea());
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addStretch(1);
    captionRow_ = new QWidget(this);
    captionRow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionLayout_ = new QHBoxLayout(captionRow_);
    captionLayout_->setContentsMargins(0, 0, 0, 0);
    captionLayout_->setSpacing(8);
    column->addWidget(captionRow_, 0, Qt::AlignHCenter);
    // Every picture is decoded once, when the scene is made, never on a change of cue: the
    // frames of the cues and those the moment demos show.
    QStringList decoded = frames_;
    for (const FrameCue& cue : cues_) {
        if (!cue.moment)
            continue;
        if (cue.moment->frame)
            decoded << *cue.moment->frame;
        if (cue.moment->kind == CueMoment::Kind::devices)
            decoded << cue.moment->mac << cue.moment->otherMac;
    }
    for (const QString& name : decoded) {
        OnboardingFrames::image(name, false);
        OnboardingFrames::image(name, true);
    }
    cueChanged();
}

std::optional<FrameCue> FrameScene::currentCue() const
{
    if (cues_.isEmpty())
        return std::nullopt;
    return cues_.at(std::clamp(player_->shownPhase(), 0, int(cues_.size()) - 1));
}

void FrameScene::cueChanged()
{
    const int index = cues_.isEmpty() ? -1 : player_->shownPhase();
    if (index != shownCue_) {
        shownCue_ = index;
        cueStarted_ = Platform::clock().monotonicMilliseconds();
        rebuildCaption();
        const auto cue = currentCue();
        if (cue && cue->click && pointFor(*cue) && !OnboardingMotion::reduceMotion())
            rippleTimer_.start();
    }
    update();
}

void FrameScene::rebuildCaption()
{
    LookHelpers::empty(captionLayout_, LookHelpers::Removal::now);
    const auto cue = currentCue();
    if (!cue)
        return;
    if (cue->keys)
        captionLayout_->addWidget(
            new HintCapsule(cue->keys->text, cue->keys->shortcut, captionRow_));
    if (cue->caption)
        captionLayout_->addWidget(new CaptionLabel(*cue->caption, captionRow_));
    captionRow_->setVisible(captionLayout_->count() > 0);
}

std::optional<QRectF> FrameScene::ringFor(const FrameCue& cue) const
{
    if (!cue.frame || !cue.ring)
        return std::nullopt;
    const auto info = OnboardingFrames::info(*cue.frame);
    if (!info)
        return std::nullopt;
    const auto found = info->rects.find(*cue.ring);
    if (found == info->rects.end())
        return std::nullopt;
    const QRectF F = OnboardingFrames::fitted(*cue.frame, size(), maxScale);
    const QRectF& r = found->second;
    const QSizeF ring(r.width() * F.width() + 8, r.height() * F.height() + 8);
    const QPointF centre(F.left() + r.center().x() * F.width(),
                         F.top() + r.center().y() * F.height());
    return QRectF(centre - QPointF(ring.width() / 2, ring.height() / 2), ring);
}

std::optional<QPointF> FrameScene::pointFor(const FrameCue& cue) const
{
    if (!cue.frame || !cue.pointer)
        return std::nullopt;
    const auto info = OnboardingFrames::info(*cue.frame);
    if (!info)
        return std::nullopt;
    const auto found = info->points.find(*cue.pointer);
    if (found == info->points.end())
        return std::nullopt;
    const QRectF F = OnboardingFrames::fitted(*cue.frame, size(), maxScale);
    return QPointF(F.left() + found->second.x() * F.width(),
                   F.top() + found->second.y() * F.height());
}

std::optional<QRectF> FrameScene::ringRect() const
{
    const auto cue = currentCue();
    if (!cue)
        return std::nullopt;
    const auto now = ringFor(*cue);
    const double t = player_->transition();
    if (!now || t >= 1)
        return now;
    if (const auto before = ringFor(cues_.at(player_->previousPhase())))
        return glide(*before, *now, t);
    return now;
}

std::optional<QPointF> FrameScene::pointerPoint() const
{
    const auto cue = currentCue();
    if (!cue)
        return std::nullopt;
    const auto now = pointFor(*cue);
    const double t = player_->transition();
    if (!now || t >= 1)
        return now;
    if (const auto before = pointFor(cues_.at(player_->previousPhase())))
        return *before + (*now - *before) * t;
    return now;
}

const QPixmap* FrameScene::scaled(const QString& name, bool dark)
{
    if (scaledFor_ != size()) {
        scaled_.clear();
        scaledFor_ = size();
    }
    const auto key = std::pair{name, dark};
    if (const auto found = scaled_.find(key); found != scaled_.end())
        return found->second.isNull() ? nullptr : &found->second;
    const auto picture = OnboardingFrames::image(name, dark);
    QPixmap out;
    if (picture) {
        const QRectF F = OnboardingFrames::fitted(name, size(), maxScale);
        const qreal ratio = devicePixelRatioF();
        out = QPixmap::fromImage(picture->scaled((F.size() * ratio).toSize(), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
        out.setDevicePixelRatio(ratio);
    }
    const QPixmap& kept = scaled_.emplace(key, out).first->second;
    return kept.isNull() ? nullptr : &kept;
}

void FrameScene::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scaled_.clear();
    dropLayers();
}

void FrameScene::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        dropLayers();
}

void FrameScene::dropLayers()
{
    layers_.clear();
    differences_.clear();
}

const QImage& FrameScene::layer(int index, bool dark)
{
    const FrameCue& cue = cues_.at(index);
    for (const Layer& l : layers_) {
        if (l.frame == cue.frame && l.moment == cue.moment && l.dark == dark)
            return l.image;
    }
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const double grey = dark ? DemoStage::darkGrey : DemoStage::lightGrey;
    image.fill(QColor::fromRgbF(grey, grey, grey));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (cue.frame) {
        const QRectF F = OnboardingFrames::fitted(*cue.frame, size(), maxScale);
        if (const QPixmap* picture = scaled(*cue.frame, dark))
            p.drawPixmap(F.topLeft(), *picture);
        else
            OnboardingDemoLook::paintUnavailable(p, rect(), dark);
    }
    if (const auto& m = cue.moment) {
        const QRectF area = rect();
        switch (m->kind) {
        case CueMoment::Kind::expansion:
            ExpansionDemo::paint(p, area, QStringLiteral("omw"), QStringLiteral("On my way!"),
                                 m->step, dark);
            break;
        case CueMoment::Kind::menuBarIcons:
            MenuBarIconsDemo::paint(p, area, m->focus, dark);
            break;
        case CueMoment::Kind::desktop:
            DesktopDemo::paint(p, area, m->frame, m->click, dark);
            break;
        case CueMoment::Kind::devices:
            DevicesDemo::paint(p, area, m->mac, m->otherMac, dark);
            break;
        }
    }
    p.end();
    layers_.push_back({cue.frame, cue.moment, dark, image});
    return layers_.back().image;
}

QRect FrameScene::difference(int from, int to, bool dark)
{
    const auto key = std::tuple{from, to, dark};
    if (const auto found = differences_.find(key); found != differences_.end())
        return found->second;
    const QImage& a = layer(from, dark);
    const QImage& b = layer(to, dark);
    int top = a.height(), bottom = -1, left = a.width(), right = -1;
    if (&a != &b && a.size() == b.size()) {
        for (int y = 0; y < a.height(); ++y) {
            const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            if (std::equal(ra, ra + a.width(), rb))
                continue;
            top = std::min(top, y);
            bottom = y;
            for (int x = 0; x < a.width(); ++x) {
                if (ra[x] != rb[x]) {
                    left = std::min(left, x);
                    break;
                }
            }
            for (int x = a.width() - 1; x >= 0; --x) {
                if (ra[x] != rb[x]) {
                    right = std::max(right, x);
                    break;
                }
            }
        }
    }
    QRect changed;
    if (bottom >= 0) {
        const qreal ratio = a.devicePixelRatio();
        changed = QRectF(left / ratio, top / ratio, (right - left + 1) / ratio,
                         (bottom - top + 1) / ratio)
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1);
    }
    differences_.emplace(key, changed);
    return changed;
}

QRect FrameScene::overlayArea() const
{
    QRectF area;
    const auto add = [&area](const QRectF& r) { area = area.isNull() ? r : area.united(r); };
    const auto cue = currentCue();
    if (!cue)
        return {};
    const FrameCue& before = cues_.at(player_->previousPhase());
    for (const FrameCue* c : {&before, &*cue}) {
        if (const auto ring = ringFor(*c))
            add(ring->adjusted(-2, -2, 2, 2));
        if (const auto point = pointFor(*c)) {
            // The ripple grows to 40 pt about the point; the pointer hangs below and right.
            add(QRectF(*point - QPointF(22, 22), QSizeF(44, 44)));
            add(QRectF(*point - QPointF(2, 2), QSizeF(20, 26)));
        }
    }
    return area.toAlignedRect();
}

void FrameScene::transitionStepped()
{
    if (cues_.isEmpty())
        return;
    const bool dark = sceneDark();
    QRect changed = difference(player_->previousPhase(), player_->shownPhase(), dark);
    const QRect overlay = overlayArea();
    changed = changed.united(overlay).united(lastOverlay_);
    lastOverlay_ = overlay;
    if (!changed.isEmpty())
        update(changed);
}

void FrameScene::paintEvent(QPaintEvent* event)
{
    const auto cue = currentCue();
    if (!cue)
        return;
    const bool dark = sceneDark();
    const double t = player_->transition();
    const int now = std::clamp(player_->shownPhase(), 0, int(cues_.size()) - 1);
    const int was = std::clamp(player_->previousPhase(), 0, int(cues_.size()) - 1);
    QPainter p(this);
    p.setClipRegion(event->region());
    // The layer before, then the current one fading in over it.
    const QImage& current = layer(now, dark);
    const QImage& before = layer(was, dark);
    if (t < 1 && &before != &current) {
        p.drawImage(QPointF(0, 0), before);
        p.setOpacity(t);
    }
    p.drawImage(QPointF(0, 0), current);
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing);

    // Ring, ripple and pointer.
    const QColor accent = OnboardingDemoLook::accent();
    if (const auto ring = ringRect()) {
        p.setPen(QPen(accent, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring->adjusted(1.25, 1.25, -1.25, -1.25), 12, 12);
    }
    if (const auto point = pointerPoint()) {
        if (cue->click) {
            const qint64 since = Platform::clock().monotonicMilliseconds() - cueStarted_;
            const double k =
                OnboardingMotion::reduceMotion()
                    ? 0.0
                    : std::clamp(double(since - rippleDelayMilliseconds) / rippleMilliseconds, 0.0,
                                 1.0);
            const double eased = 1 - (1 - k) * (1 - k);
            const double diameter = 10 + 30 * eased;
            QColor ripple = accent;
            ripple.setAlphaF(0.8 * (1 - eased));
            p.setPen(QPen(ripple, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(*point, diameter / 2 - 1.25, diameter / 2 - 1.25);
        }
        DemoPointer::paint(p, *point + QPointF(6, 9), cue->click);
    }
}
