#include "Floating/StatusItems/StatusItemHint.h"

#include "Floating/Pieces/HoverHints.h"

StatusItemHint::StatusItemHint(Platform::StatusBarButton& button, QString text, Shortcut shortcut,
                               QString toolTip)
    : QObject(&button), button_(&button), text_(std::move(text)), shortcut_(std::move(shortcut)),
      fallbackToolTip_(std::move(toolTip)), id_(QUuid::createUuid())
{
    connect(&button, &Platform::StatusBarButton::pointerEntered, this, &StatusItemHint::entered);
    connect(&button, &Platform::StatusBarButton::pointerExited, this,
            [this] { HoverHints::shared().leave(id_); });
    button.setAccessibilityHelp(text_);
    refreshToolTip();
}

StatusItemHint::~StatusItemHint()
{
    HoverHints::shared().leave(id_);
}

void StatusItemHint::setFallbackToolTip(const QString& toolTip)
{
    fallbackToolTip_ = toolTip;
    refreshToolTip();
}

void StatusItemHint::refreshToolTip()
{
    if (!button_)
        return;
    button_->setToolTip(HoverHints::shared().usageHintsOn() ? QString() : fallbackToolTip_);
}

void StatusItemHint::entered()
{
    refreshToolTip();
    QPointer<Platform::StatusBarButton> button = button_;
    HoverHints::shared().hover(id_, text_, shortcut_ ? shortcut_() : std::nullopt,
                               [button]() -> std::optional<Platform::ScreenRect> {
                                   if (!button || !button->isInVisibleWindow())
                                       return std::nullopt;
                                   return button->frame();
                               });
}
