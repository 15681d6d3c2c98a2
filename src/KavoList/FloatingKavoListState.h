#pragma once

#include "KavoListKit/KavoListCategory.h"

#include <QObject>
#include <QString>

// The Kavo List tab's filter and search text, kept for the whole run (never stored), so the tab
// opens again as the user left it. Main thread only.
class FloatingKavoListState final : public QObject {
    Q_OBJECT
public:
    static FloatingKavoListState& shared();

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
