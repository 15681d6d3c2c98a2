#include "KavoLaunch/ShownParts.h"

#include <QLayout>

ShownParts::ShownParts(QWidget* owner) : owner_(owner) {}

bool ShownParts::show(const QString& signature, const Build& build, const Keep& keep)
{
    if (signature_ == signature) {
        if (keep)
            keep(parts());
        return false;
    }
    signature_ = signature;
    for (const QPointer<QWidget>& part : std::as_const(parts_)) {
        if (!part)
            continue;
        part->hide();
        owner_->layout()->removeWidget(part);
        part->deleteLater();
    }
    parts_.clear();
    for (QWidget* part : build()) {
        if (!part)
            continue;
        parts_.append(part);
        owner_->layout()->addWidget(part);
    }
    owner_->updateGeometry();
    return true;
}

QList<QWidget*> ShownParts::parts() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& part : parts_) {
        if (part)
            shown.append(part);
    }
    return shown;
}
