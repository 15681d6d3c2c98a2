// The keyboard inside the navigation panel: arrows move the focus along the capsules and into
// a tool list or a sound's menu, Return and Space choose what has the focus.
#include "Navigation/CapsuleNavigation.h"

#include "Navigation/NavigationState.h"

#include <QKeyEvent>

#include <algorithm>

enum class CapsuleNavigation::Key { activate, left, right, up, down, other };

namespace {

using Focus = NavigationState::Focus;
using Key = CapsuleNavigation::Key;

Key keyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Key::activate;
    case Qt::Key_Left:
        return Key::left;
    case Qt::Key_Right:
        return Key::right;
    case Qt::Key_Up:
        return Key::up;
    case Qt::Key_Down:
        return Key::down;
    default:
        return Key::other;
    }
}

// The main capsules in focus order: the categories, then the gear.
struct FocusRing {
    int size;

    explicit FocusRing(const QList<NavCategory>& categories) : size(int(categories.size()) + 1) {}

    int indexOf(const std::optional<Focus>& focus) const
    {
        if (focus && focus->kind == Focus::Kind::settings)
            return size - 1;
        if (focus && focus->kind == Focus::Kind::main && focus->index >= 0 &&
            focus->index < size - 1)
            return focus->index;
        return 0;
    }
    Focus at(int index) const
    {
        return index >= size - 1 ? Focus::settings() : Focus::mainAt(index);
    }
    // One step from `focus`, held at the ends; with no focus, the first or the last capsule.
    Focus stepped(const std::optional<Focus>& focus, int step) const
    {
        if (!focus)
            return at(step < 0 ? size - 1 : 0);
        return at(std::clamp(indexOf(focus) + step, 0, size - 1));
    }
};

bool isCategory(const std::optional<Focus>& focus, const QList<NavCategory>& categories)
{
    return focus && focus->kind == Focus::Kind::main && focus->index >= 0 &&
           focus->index < categories.size();
}

// The sound utility a row of the vertical tool list opens a menu for, if any.
std::optional<SoundUtility> soundOfRow(const QList<VerticalEntry>& rows, int i)
{
    if (i < 0 || i >= rows.size() || !rows[i].item)
        return std::nullopt;
    if (*rows[i].item == NavItem::keyboard)
        return SoundUtility::keyboard;
    if (*rows[i].item == NavItem::mouse)
        return SoundUtility::mouse;
    return std::nullopt;
}

} // namespace

bool CapsuleNavigation::handleKey(const QKeyEvent& event)
{
    const Key key = keyOf(event);
    if (key == Key::other)
        return false;
    if (state_.layout() == NavLayout::horizontal) {
        handleHorizontalKey(key);
        return true;
    }
    cancelHover();
    handleVerticalKey(key);
    return true;
}

std::optional<Focus> CapsuleNavigation::focusOnExpandedCategory() const
{
    const int i = int(state_.categories().indexOf(*state_.expanded()));
    return i >= 0 ? std::optional<Focus>(Focus::mainAt(i)) : std::nullopt;
}

// --- horizontal -----------------------------------------------------------------------------

void CapsuleNavigation::handleHorizontalKey(Key key)
{
    switch (key) {
    case Key::activate:
        activateHorizontal();
        return;
    case Key::left:
    case Key::right:
        stepHorizontal(key == Key::left ? -1 : 1);
        return;
    case Key::down:
        descendHorizontal();
        return;
    case Key::up:
        if (const auto focus = state_.focus();
            focus && focus->kind == Focus::Kind::sub && state_.expanded())
            state_.setFocus(focusOnExpandedCategory());
        return;
    case Key::other:
        return;
    }
}

void CapsuleNavigation::activateHorizontal()
{
    const auto focus = state_.focus();
    if (!focus)
        return;
    const auto categories = state_.categories();
    const auto expanded = state_.expanded();
    const auto subItems = expanded ? state_.items(*expanded) : QList<NavItem>();
    if (isCategory(focus, categories)) {
        choose(categories[focus->index]);
        if (state_.expanded())
            state_.setFocus(Focus::subAt(0));
    } else if (focus->kind == Focus::Kind::sub && focus->index >= 0 &&
               focus->index < subItems.size()) {
        open(NavItems::destination(subItems[focus->index]));
    } else if (focus->kind == Focus::Kind::settings) {
        open(NavDestination::settings());
    }
}

void CapsuleNavigation::stepHorizontal(int step)
{
    const auto focus = state_.focus();
    if (focus && focus->kind == Focus::Kind::sub) {
        const auto expanded = state_.expanded();
        const auto subItems = expanded ? state_.items(*expanded) : QList<NavItem>();
        const int last = std::max(0, int(subItems.size()) - 1);
        state_.setFocus(Focus::subAt(std::clamp(focus->index + step, 0, last)));
        return;
    }
    state_.setFocus(FocusRing(state_.categories()).stepped(focus, step));
}

void CapsuleNavigation::descendHorizontal()
{
    const auto focus = state_.focus();
    const auto categories = state_.categories();
    if (!focus) {
        state_.setFocus(categories.isEmpty() ? Focus::settings() : Focus::mainAt(0));
        return;
    }
    if (!isCategory(focus, categories))
        return;
    // Only the categories with a list open one downward.
    const auto c = categories[focus->index];
    if ((c == NavCategory::kavoLaunch || c == NavCategory::utilities) &&
        !state_.items(c).isEmpty()) {
        state_.setExpanded(c);
        state_.setFocus(Focus::subAt(0));
    }
}

// --- vertical -------------------------------------------------------------------------------

void CapsuleNavigation::handleVerticalKey(Key key)
{
    // The lists open to the side the panel has room on; the arrows follow them.
    const Key toward = state_.submenuOnLeft() ? Key::left : Key::right;
    const Key back = state_.submenuOnLeft() ? Key::right : Key::left;
    if (key == Key::activate)
        activateVertical();
    else if (key == Key::up || key == Key::down)
        stepVertical(key == Key::up ? -1 : 1);
    else if (key == back)
        stepBackVertical();
    else if (key == toward)
        stepTowardVertical();
}

void CapsuleNavigation::activateVertical()
{
    const auto focus = state_.focus();
    if (!focus)
        return;
    const auto categories = state_.categories();
    const auto expanded = state_.expanded();
    const auto rows = expanded ? state_.verticalEntries(*expanded) : QList<VerticalEntry>();
    if (isCategory(focus, categories)) {
        cancelHover();
        const auto c = categories[focus->index];
        if (const auto d = NavigationState::verticalDestination(c)) {
            open(*d);
        } else {
            state_.setExpanded(c);
            state_.setFocus(Focus::subAt(0));
        }
    } else if (focus->kind == Focus::Kind::sub && focus->index >= 0 && focus->index < rows.size()) {
        if (const auto sound = soundOfRow(rows, focus->index))
            chooseSound(*sound, true);
        else
            open(rows[focus->index].destination);
    } else if (focus->kind == Focus::Kind::sound && state_.expandedSound()) {
        if (focus->index == 0)
            toggleSound(*state_.expandedSound());
        else
            openSoundSettings(*state_.expandedSound());
    } else if (focus->kind == Focus::Kind::settings) {
        open(NavDestination::settings());
    }
}

void CapsuleNavigation::stepVertical(int step)
{
    const auto focus = state_.focus();
    if (focus && focus->kind == Focus::Kind::sound) {
        state_.setFocus(Focus::soundAt(step < 0 ? 0 : 1));
    } else if (focus && focus->kind == Focus::Kind::sub) {
        const auto expanded = state_.expanded();
        const auto rows = expanded ? state_.verticalEntries(*expanded) : QList<VerticalEntry>();
        const int last = std::max(0, int(rows.size()) - 1);
        state_.setExpandedSound(std::nullopt);
        state_.setFocus(Focus::subAt(std::clamp(focus->index + step, 0, last)));
    } else {
        state_.setFocus(FocusRing(state_.categories()).stepped(focus, step));
        state_.setExpanded(std::nullopt);
    }
}

void CapsuleNavigation::stepBackVertical()
{
    const auto focus = state_.focus();
    if (focus && focus->kind == Focus::Kind::sound && state_.expandedSound()) {
        // Out of a sound's menu, onto the row that opened it.
        const auto sound = *state_.expandedSound();
        const auto expanded = state_.expanded();
        const auto rows = expanded ? state_.verticalEntries(*expanded) : QList<VerticalEntry>();
        state_.setExpandedSound(std::nullopt);
        std::optional<Focus> next;
        for (int i = 0; i < rows.size(); ++i) {
            if (soundOfRow(rows, i) == sound) {
                next = Focus::subAt(i);
                break;
            }
        }
        state_.setFocus(next);
    } else if (focus && focus->kind == Focus::Kind::sub && state_.expanded()) {
        const auto onCategory = focusOnExpandedCategory();
        state_.setExpanded(std::nullopt);
        state_.setFocus(onCategory);
    }
}

void CapsuleNavigation::stepTowardVertical()
{
    const auto focus = state_.focus();
    const auto categories = state_.categories();
    if (isCategory(focus, categories) &&
        !NavigationState::verticalDestination(categories[focus->index])) {
        cancelHover();
        state_.setExpanded(categories[focus->index]);
        state_.setFocus(Focus::subAt(0));
    } else if (focus && focus->kind == Focus::Kind::sub) {
        const auto expanded = state_.expanded();
        const auto rows = expanded ? state_.verticalEntries(*expanded) : QList<VerticalEntry>();
        if (const auto sound = soundOfRow(rows, focus->index))
            chooseSound(*sound, true);
    }
}
