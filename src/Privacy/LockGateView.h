#pragma once

#include "Floating/StatusItems/OwnModule.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class PrivacyLockModel;
class QLabel;
class QPushButton;
class QStackedLayout;

// The placeholder a locked module shows: "<Module> Is Locked", a lock, the line that says how
// to unlock (or that the last try failed) and "Unlock". It asks once as soon as it is on
// screen. Made by the gate only; a new one starts without the failure text.
class LockedPlaceholder final : public QWidget {
    Q_OBJECT
public:
    static inline const QString unlockText = QStringLiteral("Unlock with your login password.");
    static inline const QString failedText = QString::fromUtf8("That didn't work — try again.");

    LockedPlaceholder(OwnModule module, PrivacyLockModel& lock, QWidget* parent);
    bool failed() const { return failed_; }
    QLabel& title() const { return *title_; }
    QLabel& description() const { return *description_; }
    QPushButton& unlockButton() const { return *button_; }
    void unlock();

protected:
    void showEvent(QShowEvent* event) override;

private:
    OwnModule module_;
    PrivacyLockModel& lock_;
    bool failed_ = false;
    bool askedOnAppear_ = false;
    QLabel* title_;
    QLabel* description_;
    QPushButton* button_;
};

// `LockGateView`: shows a lockable module's content while the lock model says it is unlocked
// and the placeholder otherwise. The content is built only once the module is first unlocked
// and is hidden, never shown, while it is locked again. Every decision comes from the model,
// so one unlock opens every gate. Main thread only.
class LockGateView final : public QWidget {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget*()>;

    LockGateView(OwnModule module, PrivacyLockModel& lock, ContentBuilder content,
                 QWidget* parent = nullptr);

    OwnModule module() const { return module_; }
    // The content once built, else null.
    QWidget* content() const { return content_; }
    // The current placeholder, null while unlocked.
    LockedPlaceholder* placeholder() const { return placeholder_; }
    bool showsContent() const;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    OwnModule module_;
    PrivacyLockModel& lock_;
    ContentBuilder build_;
    QStackedLayout* stack_;
    QPointer<QWidget> content_;
    QPointer<LockedPlaceholder> placeholder_;
};
