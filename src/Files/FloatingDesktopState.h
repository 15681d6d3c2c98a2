#pragma once

#include "AppSupport/Installed.h"
#include "AppSupport/ToolSwitch.h"
#include "Files/FileClassifier.h"
#include "Files/FolderIndex.h"

#include <QKeyEvent>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

// The screenshot program behind the Desktop tool's capture button: the desktop's own by default;
// the self-check and tests install a `ScriptedFloatingDesktopCapture` that only counts. Main
// thread only.
class FloatingDesktopCapture : public Installed<FloatingDesktopCapture> {
public:
    virtual ~FloatingDesktopCapture() = default;
    virtual bool canCapture() const;
    // Starts a capture whose picture lands in `folder`; false when the program could not be
    // started. `ended` is told once when the capture is over.
    virtual bool capture(const QString& folder, std::function<void()> ended);
};

// A capture that always can, and runs `captures` in place of the program.
class ScriptedFloatingDesktopCapture final : public FloatingDesktopCapture {
public:
    explicit ScriptedFloatingDesktopCapture(std::function<void()> captures)
        : captures_(std::move(captures))
    {}
    bool canCapture() const override { return true; }
    bool capture(const QString&, std::function<void()> ended) override
    {
        captures_();
        ended();
        return true;
    }

private:
    std::function<void()> captures_;
};

// The Desktop tool's model: its switch ("desktop.enabled"), the index of the folder it shows,
// the open category, the counter that sends the gallery back to its newest card, and the
// screenshot preferences as last read. Owned for the whole run (`shared`); main thread only.
// The index is idle until the tool is first shown and follows the folder from then on, also
// while the tool is closed.
//
// With "FLOATING_DIAG" set, every applied listing or merge writes one line to standard error:
// "FLOATDIAG desktop.counts pdfs=N images=N movies=N screenshots=N documents=N status=S".
class FloatingDesktopState : public QObject, public ToolSwitch {
    Q_OBJECT
public:
    static FloatingDesktopState& shared();
    ~FloatingDesktopState() override;

    static constexpr int captureDelayMilliseconds = 300;
    // How long after an opening the screenshot preferences are read again.
    static constexpr int preferencesReadDelayMilliseconds = 150;

    // The folder the tool shows, chosen once when the shared state is made: a non-empty
    // "TOLVANE_DESKTOP_DIR"; else "SelftestDesktop" in the scratch folder of a
    // "--floating-selftest" run; else the user's desktop folder ("XDG_DESKTOP_DIR" of the
    // user's "user-dirs.dirs", else "Desktop" in the real home).
    static QString desktopFolder();

    // Writes "desktop.enabled" on a change; turning it off closes the tool, turning it on
    // opens nothing.
    void setEnabled(bool enabled);

    FolderIndex& index() const { return *index_; }
    std::optional<FileCategory> selectedCategory() const { return selected_; }
    int scrollRequest() const { return scrollRequest_; }
    const ScreenshotPreferences& screenshots() const { return screenshots_; }

    // None or the open category closes it, another opens that one; either way the gallery
    // goes back to its newest card.
    void select(std::optional<FileCategory> category);

    // What the navigation reads: the raw values of the shown categories in capsule order,
    // the open one's, and selecting by raw value (an unknown one closes the category).
    QStringList categories() const;
    std::optional<QString> selected() const;
    void select(const QString& rawValue);

    // The arrow keys cycle through the categories, wrapping at both ends; true when the key
    // was one of them.
    bool handleKey(const QKeyEvent& event);
    bool handleKey(int key);

    // Run each time the tool's view comes on screen: brings the index to life (once), sends
    // the gallery back to its newest card and reads the screenshot preferences again. That
    // read asks the desktop's settings, which can take longer than the opening's frame, so it
    // runs in the background once the opening is on screen: `screenshots` keeps what was last
    // read until the answer is in, and `changed` tells when it differs.
    void opened();
    // Makes room for a screenshot: the preview and every tool with a panel close, and the
    // screenshot tool starts a moment later. With nothing to capture with, nothing closes:
    // it beeps and `captureProblem` says what to install.
    void capture();
    // Where a capture lands: the folder the screenshot preferences name, else the shown folder
    // (the Desktop), as the settings pane reports it.
    static QString captureFolder(const ScreenshotPreferences& preferences, const QString& shown);
    // Why the last Capture did nothing, in the user's words; none after one that worked and
    // each time the tool comes on screen.
    const std::optional<QString>& captureProblem() const { return captureProblem_; }
    // "No screenshot program found. Install gnome-screenshot, spectacle or
    // xfce4-screenshooter." for those programs.
    static QString missingCaptureText(const QStringList& programs);

    // Shows another folder (self-check runs and tests): the old index stops, a new one starts
    // at once, and an open category closes.
    void useFolderForTesting(const QString& folder);

    static FileSource desktopSource(const QString& folder);
    // Starts the screenshot preference read an opening asked for, if it waits still, and lets
    // the reads under way end, at most 10 s; their answers are then posted to the main
    // thread, not yet applied.
    static bool waitForBackgroundReadsForTesting();

signals:
    void changed();
    void indexChanged(); // another index object was put in place

private:
    FloatingDesktopState();
    void adopt(std::unique_ptr<FolderIndex> index);
    void indexApplied();
    void refuseCapture();
    void readScreenshotPreferences();

    std::unique_ptr<FolderIndex> index_;
    std::optional<FileCategory> selected_;
    int scrollRequest_ = 0;
    ScreenshotPreferences screenshots_;
    quint64 screenshotReads_ = 0; // the newest read's stamp: an older answer is dropped
    QTimer preferencesRead_;
    std::optional<QString> captureProblem_;
};
