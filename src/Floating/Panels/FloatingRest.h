#pragma once

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>

class QTimer;
class QWidget;

// While the user works with the floating panels, their painters keep what makes a later opening
// quick (the layer pictures of FloatingLayerPictures.h, the blurred shadows of
// FloatingShadowPictures in FloatingSurface.h, the text pictures of FloatingTextPictures.h, and
// what a tool's own painters register with `onRelease`). Once no panel has shown for
// `delayMilliseconds` that is let go, and the memory the allocator kept from it handed back to
// the system, so the app holds at rest what it needs at rest. The panels report their showing and
// hiding here (FloatingPanel); the only timer is one single-shot from the last hiding, stopped by
// the next showing. Main thread only.
class FloatingRest {
public:
    // Longer than the pause between closing a tool and reaching for it again, or for another.
    static constexpr int delayMilliseconds = 10'000;

    static FloatingRest& shared();

    void panelShown(const QWidget* panel);
    void panelHidden(const QWidget* panel);
    // Whether a release waits for its time: some panel showed since the last one, none shows now.
    bool isReleasePending() const;
    // The single-shot's work: lets go of what the panels kept, and the memory behind it.
    void release();
    // Something more a panel keeps for its next opening, let go at each release.
    void onRelease(std::function<void()> release);

private:
    QSet<const QWidget*> shown_;
    QPointer<QTimer> timer_;
    QList<std::function<void()>> releases_;
};
