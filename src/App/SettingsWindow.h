#pragma once

#include <QWidget>

class AppModel;
class SettingsRootView;

// The one settings window: an ordinary titled window around the root view. Closing it only
// hides it; the bridge keeps it for the life of the process.
//
// `level` is the window level the bridge asks for (7 while it is key in the shipping app and
// prototype launches, else the normal 0); the panel-window service stacks the window by it
// among the floating panels.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    static inline constexpr int initialWidth = 560;
    static inline constexpr int initialHeight = 600;

    explicit SettingsWindow(AppModel& model);

    SettingsRootView& rootView() const { return *root_; }
    int level() const { return level_; }
    void setLevel(int level);
    bool isKey() const { return isActiveWindow(); }

signals:
    void becameKey();
    void resignedKey();

protected:
    void changeEvent(QEvent* event) override;

private:
    SettingsRootView* root_;
    int level_ = 0;
    bool wasKey_ = false;
};
