#pragma once

// Check utilities the suites share: the help texts of the app's own accessibility tree, the
// filters over recorded frames and over tools, shortcut actions, navigation items, files,
// onboarding frames and stored settings, the detail texts of several checks, and the one-line
// description of a calendar event. Main thread only.

#include "CalendarKit/CalendarEvent.h"
#include "Onboarding/CueMoment.h"
#include "Onboarding/OnboardingFrames.h"
#include "Platform/Geometry.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <map>
#include <optional>

namespace CheckUtilities {

// ---- Help texts ---------------------------------------------------------------------------
// One element of an accessibility tree as the reader sees it: an attribute that cannot be
// read is absent.
struct AxNode {
    std::optional<QString> description;
    std::optional<QString> title;
    std::optional<QString> help;
    QList<AxNode> children;
};
using HelpMap = QMap<QString, QString>;
// Deeper elements are not read.
inline constexpr int deepestLevel = 29;
// Adds the element's entry, then its children's (depth first). The label is the description
// when there is one (even empty), else the title; an entry needs a label and a help text; a
// later element of the same label wins.
void walk(const AxNode& element, int depth, HelpMap& helps);
HelpMap helps(const QList<AxNode>& windows);
// The app's own top-level windows through Qt's accessibility: a widget's accessible name is
// its description, its accessible description (its tool tip when it has none) its help.
HelpMap axHelps();

// ---- Recorded frames ------------------------------------------------------------------------
// Of the frames recorded under names beginning with `prefix`, those narrower than `width`.
QList<QRectF> narrowerThan(const std::map<QString, std::map<QString, QRectF>>& recorded,
                           const QString& prefix, double width);

// ---- Selection filters -------------------------------------------------------------------
template <typename T>
QList<T> kept(const QList<T>& elements, const std::function<bool(const T&)>& keep)
{
    QList<T> result;
    for (const T& element : elements)
        if (keep(element))
            result.append(element);
    return result;
}
// Dated strictly earlier than two days (172,800 s) before `now`.
bool olderThanTwoDays(const QDateTime& date, const QDateTime& now);
// The frame names that lack a manifest entry, a light picture or a dark picture.
QStringList framesLackingPictures(const QStringList& names,
                                  const std::function<bool(const QString&)>& inManifest,
                                  const std::function<bool(const QString&, bool dark)>& hasPicture);
// The frame names a list of cues needs, in cue order: each cue's own frame, then the frames its
// live demo shows (a desktop demo's dropped frame, both computers of a devices demo).
QStringList framesNeeded(const QList<FrameCue>& cues);
// "<frame>.<pointer>" for every cue with a frame and a pointer whose frame has no manifest
// record, no points, or no point of that name.
QStringList pointsLacking(const QList<FrameCue>& cues,
                          const std::map<QString, OnboardingFrameInfo>& manifest);
// The picture files of captured stems that are not on disk in `folder`: "<stem>.png" and its
// "<stem>.alt.png" twin, in stem order.
QStringList picturesMissing(const QString& folder, const QStringList& stems);
// The stored settings an onboarding snapshot compares: no "onboarding." or "NS" key, nothing
// holding "lastOrigin".
QJsonObject snapshotEntries(const QJsonObject& defaults);

// ---- Detail texts ------------------------------------------------------------------------
// A floating-point number in its shortest round-trip form with at least one fractional digit.
QString decimal(double value);
// "[1, 2]" and "[\"a\", \"b\"]"; "[]" when empty.
QString listForm(const QList<int>& values);
QString listForm(const QStringList& values);
// "(x, y, w, h)".
QString rectForm(const QRectF& rect);
QString rectForm(const Platform::ScreenRect& rect);
// Rectangles as "{{x, y}, {w, h}}", joined by one blank.
QString frames(const QList<Platform::ScreenRect>& rects);
// The hint shown now, or "none".
QString shownHint(const std::optional<QString>& text);
// "share: [...] dock: [...]".
QString shareAndDock(const QStringList& share, const QStringList& dock);
QString dockEmpty(bool empty);
QString rectPair(const QRectF& first, const QString& separator, const QRectF& second);
QString maxXVersus(const QRectF& rect, double expected);
QString rectIn(const QRectF& rect, double width);

// ---- Calendar diagnosis ------------------------------------------------------------------
// "<minutes>min start <h>:<m> idLen <n> idHasDot <true|false>", the start read in `zone`.
QString eventLine(const CalendarKit::CalendarEvent& event, const QTimeZone& zone);

} // namespace CheckUtilities
