#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CapsuleCollection;
class CollectionCapsule;
class FloatingCollectionLayout;
class FloatingLaunchState;
enum class LaunchSection;

// `FloatingKavoLaunchView`: the KavoLaunch panel: the three section capsules with their counts,
// the open section's sub-bar and gallery, and the position, settings and close controls, along
// the screen edge the user chose. Everything comes from the launcher state; the view keeps no
// state of its own and is rebuilt when the section, the folder depth or the edge changes; such
// a rebuild dissolves from the old look on the launcher's spring unless motion is reduced.
class FloatingKavoLaunchView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int controlCount = 3;
    static constexpr double columnWidth = 212;
    static constexpr double springResponse = 0.3;
    static constexpr double springDamping = 0.85;
    // The object name of the old look while it dissolves.
    static constexpr const char* dissolveName = "launchDissolve";

    FloatingKavoLaunchView(FloatingLaunchState& state, FloatingCollectionLayout& layout,
                           QWidget* parent = nullptr);

    CapsuleCollection* collection() const { return collection_; }
    QList<CollectionCapsule*> capsules() const;
    // A section's count on its capsule; none while Recent Documents is not ready.
    std::optional<int> count(LaunchSection section) const;
    static QString capsuleHelp(LaunchSection section, bool selected);
    // True while an old look is still dissolving over the new one.
    bool isSettling() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Built {
        std::optional<LaunchSection> section;
        int depth = 0;
        bool subBar = false;
        bool operator==(const Built&) const = default;
    };
    Built wanted() const;
    void rebuild();
    void dissolveFromCurrentLook();
    void refreshCapsules();
    QWidget* capsuleArea(bool row);
    QWidget* subBar(bool horizontal);
    QWidget* gallery(bool row);
    QList<QWidget*> controls();

    FloatingLaunchState& state_;
    FloatingCollectionLayout& layout_;
    CapsuleCollection* collection_ = nullptr;
    QPointer<QWidget> capsuleGroup_;
    Built built_;
    QString builtBar_;
};
