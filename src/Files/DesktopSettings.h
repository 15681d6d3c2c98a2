#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class FloatingDesktopState;
class QCheckBox;
class QGroupBox;
class QLabel;

// The Desktop page of the settings window: the tool's switch and its close-after-use switch,
// the floating tool's section (handed in by the app), a read-only report on the folder shown
// (its path, whether it may be read, where screenshots go) and what the tool does. It starts
// nothing: before the tool has been shown once, the access line reads "Checking…".
class DesktopSettings final : public QWidget {
    Q_OBJECT
public:
    DesktopSettings(FloatingDesktopState& state, std::function<QWidget*()> floatingSection,
                    QWidget* parent = nullptr);

    QCheckBox& enableSwitch() const { return *enable_; }
    QCheckBox& closeAfterUseSwitch() const { return *closeAfterUse_; }
    QLabel& folderValue() const { return *folder_; }
    QLabel& accessValue() const { return *access_; }
    QLabel& screenshotsValue() const { return *screenshots_; }
    QStringList sectionTitles() const;

    QString access() const;
    QString screenshotLocation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    FloatingDesktopState& state_;
    QCheckBox* enable_ = nullptr;
    QCheckBox* closeAfterUse_ = nullptr;
    QLabel* folder_ = nullptr;
    QLabel* access_ = nullptr;
    QLabel* screenshots_ = nullptr;
    QList<QGroupBox*> sections_;
};
