#pragma once

// The pictures of the onboarding window: screenshots of our own panels ("frames"), each shipped
// as "<frame>-light.png" and "<frame>-dark.png" beside one "manifest.json" that records every
// frame's size in points and the named points and rectangles its cues aim at. The capture pass
// writes the manifest; this reads it and the pictures, keeps both for the life of the process
// and says where a frame is drawn inside an area. Main thread only.

#include "AppSupport/Installed.h"

#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <optional>
#include <utility>

// Where the pictures lie: by default "Onboarding" in the install layout's share/tolvane
// (Platform/InstallLayout.h), none when there is none. Tests install a
// `FixedOnboardingFramesFolder`, then call `OnboardingFrames::resetForTesting()`, which empties
// what was read from the folder before. Main thread only.
class OnboardingFramesFolder : public Installed<OnboardingFramesFolder> {
public:
    virtual ~OnboardingFramesFolder() = default;
    virtual std::optional<QString> folder() const;
};

// A folder a test names (none: no folder at all).
class FixedOnboardingFramesFolder final : public OnboardingFramesFolder {
public:
    explicit FixedOnboardingFramesFolder(std::optional<QString> folder) : folder_(std::move(folder))
    {}
    std::optional<QString> folder() const override { return folder_; }

private:
    std::optional<QString> folder_;
};

// One frame's record in the manifest. Points and rectangles are fractions of the frame's size,
// measured from its top-left corner, y downward.
struct OnboardingFrameInfo {
    QSizeF size;
    std::map<QString, QPointF> points;
    std::map<QString, QRectF> rects;

    // {"points": {name: [x, y]}, "rects": {name: [[x, y], [w, h]]}, "size": [w, h]}.
    QJsonObject toJson() const;
    // None when "size", "points" or "rects" is missing or any value has the wrong shape.
    static std::optional<OnboardingFrameInfo> fromJson(const QJsonObject& object);
    friend bool operator==(const OnboardingFrameInfo&, const OnboardingFrameInfo&) = default;
};

namespace OnboardingFrames {

using Manifest = std::map<QString, OnboardingFrameInfo>;

// The manifest is small; anything larger is not one of ours.
inline constexpr qint64 largestManifestBytes = 1024 * 1024;

// True for a usable frame name: lower-case letters, digits and hyphens only, so no name can
// reach outside the folder it is looked up in.
bool isFrameName(const QString& name);

// The folder of the pictures, as the installed `OnboardingFramesFolder` names it, asked once.
std::optional<QString> directory();

// The frame's picture for the appearance; none when its file is missing or undecodable (tried
// again next time). Each picture is decoded once and then kept.
std::optional<QImage> image(const QString& name, bool dark);

// The manifest as read once ("manifest.json": a regular file of at most 1 MB). A record that
// does not decode is skipped and logged; the others stay.
const Manifest& manifest();
std::optional<OnboardingFrameInfo> info(const QString& name);

// Where the frame is drawn in an area of `size` (origin at its top-left): centred, aspect kept,
// at most `maxScale` times its size in points. The whole area without a usable record.
QRectF fitted(const QString& name, const QSizeF& size, double maxScale);

// The manifest from JSON bytes, record by record; each skipped record is named in `skipped`.
Manifest decodeManifest(const QByteArray& bytes, QStringList* skipped = nullptr);
// Pretty-printed JSON with every object's keys sorted, as the capture pass writes it.
QByteArray encodeManifest(const Manifest& manifest);

// How many picture files were decoded since launch (the benchmark holds it to one per
// picture).
int decodeCount();
// Both caches emptied, and the folder asked of `OnboardingFramesFolder` again.
void resetForTesting();

} // namespace OnboardingFrames
