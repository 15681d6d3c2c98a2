#pragma once

// The animated picture at the top of a welcome step or a tour chapter: it plays a list of cues
// one after another (one phase of its `DemoPlayer` per cue). Every frame a cue names stays
// decoded and is switched by opacity, so a change of cue cross-fades the pictures; a moment
// demo fades in over them; the overlay draws the cue's ring and pointer (which glide from the
// cue before) and a click's ripple; the caption row with the key hint switches at once. A
// scene without cues draws nothing. Hidden from accessibility; takes no clicks.
//
// It is cheap to keep on screen: each cue's still picture (frames, moment demo and the stage's
// grey) is drawn once into a layer and kept; the scene is opaque, so a step repaints only the
// scene and never the window's glass behind it; a cross-fade repaints only where the two
// layers differ, a glide only where the ring and the pointer pass, at the rate the motion
// needs.

#include "Onboarding/CueMoment.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <optional>
#include <tuple>

class DemoPlayer;
class QHBoxLayout;

class FrameScene final : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxScale = 1.6;
    static constexpr int rippleDelayMilliseconds = 300;
    static constexpr int rippleMilliseconds = 700;
    // Frames of the ripple and of a glide: enough for the eye, few for the processor.
    static constexpr int frameMilliseconds = 80;

    FrameScene(QList<FrameCue> cues, int intervalMilliseconds, QWidget* parent = nullptr);

    const QList<FrameCue>& cues() const { return cues_; }
    // The distinct frame names of the cues, sorted.
    const QStringList& frames() const { return frames_; }
    DemoPlayer* player() const { return player_; }
    // The cue on screen; none for an empty list.
    std::optional<FrameCue> currentCue() const;
    // Where the ring and the pointer stand now (none when the cue has none that resolves), in
    // the scene's coordinates.
    std::optional<QRectF> ringRect() const;
    std::optional<QPointF> pointerPoint() const;
    // The caption row's widget (empty when the cue has neither keys nor a caption).
    QWidget* captionRow() const { return captionRow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QRectF> ringFor(const FrameCue& cue) const;
    std::optional<QPointF> pointFor(const FrameCue& cue) const;
    const QPixmap* scaled(const QString& name, bool dark);
    // The still picture of a cue at the scene's size, drawn once and shared by like cues.
    const QImage& layer(int cue, bool dark);
    // Where the layers of two cues differ (empty when they are alike).
    QRect difference(int from, int to, bool dark);
    // Where the ring, the pointer and the ripple of a cue stand, glide included, with room.
    QRect overlayArea() const;
    void dropLayers();
    void transitionStepped();
    void cueChanged();
    void rebuildCaption();

    QList<FrameCue> cues_;
    QStringList frames_;
    DemoPlayer* player_;
    QWidget* captionRow_;
    QHBoxLayout* captionLayout_;
    int shownCue_ = -1;
    qint64 cueStarted_ = 0;
    QTimer rippleTimer_;
    // Scaled pictures for the current size, so a paint only copies pixels.
    std::map<std::pair<QString, bool>, QPixmap> scaled_;
    QSize scaledFor_;
    struct Layer {
        std::optional<QString> frame;
        std::optional<CueMoment> moment;
        bool dark;
        QImage image;
    };
    // A deque: a layer handed out stays where it is while others are added.
    std::deque<Layer> layers_;
    std::map<std::tuple<int, int, bool>, QRect> differences_;
    QRect lastOverlay_;
};
