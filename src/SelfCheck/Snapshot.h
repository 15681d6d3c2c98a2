#pragma once

// The screenshot mode ("APP_SNAPSHOT" names the output folder): pictures the list panels, the
// Shelf and every settings page in the light and in the dark look as PNG files, each with the
// layout probes of its window beside it, prints one "SNAPSHOT ..." line per picture and
// "SNAPSHOT done <folder>", and quits. "APP_SNAPSHOT_PAGES" picks pages by name. Refused
// (status 1) unless APP_STORE is set. Main thread.

#include "Platform/Appearance.h"
#include "SelfCheck/SelfCheckContext.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace Snapshot {

inline const QByteArray refusal = "SNAPSHOT refused: set APP_STORE to a directory in /tmp\n";
inline const QString fallbackNote =
    QStringLiteral(" (fallback: no Screen Recording permission, sidebars and glass are blank)");

// Every page but the settings sweep, in the order they are pictured, then "settings".
const QStringList& pageOrder();
// The pages "APP_SNAPSHOT_PAGES" names: none (every page) when it is not set; else its
// comma-separated pieces, empty ones dropped, nothing trimmed.
std::optional<QSet<QString>> pageFilter(const std::optional<QString>& value);
// A picture of one colour only, or none at all, is no picture of a window.
bool isBlank(const QImage& image);

enum class Outcome { noWindow, captured, fallback, failed };
// Brings the window to the front and pictures it into `path` (the screen's picture of it, three
// tries 0.5 s apart, then the window drawing itself), with its layout probes beside it. Prints
// the outcome's line; a "failed" capture leaves no file at `path`.
Outcome capture(const QString& path, QWidget* window);
// Puts the whole app in `look`: the floating panels follow the appearance by themselves, the
// ordinary windows (the settings window, dialogs) take the look's palette from the app.
void setLook(Platform::Appearance::Override look);
// For the light and then the dark look: `show` sets the page up and answers its window,
// 0.3 s later the window is pictured into "<dir>/<name>-<look>.png". Then `hide`.
void capturePage(const QString& dir, const QString& name, const std::function<QWidget*()>& show,
                 const std::function<void()>& hide);

void runIfRequested(const SelfCheckContext& context);

} // namespace Snapshot
