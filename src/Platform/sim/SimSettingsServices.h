#pragma once

// Simulations of the services the settings window uses: launch at login, settings panes,
// permissions and the colour picker. Each records what it was asked and answers as scripted.

#include "Platform/ColorPicker.h"
#include "Platform/LaunchAtLogin.h"
#include "Platform/Permissions.h"
#include "Platform/SettingsPanes.h"

#include <QList>
#include <QString>

namespace Platform::sim {

class SimLaunchAtLogin final : public LaunchAtLogin {
public:
    Status current = Status::notRegistered;
    // While set, register and unregister fail so and change nothing.
    std::optional<LaunchAtLoginError> failure;
    // What a successful register leaves: enabled, or waiting for the user's approval.
    Status afterRegister = Status::enabled;
    int registers = 0;
    int unregisters = 0;

    Status status() const override { return current; }
    std::optional<LaunchAtLoginError> registerApp() override
    {
        ++registers;
        if (failure)
            return failure;
        current = afterRegister;
        return std::nullopt;
    }
    std::optional<LaunchAtLoginError> unregisterApp() override
    {
        ++unregisters;
        if (failure)
            return failure;
        current = Status::notRegistered;
        return std::nullopt;
    }
};

class SimSettingsPanes final : public SettingsPanes {
public:
    QList<QUrl> opened;
    QList<QUrl> openable; // the panes this desktop has
    bool canOpen(const QUrl& pane) const override { return openable.contains(pane); }
    void open(const QUrl& pane) override { opened.append(pane); }
};

class SimPermissions final : public Permissions {
public:
    bool accessibility = true;
    bool inputMonitoring = true;
    bool screenCapture = true;
    // What a request grants; a test flips it to stand for the user's answer.
    bool grantOnRequest = false;
    // A test of a platform whose grants never change clears it.
    bool grantsChange = true;
    int inputMonitoringRequests = 0;

    bool isAccessibilityTrusted() const override { return accessibility; }
    bool isInputMonitoringGranted() const override { return inputMonitoring; }
    bool isScreenCaptureGranted() const override { return screenCapture; }
    bool grantsCanChange() const override { return grantsChange; }
    // A prompt shows while the permission is not granted, as where the system asks.
    RequestShows accessibilityRequestShows() const override { return shownUnless(accessibility); }
    RequestShows inputMonitoringRequestShows() const override
    {
        return shownUnless(inputMonitoring);
    }
    void requestInputMonitoring() override
    {
        ++inputMonitoringRequests;
        if (grantOnRequest)
            inputMonitoring = true;
    }

private:
    static RequestShows shownUnless(bool granted)
    {
        return granted ? RequestShows::nothing : RequestShows::window;
    }
};

class SimColorPicker final : public ColorPicker {
public:
    struct Request {
        QColor initial;
        std::function<void(const QColor&)> done;
    };
    QList<Request> requests;
    void pick(const QColor& initial, std::function<void(const QColor&)> done) override
    {
        requests.append({initial, std::move(done)});
    }
    // Answers the latest request as the user picking `colour`.
    void choose(const QColor& colour)
    {
        if (!requests.isEmpty() && requests.last().done)
            requests.last().done(colour);
    }
};

} // namespace Platform::sim
