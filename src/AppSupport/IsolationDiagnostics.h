#pragma once

#include <QString>

#include <functional>
#include <optional>

// The permissions a development build sees before and after it confines itself, kept for the
// dock's diagnostics.
namespace IsolationDiagnostics {

struct Snapshot {
    bool accessibility = false;
    bool screenRecording = false;
    bool menuBarList = false;
    QString description() const;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Whether the system menu-bar allow list reads without error; set by the app at start-up
// (the Shelf owns the allow list). Unset counts as readable.
void setMenuBarListProbe(std::function<bool()> probe);

Snapshot take();
void recordBeforeSandbox();
void recordAfterSandbox();
std::optional<Snapshot> beforeSandbox();
std::optional<Snapshot> afterSandbox();
void resetForTesting();

// Three lines to the "shelf" log: before, after (or "-") and now.
void log();

} // namespace IsolationDiagnostics
