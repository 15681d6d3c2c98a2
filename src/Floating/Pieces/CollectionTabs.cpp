#include "Floating/Pieces/CollectionTabs.h"

#include "Floating/Look/DragPlate.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/UserDefaults.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace CollectionTabs {

const QList<CollectionTab>& allCases()
{
    static const QList<CollectionTab> cases{CollectionTab::clipboard, CollectionTab::kavoList};
    return cases;
}

QString rawValue(CollectionTab tab)
{
    return tab == CollectionTab::kavoList ? QStringLiteral("kavoList")
                                          : QStringLiteral("clipboard");
}

std::optional<CollectionTab> fromRawValue(const QString& raw)
{
    for (CollectionTab tab : allCases())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

QString title(CollectionTab tab)
{
    return tab == CollectionTab::kavoList ? QStringLiteral("Kavo List")
                                          : QStringLiteral("Clipboard");
}

QString symbol(CollectionTab tab)
{
    return tab == CollectionTab::kavoList ? QStringLiteral("character.cursor.ibeam")
                                          : QStringLiteral("doc.on.clipboard");
}

} // namespace CollectionTabs

FloatingCollectionsState& FloatingCollectionsState::shared()
{
    static FloatingCollectionsState* instance = new FloatingCollectionsState;
    return *instance;
}

FloatingCollectionsState::FloatingCollectionsState()
{
    load();
}

void FloatingCollectionsState::load()
{
    // Only the exact raw value picks Kavo List; anything else stored stays until the next
    // assignment replaces it.
    const auto stored = Platform::userDefaults().string(tabKey);
    tab_ = stored && *stored == QStringLiteral("kavoList") ? CollectionTab::kavoList
                                                           : CollectionTab::clipboard;
}

void FloatingCollectionsState::setTab(CollectionTab tab)
{
    const bool differs = tab != tab_;
    tab_ = tab;
    Platform::userDefaults().setString(tabKey, CollectionTabs::rawValue(tab));
    if (differs)
        emit changed();
}

bool FloatingCollectionsState::isEnabled(CollectionTab tab) const
{
    const auto& read = tab == CollectionTab::clipboard ? clipboardEnabled : kavoListEnabled;
    return !read || read();
}

CollectionTab FloatingCollectionsState::effectiveTab() const
{
    if (isEnabled(tab_))
        return tab_;
    if (isEnabled(CollectionTab::clipboard))
        return CollectionTab::clipboard;
    if (isEnabled(CollectionTab::kavoList))
        return CollectionTab::kavoList;
    return tab_;
}

void FloatingCollectionsState::switchesChanged()
{
    emit changed();
}

void FloatingCollectionsState::resetForTesting()
{
    clipboardEnabled = nullptr;
    kavoListEnabled = nullptr;
    load();
    emit changed();
}

void FloatingCollectionsState::toggleCollection(CollectionTab tab)
{
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::clipboard);
    FloatingCollectionsState& state = shared();
    host.adoptCurrentSpace();
    if (!host.isVisible()) {
        state.setTab(tab);
        host.show();
    } else if (host.hidesWhenAskedAgain() && tab == state.effectiveTab()) {
        host.close();
    } else {
        state.setTab(tab);
        host.bringForward();
    }
}

void FloatingCollectionsState::open(CollectionTab tab)
{
    shared().setTab(tab);
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::clipboard);
    if (host.isVisible())
        host.bringForward();
    else
        host.show();
}

namespace {

// One tab of the two-tab switch: the title, with a capsule behind it while selected.
class TabButton final : public QAbstractButton {
public:
    static constexpr int height = 26;
    static constexpr int padding = 9;

    TabButton(CollectionTab tab, bool selected, QWidget* parent)
        : QAbstractButton(parent), tab_(tab), selected_(selected)
    {
        setText(CollectionTabs::title(tab));
        setToolTip(QStringLiteral("Show ") + CollectionTabs::title(tab));
        setAccessibleName(CollectionTabs::title(tab));
        setCheckable(true);
        setChecked(selected);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        QFont font = this->font();
        font.setWeight(QFont::DemiBold);
        setFont(font);
        floatingTestFrame(this, QStringLiteral("collections.tab.") + CollectionTabs::rawValue(tab));
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + 2 * padding, height};
    }
    void nextCheckState() override {} // the state, not the click, decides the selection

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor text = palette().color(QPalette::WindowText);
        if (selected_) {
            QColor fill = text;
            fill.setAlphaF(0.14);
            QPainterPath capsule;
            capsule.addRoundedRect(rect(), height / 2.0, height / 2.0);
            painter.fillPath(capsule, fill);
        } else {
            // As faint as secondary text may be and still read over the capsule.
            text.setAlphaF(float(
                FloatingStyle::secondaryLabelAlpha(FloatingEnvironment::appearance(this).dark)));
        }
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter, this->text());
    }

private:
    CollectionTab tab_;
    bool selected_;
};

} // namespace

CollectionTabsTitle::CollectionTabsTitle(FloatingCollectionsState& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&state_, &FloatingCollectionsState::changed, this, &CollectionTabsTitle::rebuild);
    rebuild();
}

void CollectionTabsTitle::rebuild()
{
    delete body_;
    buttons_.clear();
    body_ = new QWidget(this);
    auto* row = new QHBoxLayout(body_);
    const bool both =
        state_.isEnabled(CollectionTab::clipboard) && state_.isEnabled(CollectionTab::kavoList);
    if (both) {
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
        const CollectionTab shown = state_.effectiveTab();
        for (CollectionTab tab : CollectionTabs::allCases()) {
            auto* button = new TabButton(tab, tab == shown, body_);
            connect(button, &QAbstractButton::clicked, this, [this, tab] { state_.setTab(tab); });
            row->addWidget(button);
            buttons_.append(button);
        }
    } else {
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(6);
        const CollectionTab shown = state_.effectiveTab();
        auto* icon = new QLabel(body_);
        icon->setPixmap(Platform::symbolPixmap(CollectionTabs::symbol(shown), QSize(14, 14),
                                               palette().color(QPalette::PlaceholderText),
                                               devicePixelRatioF()));
        auto* label = new QLabel(CollectionTabs::title(shown), body_);
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        label->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(icon);
        row->addWidget(label);
        body_->setFixedHeight(rowHeight);
        body_->setToolTip(QStringLiteral("Drag to move"));
        floatingTitleCapsuleDrag(body_);
    }
    floatingTitleCapsule(body_, FloatingShape::capsule());
    floatingHitRegion(body_, hitCornerRadius);
    applyFloatingShadow(body_, FloatingStyle::controlShadowBlur,
                        FloatingStyle::controlShadowOffsetY);
    layout()->addWidget(body_);
    body_->show();
    adjustSize();
}

QWidget* makeCollectionTabHeader(int width, FloatingToolID settingsTool,
                                 const QString& settingsHelp, const QString& closeHelp,
                                 QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setFixedWidth(width);
    auto* plate = new DragPlate(header);
    plate->lower();
    // The plate under the controls covers the whole header at every size, so any spot between
    // them drags the window.
    struct CoverHeader final : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                static_cast<QWidget*>(parent())->setGeometry(
                    static_cast<QWidget*>(watched)->rect());
            return false;
        }
    };
    header->installEventFilter(new CoverHeader(plate));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new CollectionTabsTitle(FloatingCollectionsState::shared(), header));
    row->addStretch(1);
    row->addWidget(new FloatingPositionControl(FloatingToolID::clipboard, header));
    row->addWidget(new FloatingControl(
        QStringLiteral("gearshape"), settingsHelp,
        [settingsTool] { FloatingTools::openSettings(settingsTool); }, header));
    row->addWidget(new FloatingControl(
        QStringLiteral("xmark"), closeHelp,
        [] { FloatingTools::host(FloatingToolID::clipboard).close(); }, header));
    floatingDragAreaHitRegion(header);
    return header;
}
