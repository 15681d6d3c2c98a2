#pragma once

#include "KavoListKit/KavoListCategory.h"

#include <QObject>
#include <QString>

// `FloatingClipboardState`: the floating clipboard's kind filter and search text. Kept for the
// whole run, never stored, so the window opens again on the filter the user left it with, also
// after a visit to the Kavo List tab. Main thread only.
class FloatingClipboardState final : public QObject {
    Q_OBJECT
public:
    static FloatingClipboardState& shared();

    KavoListCategory category() const { return category_; }
    void setCategory(KavoListCategory category);
    const QString& search() const { return search_; }
    void setSearch(const QString& search);

signals:
    // Only a different value tells observers.
    void changed();

private:
    KavoListCategory category_ = KavoListCategory::all;
    QString search_;
};
