#pragma once

// A fixture for the Desktop tool's views: every platform service simulated, the floating
// hosts, settings and thumbnail cache dropped after each test, and helpers that show the
// Desktop tool's host around a widget and send it in-process mouse events.

#include "Files/FileEntry.h"
#include "Files/FileThumbnails.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>

class FilesViewTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        sim.displaySleep->asleep = true; // panels open and close without animation
        FileThumbnails::resetForTesting();
        FloatingTestFrames::resetForTesting();
    }
    void TearDown() override
    {
        FloatingTools::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        FileThumbnails::resetForTesting();
        FloatingTestFrames::resetForTesting();
        SimPlatformTest::TearDown();
    }

    static FileEntry entry(const QString& path, FileCategory category = FileCategory::images,
                           std::optional<QDateTime> modified = std::nullopt)
    {
        FileEntry e;
        e.url = QUrl::fromLocalFile(path);
        e.name = e.url.fileName();
        e.typeIdentifier = QStringLiteral("image/png");
        e.size = 1234;
        e.date = QDateTime(QDate(2026, 1, 14), QTime(9, 30), Qt::UTC);
        e.modified = modified;
        e.category = category;
        return e;
    }

    // Shows the Desktop tool with `content` (made on the first show) as its panel's content;
    // the whole content takes clicks.
    FloatingToolHost& showDesktop(std::function<QWidget*()> content)
    {
        FloatingTools::configure({{FloatingToolID::desktop, std::move(content), {}, {}, {}}});
        auto& host = FloatingTools::host(FloatingToolID::desktop);
        host.show();
        FloatingPanel* panel = host.panel();
        panel->regions().setShape(QStringLiteral("plate"),
                                  QRectF(QPointF(0, 0), QSizeF(panel->contentView()->size())), 0);
        return host;
    }

    static void send(QWidget* widget, QEvent::Type type, QPointF local,
                     Qt::MouseButtons held = Qt::LeftButton)
    {
        const QPointF global = widget->mapToGlobal(local);
        QMouseEvent event(type, local, local, global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};
