#pragma once

#include "KavoListKit/KavoListCategory.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class CollectionCapsule;

// `ListCategoryCapsules`: the filter row of the clipboard history and KavoList panels, one
// capsule per category with its item count. The panel owns the counts and the chosen
// category: it passes them in and hears every press through `categoryChosen`.
class ListCategoryCapsules final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr double capsuleScale = 0.9;

    using Counts = QHash<KavoListCategory, int>;

    struct Capsule {
        QString title;
        QString symbol;
        QString help;
        QString testSuffix;
    };
    static Capsule capsule(KavoListCategory category);
    // A category the panel gave no count for has none in it.
    static int count(const Counts& counts, KavoListCategory category)
    {
        return counts.value(category, 0);
    }
    static QString testFrameName(const QString& testPrefix, KavoListCategory category)
    {
        return testPrefix + QStringLiteral(".category.") + capsule(category).testSuffix;
    }

    ListCategoryCapsules(Counts counts, KavoListCategory selected, QString testPrefix,
                         QWidget* parent = nullptr);

    KavoListCategory selected() const { return selected_; }
    // From the panel; tells nobody.
    void setSelected(KavoListCategory category);
    const Counts& counts() const { return counts_; }
    void setCounts(const Counts& counts);

    // In category order.
    const QList<CollectionCapsule*>& capsules() const { return capsules_; }
    CollectionCapsule* capsuleFor(KavoListCategory category) const;

signals:
    // A press on a capsule, the selected one included; `selected()` is already that category.
    void categoryChosen(KavoListCategory category);

private:
    void choose(KavoListCategory category);

    Counts counts_;
    KavoListCategory selected_;
    QString testPrefix_;
    QList<CollectionCapsule*> capsules_;
};
