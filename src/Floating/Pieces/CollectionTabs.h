#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

// The two tabs of the "Clipboard & Kavo List" collection window.
enum class CollectionTab { clipboard, kavoList };

namespace CollectionTabs {
const QList<CollectionTab>& allCases();
QString rawValue(CollectionTab tab);
std::optional<CollectionTab> fromRawValue(const QString& raw);
QString title(CollectionTab tab);
QString symbol(CollectionTab tab);
} // namespace CollectionTabs

// `FloatingCollectionsState`: the tab the user chose last ("floating.collections.tab") and the
// tab the window actually shows, which steps over a tab whose feature is off. The two
// features' switches live above this floor: the app installs how to read them and tells the
// state when one changed. One shared instance for the run. Main thread only.
class FloatingCollectionsState final : public QObject {
    Q_OBJECT
public:
    static inline const QString tabKey = QStringLiteral("floating.collections.tab");

    static FloatingCollectionsState& shared();

    CollectionTab tab() const { return tab_; }
    // Every assignment writes the user default; observers hear only a change of tab.
    void setTab(CollectionTab tab);
    CollectionTab effectiveTab() const;
    // Whether the tab's feature is on (true while nothing is installed).
    bool isEnabled(CollectionTab tab) const;

    // How to read each feature's switch; `switchesChanged()` after either changes.
    std::function<bool()> clipboardEnabled;
    std::function<bool()> kavoListEnabled;
    void switchesChanged();

    // Reads the stored tab again and forgets the switches (tests only).
    void resetForTesting();

    // Opens, switches or closes the collection window on `tab`: hidden, it opens on the tab;
    // frontmost on that very tab (the effective one), it closes; otherwise the tab is chosen
    // and the window comes forward.
    static void toggleCollection(CollectionTab tab);
    // The contract every opener follows: choose the tab, then show or bring the window forward.
    static void open(CollectionTab tab);

signals:
    // The stored or the effective tab may have changed.
    void changed();

private:
    FloatingCollectionsState();
    void load();
    CollectionTab tab_ = CollectionTab::clipboard;
};

// `CollectionTabsTitle`: the tab switch at the start of each tab's header: two buttons while
// both features are on, else one label of the shown tab that drags the window. It follows the
// shared state and rebuilds itself when the tabs or switches change.
class CollectionTabsTitle final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    static constexpr double hitCornerRadius = 15;

    explicit CollectionTabsTitle(FloatingCollectionsState& state, QWidget* parent = nullptr);

    // The buttons in case order while both features are on, else empty.
    const QList<QAbstractButton*>& buttons() const { return buttons_; }
    bool showsSingleLabel() const { return buttons_.isEmpty(); }

private:
    void rebuild();
    FloatingCollectionsState& state_;
    QList<QAbstractButton*> buttons_;
    QWidget* body_ = nullptr;
};

// The header row each tab of the collections window starts with: the tab switch, then the
// window's position control and the tab's settings and close controls, on a drag plate. The
// tab watches the header for drags (its event filter), so it is handed back bare.
QWidget* makeCollectionTabHeader(int width, FloatingToolID settingsTool,
                                 const QString& settingsHelp, const QString& closeHelp,
                                 QWidget* parent);
