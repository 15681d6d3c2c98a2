#pragma once

class DockCard;

// What assistive technology reads of a dock or share card: its name and hint (the widget's
// accessible name and description), its value ("Ready", "Uploading") and whether it is
// selected. Qt's bridge to the desktop's accessibility bus carries no text value, so a card
// with a value also offers it as its read-only text, which screen readers read out.
class DockCardAccessibility {
public:
    // Lets every card answer with its own interface; once per run, before the first card.
    static void install();
    // Tells the accessibility clients that the card's value or selection changed.
    static void valueChanged(DockCard* card);
    static void selectionChanged(DockCard* card);
};
