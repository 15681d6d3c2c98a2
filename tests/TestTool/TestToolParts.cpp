#include "TestTool/TestToolParts.h"

#include "AppSupport/ToolList.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/ToolParts.h"

#include <QLabel>
#include <QVBoxLayout>

TestToolSwitch& TestToolSwitch::shared()
{
    static TestToolSwitch instance;
    return instance;
}

void TestToolSwitch::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit turned();
}

TestToolView::TestToolView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(width, height);
    floatingSurface(this, 16, 0.5);
    floatingHitRegion(this, 16);
    floatingTestFrame(this, QStringLiteral("testTool.content"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Test Tool"), this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
}

// This program has the test tool: every list made from the list of tools takes it in.
bool ToolList::hasTestTool()
{
    return true;
}

template <> ToolParts toolParts<FloatingToolID::testTool>()
{
    return {.content = []() -> QWidget* { return new TestToolView; },
            .settingsBody = []() -> QWidget* {
                auto* body = new QLabel(QStringLiteral("Nothing more to set."));
                body->setObjectName(QStringLiteral("testTool.settingsBody"));
                body->setTextFormat(Qt::PlainText);
                return body;
            },
            .isOn = [] { return TestToolSwitch::shared().isOn(); },
            .setOn = [](bool on) { TestToolSwitch::shared().setOn(on); },
            .observeSwitch =
                [](const std::function<void()>& changed) {
                    auto& toolSwitch = TestToolSwitch::shared();
                    QObject::connect(&toolSwitch, &TestToolSwitch::turned, &toolSwitch, changed);
                }};
}
