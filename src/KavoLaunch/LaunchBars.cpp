#include "KavoLaunch/LaunchBars.h"

#include "Floating/Pieces/CollectionCapsule.h"

#include <QBoxLayout>
#include <QWidget>

QBoxLayout* LaunchBars::makeLayout(QWidget* bar, bool horizontal)
{
    auto* box = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, bar);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    // In a column the capsules and the folder's title fill the column's width.
    if (horizontal)
        box->setAlignment(Qt::AlignVCenter);
    return box;
}

QString LaunchBars::kindSymbol(FileCategory kind)
{
    switch (kind) {
    case FileCategory::pdfs:
        return QStringLiteral("doc.richtext");
    case FileCategory::images:
        return QStringLiteral("photo");
    case FileCategory::movies:
        return QStringLiteral("film");
    case FileCategory::screenshots:
        return QStringLiteral("camera.viewfinder");
    case FileCategory::documents:
        return QStringLiteral("doc.text");
    case FileCategory::appsInstallers:
        return QStringLiteral("shippingbox");
    case FileCategory::archives:
        return QStringLiteral("archivebox");
    default:
        return QStringLiteral("folder");
    }
}

QString LaunchBars::signature(const Kinds& kinds)
{
    QString signature;
    for (FileCategory kind : kinds.kinds)
        signature += QLatin1Char('|') + FileCategories::rawValue(kind) + QLatin1Char('=') +
                     QString::number(kinds.count(kind));
    return signature;
}

QList<QWidget*> LaunchBars::capsules(const Kinds& kinds, bool horizontal, QWidget* bar)
{
    QList<QWidget*> made;
    for (FileCategory kind : kinds.kinds) {
        made << new CollectionCapsule(
            FileCategories::title(kind), kindSymbol(kind), kinds.count(kind), kinds.shown == kind,
            !horizontal, std::nullopt, [choose = kinds.choose, kind] { choose(kind); }, bar);
    }
    return made;
}

void LaunchBars::fit(QWidget* bar)
{
    bar->adjustSize();
    bar->updateGeometry();
    if (QWidget* top = bar->window(); top && top != bar)
        top->adjustSize();
}
