#pragma once

#include "KavoListKit/KavoListCategory.h"

#include <QObject>
#include <QString>

// A list panel's kind filter and search text, kept for the whole run and never stored, so the
// panel opens again on the filter the user left it with. The clipboard and Kavo List panels
// each hold one (`FloatingClipboardState`, `FloatingKavoListState`). Main thread only.
class ListFilterState : public QObject {
    Q_OBJECT
public:
    KavoListCategory category() const { return category_; }
    void setCategory(KavoListCategory category);
    const QString& search() const { return search_; }
    void setSearch(const QString& search);

signals:
    // Only a different value tells observers.
    void changed();

protected:
    ListFilterState() = default;

private:
    KavoListCategory category_ = KavoListCategory::all;
    QString search_;
};
