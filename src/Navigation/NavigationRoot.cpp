#include "Navigation/NavigationRoot.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/CapsuleNavigationHost.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavCapsule.h"
#include "Navigation/NavGearFace.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

using Focus = NavigationState::Focus;

NavCapsuleSize capsuleSize()
{
    return FloatingToolSettings::shared().navigationCapsuleSize();
}

// The shortcut that opens what a capsule opens; the launcher's sections have none of their own.
std::optional<ShortcutAction> categoryAction(NavCategory c)
{
    if (c == NavCategory::kavoLaunch)
        return ShortcutAction::kavoLaunch;
    const auto destination = NavCategories::destination(c);
    return destination ? ShortcutActions::forTool(destination->tool) : std::nullopt;
}

std::optional<ShortcutAction> itemAction(std::optional<NavItem> item)
{
    if (!item)
        return std::nullopt;
    const NavDestination destination = NavItems::destination(*item);
    if (destination.kind != NavDestination::Kind::tool)
        return std::nullopt;
    return ShortcutActions::forTool(destination.tool);
}

std::optional<KeyCombo> activeCombo(std::optional<ShortcutAction> action)
{
    if (!action)
        return std::nullopt;
    return GlobalShortcuts::shared().activeCombo(*action);
}

bool soundIsOn(SoundUtility sound)
{
    const auto& isOn = NavigationLinks::shared().soundIsOn;
    return isOn && isOn(sound);
}

QWidget* column(QWidget* parent, int spacing,
                QBoxLayout::Direction direction = QBoxLayout::TopToBottom)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QBoxLayout(direction, widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return widget;
}

} // namespace

int NavigationRoot::rowSpacing(NavCapsuleSize size)
{
    return size == NavCapsuleSize::small ? 5 : size == NavCapsuleSize::medium ? 7 : 9;
}

int NavigationRoot::columnSpacing(NavCapsuleSize size)
{
    return size == NavCapsuleSize::small ? 7 : size == NavCapsuleSize::medium ? 9 : 11;
}

int NavigationRoot::lineSpacing(NavCapsuleSize size)
{
    return size == NavCapsuleSize::small ? 10 : size == NavCapsuleSize::medium ? 12 : 14;
}

NavigationRoot::NavigationRoot(NavigationState& state, CapsuleNavigation& navigation,
                               QWidget* parent)
    : QWidget(parent), state_(state), navigation_(navigation)
{
    setObjectName(QStringLiteral("nav.root"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Changes come in bursts (expand, then focus): one pass after them.
    const auto later = [this] { QTimer::singleShot(0, this, [this] { update(); }); };
    connect(&state_, &NavigationState::changed, this, later);
    connect(&GlobalShortcuts::shared(), &GlobalShortcuts::changed, this, later);
    connect(&FloatingToolSettings::shared(), &FloatingToolSettings::changed, this, later);
    connect(&NavigationLinks::shared(), &NavigationLinks::toolSwitchesChanged, this, later);
    rebuild();
}

NavCapsule* NavigationRoot::capsule(const QString& name) const
{
    for (const auto& e : capsules_) {
        if (e.name == name)
            return e.capsule;
    }
    return nullptr;
}

QWidget* NavigationRoot::column(const QString& name) const
{
    return columns_.value(name);
}

QString NavigationRoot::structure() const
{
    QStringList parts;
    parts << QString::number(int(state_.layout())) << QString::number(int(capsuleSize()))
          << QString::number(state_.submenuOnLeft());
    for (const auto c : state_.categories())
        parts << NavCategories::rawValue(c);
    parts << (state_.expanded() ? NavCategories::rawValue(*state_.expanded())
                                : QStringLiteral("-"));
    if (state_.expanded()) {
        if (state_.layout() == NavLayout::vertical) {
            for (const auto& e : state_.verticalEntries(*state_.expanded()))
                parts << e.id;
        } else {
            for (const auto i : state_.items(*state_.expanded()))
                parts << NavItems::rawValue(i);
        }
    }
    if (const auto sound = state_.expandedSound())
        parts << QString::number(int(*sound)) << QString::number(soundIsOn(*sound));
    if (state_.layout() == NavLayout::horizontal)
        parts << QString::number(state_.availableWidth());
    return parts.join(u'|');
}

void NavigationRoot::update()
{
    if (structure() != built_)
        rebuild();
    else
        refresh();
}

void NavigationRoot::refresh()
{
    for (auto& e : capsules_) {
        if (e.capsule && e.refresh)
            e.refresh(*e.capsule);
    }
    if (gear_)
        gear_->setFocused(state_.focus() == Focus::settings());
}

NavCapsule* NavigationRoot::addCapsule(QLayout* layout, QWidget* parent, const QString& name,
                                       NavCapsule::Config config,
                                       std::function<void(NavCapsule&)> refresh)
{
    auto* capsule = new NavCapsule(std::move(config), parent);
    floatingTestFrame(capsule, name);
    layout->addWidget(capsule);
    capsules_.push_back({name, capsule, std::move(refresh)});
    return capsule;
}

NavCapsule::Config NavigationRoot::face(const QString& title, const QString& symbol,
                                        const QString& hint, NavCategory tintOf,
                                        NavCapsuleSize size)
{
    NavCapsule::Config config;
    config.title = title;
    config.symbol = symbol;
    config.hint = hint;
    config.tint = NavCategories::tint(tintOf);
    config.size = size;
    return config;
}

NavCapsule* NavigationRoot::addCategoryCapsule(QLayout* layout, QWidget* parent, NavCategory c,
                                               int index, const CapsuleBehaviour& behaviour)
{
    NavCapsule::Config config = face(NavCategories::title(c), NavCategories::symbol(c),
                                     NavCategories::hint(c), c, capsuleSize());
    config.opens = behaviour.opens;
    config.fillsWidth = behaviour.fillsWidth;
    config.onHoverChange = behaviour.onHoverChange;
    config.action = behaviour.action;
    return addCapsule(layout, parent, QStringLiteral("nav.") + NavCategories::rawValue(c), config,
                      [this, c, index](NavCapsule& cap) {
                          cap.setSelected(state_.expanded() == c);
                          cap.setFocused(state_.focus() == Focus::mainAt(index));
                          cap.setShortcut(activeCombo(categoryAction(c)));
                      });
}

void NavigationRoot::rebuild()
{
    built_ = structure();
    capsules_.clear();
    columns_.clear();
    delete content_;
    auto* content = new QWidget(this);
    content_ = content;
    layout()->addWidget(content);
    if (state_.layout() == NavLayout::vertical)
        buildVertical(content);
    else
        buildHorizontal(content);
    refresh();
    content->show();
    layout()->activate();
    adjustSize();
    emit sizeWanted(sizeHint());
}

void NavigationRoot::buildVertical(QWidget* content)
{
    const auto size = capsuleSize();
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(columnSpacing(size));
    outer->setAlignment(Qt::AlignTop);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* main = buildMainColumn(content);
    QWidget* sub = nullptr;
    int subTop = 0;
    if (const auto e = state_.expanded()) {
        subTop = int(state_.capsuleMinY.value(*e, 0));
        sub = buildSubColumn(content, *e, subTop);
    }
    QWidget* sound = nullptr;
    int soundTop = 0;
    if (const auto u = state_.expandedSound(); u && state_.expanded() == NavCategory::utilities) {
        const NavItem item = *u == SoundUtility::keyboard ? NavItem::keyboard : NavItem::mouse;
        soundTop = int(state_.itemMinY.value(item, 0));
        sound = buildSoundColumn(content, *u);
    }

    QWidget* subBox = hangBelow(content, sub, subTop);
    QWidget* soundBox = hangBelow(content, sound, soundTop);
    QList<QWidget*> order;
    if (state_.submenuOnLeft())
        order << soundBox << subBox << main;
    else
        order << main << subBox << soundBox;
    for (QWidget* w : order) {
        if (w)
            outer->addWidget(w, 0, Qt::AlignTop);
    }
}

QBoxLayout* NavigationRoot::addVerticalColumn(QWidget* content, const QString& name)
{
    QWidget* column = ::column(content, rowSpacing(capsuleSize()));
    column->setObjectName(name);
    floatingTestFrame(column, name);
    columns_.insert(name, column);
    auto* layout = static_cast<QBoxLayout*>(column->layout());
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    return layout;
}

QWidget* NavigationRoot::hangBelow(QWidget* content, QWidget* column, int top)
{
    // Deeper menus open away from the main column, each level with the row that opened it; the
    // room above a menu lies outside it, so its frame starts at its first row.
    if (!column)
        return nullptr;
    auto* holder = new QWidget(content);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(column, 0, Qt::AlignTop);
    return holder;
}

QWidget* NavigationRoot::buildMainColumn(QWidget* content)
{
    const auto size = capsuleSize();
    QBoxLayout* mainLayout = addVerticalColumn(content, QStringLiteral("nav.main"));
    QWidget* main = mainLayout->parentWidget();
    floatingTestFrame(main, QStringLiteral("nav.vertical"));
    const auto categories = state_.categories();
    QList<QWidget*> rows;
    for (int offset = 0; offset < categories.size(); ++offset) {
        const auto c = categories[offset];
        rows << addCategoryCapsule(
            mainLayout, main, c, offset,
            {!NavigationState::verticalDestination(c), true,
             [this, c](bool inside) { navigation_.verticalHover(c, inside); },
             [this, c] { navigation_.chooseVertical(c, false); }});
    }
    auto* gearRow = new QWidget(main);
    auto* gearLayout = new QHBoxLayout(gearRow);
    gearLayout->setContentsMargins(0, 0, 0, 0);
    gearLayout->setSpacing(columnSpacing(size));
    gearLayout->addStretch(1);
    gear_ = new NavGearFace(
        size, state_.focus() == Focus::settings(),
        [this] { navigation_.open(NavDestination::settings()); },
        [this](bool inside) { navigation_.verticalHover(std::nullopt, inside); }, gearRow);
    gearLayout->addWidget(gear_);
    mainLayout->addWidget(gearRow);
    main->adjustSize();
    state_.mainWidth = main->sizeHint().width();
    for (int i = 0; i < categories.size(); ++i)
        state_.capsuleMinY.insert(categories[i], rows[i]->geometry().y());
    return main;
}

QWidget* NavigationRoot::buildSubColumn(QWidget* content, NavCategory expanded, int top)
{
    const auto size = capsuleSize();
    QBoxLayout* subLayout = addVerticalColumn(content, QStringLiteral("nav.sub"));
    QWidget* sub = subLayout->parentWidget();
    const auto entries = state_.verticalEntries(expanded);
    QList<std::pair<NavItem, QWidget*>> itemRows;
    for (int offset = 0; offset < entries.size(); ++offset) {
        const auto entry = entries[offset];
        NavCapsule::Config config = face(entry.title, entry.symbol, entry.hint, expanded, size);
        config.opens = entry.item == NavItem::keyboard || entry.item == NavItem::mouse;
        config.fillsWidth = true;
        config.onHoverChange = [this, entry](bool inside) {
            if (inside)
                navigation_.verticalSubmenuHovered();
            navigation_.verticalItemHover(entry, inside);
        };
        config.action = [this, entry] {
            if (entry.item == NavItem::keyboard)
                navigation_.chooseSound(SoundUtility::keyboard, false);
            else if (entry.item == NavItem::mouse)
                navigation_.chooseSound(SoundUtility::mouse, false);
            else
                navigation_.open(entry.destination);
        };
        auto* capsule = addCapsule(
            subLayout, sub, QStringLiteral("nav.item.") + entry.id, config,
            [this, entry, offset](NavCapsule& cap) {
                const auto sound = state_.expandedSound();
                cap.setSelected(
                    (entry.item == NavItem::keyboard && sound == SoundUtility::keyboard) ||
                    (entry.item == NavItem::mouse && sound == SoundUtility::mouse));
                cap.setFocused(state_.focus() == Focus::subAt(offset));
                cap.setShortcut(activeCombo(itemAction(entry.item)));
            });
        if (entry.item)
            itemRows.append({*entry.item, capsule});
    }
    sub->adjustSize();
    state_.subWidth = sub->sizeHint().width();
    for (const auto& [item, row] : itemRows)
        state_.itemMinY.insert(item, top + row->geometry().y());
    return sub;
}

QWidget* NavigationRoot::buildSoundColumn(QWidget* content, SoundUtility utility)
{
    QBoxLayout* soundLayout = addVerticalColumn(content, QStringLiteral("nav.sound"));
    QWidget* sound = soundLayout->parentWidget();
    const bool on = soundIsOn(utility);
    addSoundToggle(soundLayout, utility, on);
    addSoundSettings(soundLayout, utility);
    const QString Name =
        utility == SoundUtility::keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse");
    sound->setAccessibleName(Name + QStringLiteral(" sounds ") +
                             (on ? QStringLiteral("on") : QStringLiteral("off")));
    return sound;
}

NavCapsule::Config NavigationRoot::soundCapsuleConfig()
{
    NavCapsule::Config config = face({}, {}, {}, NavCategory::utilities, capsuleSize());
    config.fillsWidth = true;
    // Over the sound menu nothing else opens or closes.
    config.onHoverChange = [this](bool inside) {
        if (inside) {
            navigation_.cancelHover();
            navigation_.cancelSoundHover();
        }
    };
    return config;
}

void NavigationRoot::addSoundToggle(QBoxLayout* layout, SoundUtility utility, bool on)
{
    const QString name =
        utility == SoundUtility::keyboard ? QStringLiteral("keyboard") : QStringLiteral("mouse");
    NavCapsule::Config toggle = soundCapsuleConfig();
    toggle.title = on ? QStringLiteral("Sounds On") : QStringLiteral("Sounds Off");
    toggle.symbol = on ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash");
    toggle.hint = QStringLiteral("Turn ") + name + QStringLiteral(" sounds ") +
                  (on ? QStringLiteral("off") : QStringLiteral("on"));
    toggle.selected = on;
    toggle.action = [utility] {
        if (const auto& set = NavigationLinks::shared().setSoundOn)
            set(utility, !soundIsOn(utility));
    };
    addCapsule(layout, layout->parentWidget(), QStringLiteral("nav.sound.toggle"), toggle,
               [this](NavCapsule& cap) { cap.setFocused(state_.focus() == Focus::soundAt(0)); });
}

void NavigationRoot::addSoundSettings(QBoxLayout* layout, SoundUtility utility)
{
    const QString Name =
        utility == SoundUtility::keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse");
    NavCapsule::Config settings = soundCapsuleConfig();
    settings.title = QStringLiteral("Settings…");
    settings.symbol = QStringLiteral("gearshape");
    settings.hint = Name + QStringLiteral(" sound settings");
    settings.action = [this, utility] {
        navigation_.dismiss();
        const auto tool =
            utility == SoundUtility::keyboard ? FloatingToolID::keyboard : FloatingToolID::mouse;
        CapsuleNavigationHost::current().openSoundSettings(tool);
    };
    addCapsule(layout, layout->parentWidget(), QStringLiteral("nav.sound.settings"), settings,
               [this](NavCapsule& cap) { cap.setFocused(state_.focus() == Focus::soundAt(1)); });
}

void NavigationRoot::buildHorizontal(QWidget* content)
{
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(lineSpacing(capsuleSize()));
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* main = buildHorizontalRow(content);
    if (main->sizeHint().width() > state_.availableWidth())
        main = wrapHorizontalRow(content, main);
    main->setObjectName(QStringLiteral("nav.main"));
    floatingTestFrame(main, QStringLiteral("nav.main"));
    columns_.insert(QStringLiteral("nav.main"), main);
    outer->addWidget(main, 0, Qt::AlignLeft);
    state_.mainWidth = main->sizeHint().width();
    const auto categories = state_.categories();
    for (int i = 0; i < categories.size(); ++i) {
        if (auto* cap = capsules_[size_t(i)].capsule.data())
            state_.capsuleMinX.insert(categories[i], cap->mapTo(main, QPoint(0, 0)).x());
    }
    if (const auto e = state_.expanded())
        outer->addWidget(buildHorizontalItems(content, *e), 0, Qt::AlignLeft);
}

void NavigationRoot::addHorizontalCategory(QLayout* layout, QWidget* parent, int index)
{
    const auto c = state_.categories()[index];
    addCategoryCapsule(
        layout, parent, c, index,
        {c == NavCategory::kavoLaunch || c == NavCategory::utilities, false, {}, [this, c] {
             navigation_.choose(c);
         }});
}

void NavigationRoot::addHorizontalGear(QLayout* layout, QWidget* parent)
{
    gear_ = new NavGearFace(
        capsuleSize(), false, [this] { navigation_.open(NavDestination::settings()); }, {}, parent);
    layout->addWidget(gear_);
}

QWidget* NavigationRoot::buildHorizontalRow(QWidget* content)
{
    QWidget* main = ::column(content, columnSpacing(capsuleSize()), QBoxLayout::LeftToRight);
    for (int i = 0; i < state_.categories().size(); ++i)
        addHorizontalCategory(main->layout(), main, i);
    addHorizontalGear(main->layout(), main);
    main->adjustSize();
    return main;
}

QWidget* NavigationRoot::wrapHorizontalRow(QWidget* content, QWidget* row)
{
    // As many capsules to a line as fit the available width, the gear after the last.
    QList<int> widths;
    for (const auto& e : capsules_)
        widths << (e.capsule ? e.capsule->sizeHint().width() : 0);
    widths << gear_->sizeHint().width();
    delete row;
    capsules_.clear();
    const int spacing = columnSpacing(capsuleSize());
    QWidget* main = ::column(content, spacing);
    QWidget* line = nullptr;
    int used = 0;
    const auto lineFor = [&](int width) {
        if (line && used + spacing + width <= state_.availableWidth()) {
            used += spacing + width;
            return line;
        }
        line = ::column(main, spacing, QBoxLayout::LeftToRight);
        static_cast<QBoxLayout*>(main->layout())->addWidget(line, 0, Qt::AlignHCenter);
        used = width;
        return line;
    };
    for (int i = 0; i < state_.categories().size(); ++i) {
        QWidget* at = lineFor(widths[i]);
        addHorizontalCategory(at->layout(), at, i);
    }
    QWidget* at = lineFor(widths.last());
    addHorizontalGear(at->layout(), at);
    main->adjustSize();
    return main;
}

QWidget* NavigationRoot::buildHorizontalItems(QWidget* content, NavCategory expanded)
{
    const auto itemSize =
        capsuleSize() == NavCapsuleSize::large ? NavCapsuleSize::medium : NavCapsuleSize::small;
    QWidget* sub = ::column(content, columnSpacing(itemSize), QBoxLayout::LeftToRight);
    sub->setObjectName(QStringLiteral("nav.sub"));
    floatingTestFrame(sub, QStringLiteral("nav.sub"));
    columns_.insert(QStringLiteral("nav.sub"), sub);
    const auto items = state_.items(expanded);
    for (int offset = 0; offset < items.size(); ++offset) {
        const auto item = items[offset];
        NavCapsule::Config config = face(NavItems::title(item), NavItems::symbol(item),
                                         NavItems::hint(item), expanded, itemSize);
        config.action = [this, item] { navigation_.open(NavItems::destination(item)); };
        addCapsule(sub->layout(), sub, QStringLiteral("nav.item.") + NavItems::rawValue(item),
                   config, [this, item, offset](NavCapsule& cap) {
                       cap.setFocused(state_.focus() == Focus::subAt(offset));
                       cap.setShortcut(activeCombo(itemAction(item)));
                   });
    }
    sub->adjustSize();
    state_.subWidth = sub->sizeHint().width();
    // Under its category, as far as the main row reaches.
    const double x = state_.capsuleMinX.value(expanded, 0);
    const int padding = int(std::max(0.0, std::min(x, state_.mainWidth - state_.subWidth)));
    auto* row = new QWidget(content);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(padding, 0, 0, 0);
    rowLayout->addWidget(sub);
    rowLayout->addStretch(1);
    return row;
}
