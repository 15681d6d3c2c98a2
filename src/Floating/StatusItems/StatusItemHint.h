#pragma once

#include "Platform/StatusBar.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Usage hints for a status-item button. The status bar reports the pointer entering and
// leaving the button; this turns those crossings into hints through `HoverHints`, and gives
// the button its plain tool tip instead while the user's usage hints are off. Clicks are not
// its business: they reach the button as before. The owner of the status item keeps it
// (the main navigation item, the Shelf's item and the KavoDock item each carry one).
class StatusItemHint final : public QObject {
    Q_OBJECT
public:
    using Shortcut = std::function<std::optional<QString>()>;

    // `shortcut` is asked at every entry of the pointer, so a changed shortcut shows in the
    // next hint.
    StatusItemHint(Platform::StatusBarButton& button, QString text, Shortcut shortcut = {},
                   QString toolTip = {});
    ~StatusItemHint() override;

    const QString& text() const { return text_; }
    const QUuid& id() const { return id_; }
    const QString& fallbackToolTip() const { return fallbackToolTip_; }
    // Refreshes the button's tool tip at once.
    void setFallbackToolTip(const QString& toolTip);
    // No tool tip while usage hints are on, the fallback while they are off. Owners call it
    // whenever they restyle their button.
    void refreshToolTip();
    // The pointer entered the button.
    void entered();

private:
    QPointer<Platform::StatusBarButton> button_;
    QString text_;
    Shortcut shortcut_;
    QString fallbackToolTip_;
    QUuid id_;
};
