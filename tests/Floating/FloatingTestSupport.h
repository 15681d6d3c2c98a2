#pragma once

// Helpers shared by the panel, host and launch tests: a fixture that also drops every host and
// shared settings object after each test, a content widget that records what reaches it, and
// in-process mouse and key events.

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingTools.h"

#include "Support/SimPlatform.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

class FloatingTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        // The offscreen platform cannot raise windows or make them translucent; the
        // simulations keep that state themselves, so its complaints are only noise.
        static const bool quiet = [] {
            static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
            qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                    if (message.startsWith(QLatin1String("This plugin does not support")))
                        return;
                    if (previous)
                        previous(type, context, message);
                });
            return true;
        }();
        Q_UNUSED(quiet);
    }
    void TearDown() override
    {
        FloatingTools::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        FloatingToolSpaces::install(nullptr);
        FloatingCapsulePanel::install(nullptr);
        FloatingKeptClearPanels::install(nullptr);
        SimPlatformTest::TearDown();
    }

    // Waits, running the event loop, until `condition` holds (or a generous time-out passes).
    template <typename Condition> static bool waitFor(Condition condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }
};

// A content view that remembers every mouse event it was given, as "press 1" style words.
class Recorder final : public QWidget {
public:
    explicit Recorder(QSize size = {240, 160}) { setFixedSize(size); }
    QStringList events;
    QList<QPointF> positions; // in the recorder, one per event

protected:
    void mousePressEvent(QMouseEvent* e) override { record("press", e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record("release", e); }
    void mouseMoveEvent(QMouseEvent* e) override { record("move", e); }

private:
    void record(const char* what, QMouseEvent* e)
    {
        events << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(int(e->button()));
        positions << e->position();
        e->accept();
    }
};

inline std::unique_ptr<QMouseEvent> mouse(QEvent::Type type, QPointF at,
                                          Qt::MouseButton button = Qt::LeftButton,
                                          Qt::MouseButtons held = Qt::NoButton)
{
    if (type == QEvent::MouseButtonPress)
        held |= button;
    return std::make_unique<QMouseEvent>(type, at, at, button, held, Qt::NoModifier);
}

inline std::unique_ptr<QKeyEvent> key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                                      const QString& text = {})
{
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, code, modifiers, text);
}
