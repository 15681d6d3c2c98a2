#include "Floating/StatusItems/GridProbes.h"

#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

std::optional<bool>& cachedProbing()
{
    static std::optional<bool> value;
    return value;
}

std::optional<bool>& cachedOverlay()
{
    static std::optional<bool> value;
    return value;
}

// Ascending by Unicode scalar values, as the file's readers expect.
bool scalarLess(const QString& a, const QString& b)
{
    const auto left = a.toUcs4();
    const auto right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

namespace GridOverlay {
bool enabled()
{
    auto& cached = cachedOverlay();
    if (!cached)
        cached = Platform::process().rawEnvironmentValue(QStringLiteral("APP_GRID")) ==
                 QStringLiteral("1");
    return *cached;
}
} // namespace GridOverlay

QJsonObject GridProbes::Probe::toJson() const
{
    QJsonObject object{{QStringLiteral("area"), area},   {QStringLiteral("height"), height},
                       {QStringLiteral("inset"), inset}, {QStringLiteral("kind"), rawValue(kind)},
                       {QStringLiteral("name"), name},   {QStringLiteral("width"), width},
                       {QStringLiteral("x"), x},         {QStringLiteral("y"), y}};
    if (edge)
        object.insert(QStringLiteral("edge"), *edge);
    return object;
}

std::optional<GridProbes::Probe> GridProbes::Probe::fromJson(const QJsonObject& object)
{
    const auto text = [&](const char* key) { return object.value(QLatin1String(key)); };
    const auto kind =
        text("kind").isString() ? kindFromRawValue(text("kind").toString()) : std::nullopt;
    if (!kind || !text("name").isString() || !text("area").isString())
        return std::nullopt;
    for (const char* key : {"inset", "x", "y", "width", "height"}) {
        if (!text(key).isDouble())
            return std::nullopt;
    }
    Probe probe;
    probe.kind = *kind;
    probe.name = text("name").toString();
    probe.area = text("area").toString();
    if (object.contains(QStringLiteral("edge"))) {
        if (!text("edge").isString())
            return std::nullopt;
        probe.edge = text("edge").toString();
    }
    probe.inset = text("inset").toDouble();
    probe.x = text("x").toDouble();
    probe.y = text("y").toDouble();
    probe.width = text("width").toDouble();
    probe.height = text("height").toDouble();
    return probe;
}

GridProbes& GridProbes::shared()
{
    static auto* instance = new GridProbes;
    return *instance;
}

QString GridProbes::rawValue(Kind kind)
{
    return kind == Kind::area ? QStringLiteral("area") : QStringLiteral("probe");
}

std::optional<GridProbes::Kind> GridProbes::kindFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("area"))
        return Kind::area;
    if (raw == QLatin1String("probe"))
        return Kind::probe;
    return std::nullopt;
}

QString GridProbes::key(Kind kind, const QString& name)
{
    return rawValue(kind) + u':' + name;
}

bool GridProbes::enabled()
{
    auto& cached = cachedProbing();
    if (!cached) {
        cached =
            Platform::process().rawEnvironmentValue(QStringLiteral("APP_SNAPSHOT")).has_value() ||
            GridOverlay::enabled();
    }
    return *cached;
}

void GridProbes::resetEnabledForTesting()
{
    cachedProbing().reset();
    cachedOverlay().reset();
}

void GridProbes::update(const Probe& probe, const QUuid& owner)
{
    const QString k = key(probe.kind, probe.name);
    probes_.insert(k, probe);
    owners_.insert(k, owner);
    emit changed();
}

void GridProbes::remove(Kind kind, const QString& name, const QUuid& owner)
{
    const QString k = key(kind, name);
    const auto it = owners_.constFind(k);
    if (it == owners_.constEnd() || *it != owner)
        return;
    owners_.remove(k);
    probes_.remove(k);
    emit changed();
}

void GridProbes::clearForTesting()
{
    probes_.clear();
    owners_.clear();
}

QByteArray GridProbes::document(QSizeF window) const
{
    QList<Probe> sorted = probes_.values();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Probe& a, const Probe& b) {
        if (a.area != b.area)
            return scalarLess(a.area, b.area);
        if (a.y != b.y)
            return a.y < b.y;
        return a.x < b.x;
    });
    QJsonArray list;
    for (const auto& probe : sorted)
        list.append(probe.toJson());
    const QJsonObject top{
        {QStringLiteral("probes"), list},
        {QStringLiteral("window"), QJsonObject{{QStringLiteral("height"), window.height()},
                                               {QStringLiteral("width"), window.width()}}}};
    // Qt keeps the keys of a JSON object sorted, which is the order the file promises.
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

void GridProbes::write(const QString& path, QSizeF window) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(document(window));
}

QString GridProbes::layoutPath(const QString& screenshotPath)
{
    static const QString picture = QStringLiteral(".png");
    static const QString layout = QStringLiteral("-layout.json");
    if (screenshotPath.endsWith(picture))
        return screenshotPath.chopped(picture.size()) + layout;
    return screenshotPath + layout;
}

void GridProbes::writeBeside(const QString& screenshotPath, const QWidget* window) const
{
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF(0, 0);
    write(layoutPath(screenshotPath), size);
}

namespace {

// What `GridProbeModifier::apply` attaches to a probed widget, as its child.
class ProbeReporter final : public QObject {
public:
    ProbeReporter(QWidget* widget, GridProbes::Probe probe)
        : QObject(widget), widget_(widget), probe_(std::move(probe)), owner_(QUuid::createUuid())
    {
        watchAncestors();
        if (widget->isVisible())
            report();
    }
    ~ProbeReporter() override { GridProbes::shared().remove(probe_.kind, probe_.name, owner_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (widget_ && widget_->isVisible())
                report();
            break;
        case QEvent::Hide:
            if (watched == widget_)
                GridProbes::shared().remove(probe_.kind, probe_.name, owner_);
            break;
        case QEvent::ParentChange:
            if (watched == widget_)
                watchAncestors();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchAncestors()
    {
        for (const auto& w : watched_) {
            if (w)
                w->removeEventFilter(this);
        }
        watched_.clear();
        // The widget and every parent inside its window: a parent that moves moves the probe.
        for (QWidget* w = widget_; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            w->installEventFilter(this);
            watched_.append(w);
        }
    }

    void report()
    {
        const QWidget* window = widget_->window();
        const QPoint origin = widget_->mapTo(window, QPoint(0, 0));
        probe_.x = origin.x();
        probe_.y = origin.y();
        probe_.width = widget_->width();
        probe_.height = widget_->height();
        GridProbes::shared().update(probe_, owner_);
    }

    QWidget* widget_;
    GridProbes::Probe probe_;
    QUuid owner_;
    QList<QPointer<QWidget>> watched_;
};

} // namespace

namespace GridProbeModifier {
void apply(QWidget* widget, GridProbes::Kind kind, const QString& name, const QString& area,
           const std::optional<QString>& edge, double inset)
{
    if (!widget || !GridProbes::enabled())
        return;
    GridProbes::Probe probe;
    probe.kind = kind;
    probe.name = name;
    probe.area = area;
    probe.edge = edge;
    probe.inset = inset;
    new ProbeReporter(widget, probe);
}
} // namespace GridProbeModifier
