#pragma once

// The one model of snippets, owned by the app model as `kavoList`: the on/off switch
// ("kavoList.enabled"), the permission check that starts and stops text expansion (every 2 s
// while not trusted, every 20 s while expanding, never again where grants cannot change once
// expansion listens), the examples of a first run, saving a
// clipboard copy as a snippet, the shortcut collision test, the lookup of a typed shortcut, the
// user's own edits of items, and pasting an item where the user was typing. Main thread.

#include "KavoList/KavoListPaste.h"
#include "KavoList/KavoListStore.h"
#include "KavoList/TextExpansionMonitor.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class ClipItem;
class ClipboardModel;

class KavoListModel : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("kavoList.enabled");
    static inline const QString seededExampleKey = QStringLiteral("kavoList.seededExample");
    static constexpr int waitingCheckMilliseconds = 2000;
    static constexpr int expandingCheckMilliseconds = 20000;

    enum class SaveResult { saved, alreadySaved };

    KavoListModel(KavoListStore* container, ClipboardModel* clipboard, QObject* parent = nullptr);
    ~KavoListModel() override;

    KavoListStore& container() const { return *container_; }
    TextExpansionMonitor& expansion() { return expansion_; }
    const QList<TextReplacement>& items() const { return container_->items(); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool hasAccessibilityTimer() const { return accessibilityTimer_ != nullptr; }
    // The next check's interval while one is due.
    std::optional<int> accessibilityCheckInterval() const;
    void checkAccessibility();

    SaveResult save(const ClipItem& clip);
    bool shortcutInUse(const QString& shortcut, const std::optional<QUuid>& except) const;
    std::optional<ReplacementExpansion> expandedReplacement(const QString& typed) const;
    void pasteFromPanel(const TextReplacement& item);
    // The clipboard the panels paste from and restore (in isolated runs the app's own).
    Platform::PasteboardBoard& clipboardPasteboard() const;

    // The user's own changes. An edit stamps `updatedAt` with now (at most once a second per
    // item), so it wins over older copies on the other devices.
    TextReplacement add(TextReplacement item);
    void edit(const TextReplacement& item);
    void remove(const TextReplacement& item);

signals:
    void enabledChanged();
    void accessibilityGrantedChanged();
    void changed();

private:
    void seedExamples();
    void paste(const KavoListPaste::Writer& write, std::function<void()> done);

    KavoListStore* container_;
    ClipboardModel* clipboard_;
    TextExpansionMonitor expansion_;
    bool accessibilityGranted_ = false;
    std::unique_ptr<QTimer> accessibilityTimer_;
    bool enabled_ = true;
};
