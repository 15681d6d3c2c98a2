#pragma once

#include "Platform/ActiveApps.h"
#include "Platform/KeyEvents.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace Platform::sim {

// Records every synthesised key press. The held modifiers come from `heldAnswers`, one per
// question, then `held` for good.
class SimKeyEvents final : public KeyEvents {
public:
    struct Post {
        QString key;
        int modifiers = 0;
        bool operator==(const Post&) const = default;
    };
    QList<Post> posts;
    mutable QList<int> heldAnswers;
    mutable QList<bool> keysDownAnswers; // one per question, then none held
    int held = 0;
    mutable int heldQuestions = 0;
    bool secureInput = false;
    bool canPost = true;

    bool post(const QString& keyName, int modifiers) override
    {
        if (!canPost)
            return false;
        posts.append({keyName, modifiers});
        if (onPost)
            onPost(posts.last());
        return true;
    }
    int heldModifiers() const override
    {
        ++heldQuestions;
        if (!heldAnswers.isEmpty())
            return heldAnswers.takeFirst();
        return held;
    }
    bool isAnyKeyDown() const override
    {
        if (!keysDownAnswers.isEmpty())
            return keysDownAnswers.takeFirst();
        return false;
    }
    bool isSecureInputActive() const override { return secureInput || isSecureInputHeld(); }

    // Called after each recorded post (a test pastes into its pretend target here).
    std::function<void(const Post&)> onPost;
};

// A scripted desktop: the frontmost app is set by the test (`activateOther` tells of it as an
// activation would); `activate` records the request and, when `activationTakesKeyboard`, makes
// that app frontmost and takes the keyboard from us.
class SimActiveApps final : public ActiveApps {
    Q_OBJECT
public:
    std::optional<App> front;
    QList<App> activations;
    QList<quint64> gone; // windows of apps that have quit
    bool ownKeyboard = false;
    bool activationTakesKeyboard = true;
    bool watching = false;

    std::optional<App> frontmost() const override { return front; }
    bool isRunning(const App& app) const override { return !gone.contains(app.window); }
    bool activate(const App& app) override
    {
        activations.append(app);
        if (activationTakesKeyboard) {
            front = app;
            ownKeyboard = false;
        }
        return true;
    }
    bool ownsKeyboard() const override { return ownKeyboard; }
    void startWatching() override { watching = true; }

    // Another app (or ours) became active.
    void activateOther(const App& app)
    {
        front = app;
        if (watching)
            emit activated(app);
    }
};

} // namespace Platform::sim
