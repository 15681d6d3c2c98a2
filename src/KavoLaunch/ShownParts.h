#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The children a launcher bar or gallery shows for the launcher state, built again only when
// what they show changes. At every change of the state the view names what it should show by a
// signature; while the signature stays, its children stay too (a strip keeps its scroll, a
// capsule its hover) and are only handed back for an update in place.
class ShownParts final {
public:
    using Build = std::function<QList<QWidget*>()>;
    using Keep = std::function<void(const QList<QWidget*>&)>;

    // `owner` lays its children out in a box layout, where the parts go in the order built.
    explicit ShownParts(QWidget* owner);

    // While `signature` is what shows, hands the parts to `keep` (when given) and returns
    // false; otherwise replaces them by what `build` makes and returns true.
    bool show(const QString& signature, const Build& build, const Keep& keep = {});
    QList<QWidget*> parts() const;

private:
    QWidget* owner_;
    std::optional<QString> signature_;
    QList<QPointer<QWidget>> parts_;
};
