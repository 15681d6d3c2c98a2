#pragma once

#include "Navigation/NavCapsule.h"
#include "Navigation/NavGearFace.h"
#include "Navigation/NavigationState.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CapsuleNavigation;
class QBoxLayout;
class NavCapsule;
class NavGearFace;

// The whole content of the navigation panel: the vertical list of capsules (every normal
// run) or the horizontal row (prototype launches that ask for it), drawn from the observed
// `NavigationState`, handing every click and hover to the controller, writing back the
// geometry it measures. The columns are rebuilt when what they hold changes; focus, selection
// and shortcuts are refreshed in place, so a capsule under the pointer keeps its hover.
class NavigationRoot final : public QWidget {
    Q_OBJECT
public:
    NavigationRoot(NavigationState& state, CapsuleNavigation& navigation,
                   QWidget* parent = nullptr);

    // Row spacing, column spacing (also the gap between capsules) and the horizontal row's
    // line spacing for a capsule size.
    static int rowSpacing(NavCapsuleSize size);
    static int columnSpacing(NavCapsuleSize size);
    static int lineSpacing(NavCapsuleSize size);

    // The capsules on screen now, by their test names ("nav.utilities", "nav.item.timer",
    // "nav.sound.toggle").
    NavCapsule* capsule(const QString& name) const;
    NavGearFace* gear() const { return gear_; }
    QWidget* column(const QString& name) const; // "nav.main", "nav.sub", "nav.sound"
    // Rebuilds or refreshes now (the state's signals do it on their own).
    void update();

signals:
    void sizeWanted(QSize size);

private:
    QString structure() const;
    void rebuild();
    void refresh();
    void buildVertical(QWidget* content);
    // The steps of `buildVertical`: the main column, the open category's list and the open
    // sound's menu, each a column of its own.
    QWidget* buildMainColumn(QWidget* content);
    QWidget* buildSubColumn(QWidget* content, NavCategory expanded, int top);
    QWidget* buildSoundColumn(QWidget* content, SoundUtility utility);
    QBoxLayout* addVerticalColumn(QWidget* content, const QString& name);
    static QWidget* hangBelow(QWidget* content, QWidget* column, int top);
    NavCapsule::Config soundCapsuleConfig();
    void addSoundToggle(QBoxLayout* layout, SoundUtility utility, bool on);
    void addSoundSettings(QBoxLayout* layout, SoundUtility utility);
    void buildHorizontal(QWidget* content);
    // The steps of `buildHorizontal`: the row of categories and the gear, the same on several
    // lines when it is wider than the room, and the open category's items below.
    QWidget* buildHorizontalRow(QWidget* content);
    QWidget* wrapHorizontalRow(QWidget* content, QWidget* row);
    QWidget* buildHorizontalItems(QWidget* content, NavCategory expanded);
    void addHorizontalCategory(QLayout* layout, QWidget* parent, int index);
    void addHorizontalGear(QLayout* layout, QWidget* parent);

    // The one capsule factory of both layouts: what a capsule shows, a category's capsule with
    // its selection, focus and shortcut, and any capsule with what refreshes it in place.
    struct CapsuleBehaviour {
        bool opens = false;
        bool fillsWidth = false;
        std::function<void(bool)> onHoverChange;
        std::function<void()> action;
    };
    static NavCapsule::Config face(const QString& title, const QString& symbol, const QString& hint,
                                   NavCategory tintOf, NavCapsuleSize size);
    NavCapsule* addCategoryCapsule(QLayout* layout, QWidget* parent, NavCategory c, int index,
                                   const CapsuleBehaviour& behaviour);
    NavCapsule* addCapsule(QLayout* layout, QWidget* parent, const QString& name,
                           NavCapsule::Config config, std::function<void(NavCapsule&)> refresh);

    NavigationState& state_;
    CapsuleNavigation& navigation_;
    QPointer<QWidget> content_;
    QString built_;
    struct Entry {
        QString name;
        QPointer<NavCapsule> capsule;
        std::function<void(NavCapsule&)> refresh;
    };
    std::vector<Entry> capsules_;
    QPointer<NavGearFace> gear_;
    QHash<QString, QPointer<QWidget>> columns_;
};
