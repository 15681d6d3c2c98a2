#pragma once

#include "Floating/Pieces/ListCategoryCapsules.h"

#include <QString>

#include <functional>

class FloatingSearchField;
class ListFilterState;
class QLineEdit;
class QObject;
class QVBoxLayout;
class QWidget;

// The top of a list panel (the clipboard's cards, Kavo List's cards): the search field over
// the kind capsules, both writing to the panel's filter state. Up and Down in the field step
// through the cards, Return uses the selected one; the panel keeps the selection.
struct ListFilterBar {
    FloatingSearchField* search = nullptr;
    ListCategoryCapsules* capsules = nullptr;

    struct Setup {
        QString prompt;
        ListCategoryCapsules::Counts counts;
        // Names the capsules' test frames ("clipboard", "kavolist").
        QString testPrefix;
        std::function<void(int)> step;
        std::function<void()> use;
    };
    // Adds both to `column`; `receiver` is what the connections live with.
    static ListFilterBar add(QVBoxLayout& column, QWidget* parent, ListFilterState& state,
                             Setup setup, QObject* receiver);

    // Up and Down pressed in the field become steps of -1 and +1 and go no further.
    static void installArrowKeys(QLineEdit& field, std::function<void(int)> step);
};
