#include "Floating/Panels/FloatingPositionControl.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/Symbols.h"

#include <QMenu>

namespace {
QString defaultTitle(const QString& what)
{
    return QStringLiteral("Tolvane Default (") + what + u')';
}
} // namespace

QList<FloatingOpeningPosition> FloatingPositionControl::positionOptions(FloatingToolID tool)
{
    if (!FloatingOpeningPositions::belowMenuBarTools().contains(tool))
        return FloatingOpeningPositions::standard();
    QList<FloatingOpeningPosition> options = FloatingOpeningPositions::standard();
    options.insert(1, FloatingOpeningPosition::belowMenuBar);
    return options;
}

QList<FloatingPositionControl::Item>
FloatingPositionControl::menuItems(FloatingToolID tool, const FloatingToolSettings& settings)
{
    QList<Item> items;
    if (FloatingToolIDs::isUtility(tool)) {
        using Choice = FloatingToolSettings::PositionChoice;
        const Choice current = settings.positionChoice(tool);
        items.append({defaultTitle(FloatingOpeningPositions::title(settings.globalPosition())),
                      current.isTolvaneDefault(), false, [tool](FloatingToolSettings& s) {
                          s.setPositionChoice(Choice::tolvaneDefault(), tool);
                      }});
        items.append({{}, false, true, {}});
        for (FloatingOpeningPosition position : positionOptions(tool)) {
            items.append({FloatingOpeningPositions::title(position),
                          current.customValue == position, false,
                          [tool, position](FloatingToolSettings& s) {
                              s.setPositionChoice(Choice::custom(position), tool);
                          }});
        }
        return items;
    }
    using Choice = FloatingToolSettings::EdgeChoice;
    const auto& edges = settings.edgeChoices();
    const auto entry = edges.find(tool);
    const Choice current = entry == edges.end() ? Choice::tolvaneDefault() : entry->second;
    items.append({defaultTitle(FloatingCollectionEdges::title(settings.defaultEdge(tool))),
                  current.isTolvaneDefault(), false, [tool](FloatingToolSettings& s) {
                      s.setEdgeChoice(Choice::tolvaneDefault(), tool);
                  }});
    items.append({{}, false, true, {}});
    for (FloatingCollectionEdge edge : FloatingToolIDs::allowedEdges(tool)) {
        items.append({FloatingCollectionEdges::title(edge), current.customValue == edge, false,
                      [tool, edge](FloatingToolSettings& s) {
                          s.setEdgeChoice(Choice::custom(edge), tool);
                      }});
    }
    return items;
}

FloatingPositionControl::FloatingPositionControl(FloatingToolID tool, QWidget* parent)
    : FloatingRoundControl(glyph, help, parent), tool_(tool)
{
    menu_ = new QMenu(this);
    connect(menu_, &QMenu::aboutToShow, this, &FloatingPositionControl::rebuild);
    connect(menu_, &QMenu::aboutToHide, this, [this] { setDown(false); });
    connect(this, &QAbstractButton::pressed, this,
            [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
}

QMenu* FloatingPositionControl::menu()
{
    rebuild();
    return menu_;
}

void FloatingPositionControl::rebuild()
{
    menu_->clear();
    const QPixmap check = Platform::symbolPixmap(
        checkmark, QSize(14, 14), palette().color(QPalette::WindowText), devicePixelRatioF());
    for (const Item& item : menuItems(tool_, FloatingToolSettings::shared())) {
        if (item.divider) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.title);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setIcon(QIcon(check));
        }
        connect(action, &QAction::triggered, this, [this, choose = item.choose] {
            choose(FloatingToolSettings::shared());
            // A changed preference takes effect on the open panel.
            if (const auto host = FloatingEnvironment::toolHost(this);
                host && host->applyPositionPreference)
                host->applyPositionPreference();
        });
    }
}
