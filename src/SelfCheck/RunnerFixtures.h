#pragma once

// Content the UI self-check suites need but no user action supplies on demand, made in memory
// so a run needs no files beside the app: an animated GIF for the clipboard history, app icons
// and menu-bar items of apps that do not exist, dock text cards, and the shortcut table as the
// app saved it. Main thread.

#include "KavoDockKit/KavoDockItem.h"
#include "Navigation/GlobalShortcuts.h"
#include "Shelf/DiscoveredItem.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace FloatingCalculatorSelfTest {

// The system accent colours the fixtures are drawn in.
namespace SystemColor {
inline const QColor red{0xFF, 0x3B, 0x30};
inline const QColor orange{0xFF, 0x95, 0x00};
inline const QColor green{0x34, 0xC7, 0x59};
inline const QColor blue{0x0A, 0x84, 0xFF};
inline const QColor purple{0xAF, 0x52, 0xDE};
inline const QColor pink{0xFF, 0x2D, 0x55};
inline const QColor teal{0x30, 0xB0, 0xC7};
} // namespace SystemColor

// Three solid frames of 160 × 100 pixels (red, green, blue), 0.3 s each, looping forever.
QByteArray makeGIF();
// A 64 × 64 app icon: a rounded square in `color` with a white dot in its middle.
QImage fakeAppIcon(const QColor& color);

// The prefix of every made-up app's bundle id behind the Shelf fixture items.
inline const QString shelfFixturePrefix = QStringLiteral("org.example.tolvane-fixture.");
// The colours the Shelf suite draws its fake apps in, taken in turn.
const QList<QColor>& shelfPalette();
// The item of the made-up app `<prefix><stem><number>`, labelled "#0".
MenuBarItemID shelfFixtureID(const QString& stem, int number);
// A made-up app's menu-bar item as a scan would find it: named `<namePrefix><index>`, its icon
// in the index-th colour of `palette` (from the start again past its end), no process, no frame.
DiscoveredItem fakeDiscoveredItem(int index, const MenuBarItemID& id, const QString& namePrefix,
                                  const QList<QColor>& palette = shelfPalette());
// A fresh text card "Snippet <number>" added now.
KavoDockItem dockTextFixture(int number);

// The shortcut table the app saved, by action; entries that do not decode are left out.
GlobalShortcuts::StoredMap savedShortcuts();

} // namespace FloatingCalculatorSelfTest
