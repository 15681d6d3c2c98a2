#include "SelfCheck/Suites/SuiteProbes.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "KavoListKit/TextReplacement.h"

#include <QPaintEngine>
#include <QPainter>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace SuiteProbes {

bool isRed(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return rgb.redF() > 0.8 && rgb.greenF() < 0.4;
}

void scanStyle(const Platform::TextAttributes& attributes, StyleSeen& seen)
{
    seen.bold = seen.bold || attributes.bold;
    seen.italic = seen.italic || attributes.italic;
    if (attributes.foreground && attributes.foreground->isValid())
        seen.red = seen.red || isRed(*attributes.foreground);
}

StyleSeen scanStyles(const Platform::AttributedText& text)
{
    StyleSeen seen;
    for (const auto& run : text.runs())
        scanStyle(run.attributes, seen);
    return seen;
}

void scanForeground(const std::optional<QColor>& colour, const QColor& labelColour,
                    ColourSeen& seen)
{
    if (!colour || !colour->isValid() || colour->toRgb() == labelColour.toRgb())
        return;
    const QColor rgb = colour->toRgb();
    if (rgb.redF() < 0.15 && rgb.greenF() < 0.15 && rgb.blueF() < 0.15)
        seen.black = true;
    if (isRed(rgb))
        seen.red = true;
}

ColourSeen scanForegrounds(const Platform::AttributedText& text, const QColor& labelColour)
{
    ColourSeen seen;
    for (const auto& run : text.runs())
        scanForeground(run.attributes.foreground, labelColour, seen);
    return seen;
}

bool newestFirst(const QDateTime& first, const QDateTime& second)
{
    return first > second;
}

bool isRich(const TextReplacement& item)
{
    return item.richTextData.has_value();
}

bool samePlace(const Platform::ScreenRect& frame,
               const std::optional<Platform::ScreenRect>& reference)
{
    const double top = reference ? reference->maxY() : 0;
    const double centre = reference ? reference->midX() : 0;
    return std::abs(frame.maxY() - top) < 2 && std::abs(frame.midX() - centre) < 2;
}

namespace {

std::optional<ClipboardHistoryLimit> extreme(const QList<ClipboardHistoryLimit>& limits,
                                             bool largest)
{
    std::optional<ClipboardHistoryLimit> found;
    for (const auto limit : limits) {
        if (!found || (largest ? int(limit) > int(*found) : int(limit) < int(*found)))
            found = limit;
    }
    return found;
}

} // namespace

std::optional<ClipboardHistoryLimit> largestLimit(const QList<ClipboardHistoryLimit>& limits)
{
    return extreme(limits, true);
}

std::optional<ClipboardHistoryLimit> smallestLimit(const QList<ClipboardHistoryLimit>& limits)
{
    return extreme(limits, false);
}

QString hex(const QByteArray& digest)
{
    QString text;
    for (const char byte : digest)
        text += QStringLiteral("%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0'));
    return text;
}

QList<QRectF> allFrames(const std::map<QString, std::map<QString, QRectF>>& frames)
{
    QList<QRectF> all;
    for (const auto& [name, byView] : frames)
        for (const auto& [view, frame] : byView)
            all.append(frame);
    return all;
}

void drawFixtureMenuBarIcon(QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1.0f));
    const double height = image.height() / image.devicePixelRatio();
    // The shapes are given from the bottom left; the image counts from its top.
    const auto flipped = [height](double x, double y, double w, double h) {
        return QRectF(x, height - y - h, w, h);
    };
    painter.drawEllipse(flipped(8, 10, 24, 24));
    for (const double x : {44.0, 68.0, 92.0})
        painter.drawRect(flipped(x, 10, 16, 24));
}

QList<double> gaps(const QList<Platform::ScreenRect>& rects)
{
    QList<double> result;
    for (qsizetype i = 1; i < rects.size(); ++i)
        result.append(rects[i].minX() - rects[i - 1].maxX());
    return result;
}

std::function<void(const MenuBarItemID&)> recorder(QList<MenuBarItemID>& into)
{
    return [&into](const MenuBarItemID& id) { into.append(id); };
}

QString lastItemText(const QList<MenuBarItemID>& recorded)
{
    return recorded.isEmpty() ? QStringLiteral("nothing") : recorded.last().printed();
}

bool nearer(const QHash<int, double>& centres, double x, int a, int b)
{
    return std::abs(centres.value(a, 0) - x) < std::abs(centres.value(b, 0) - x);
}

std::optional<int> nearestIcon(const QList<int>& indices, const QHash<int, double>& centres,
                               double x)
{
    std::optional<int> best;
    for (const int index : indices)
        if (!best || nearer(centres, x, index, *best))
            best = index;
    return best;
}

DiscoveredItem fixtureItem(const QString& bundleID, const QString& appName,
                           const QString& itemLabel,
                           const std::function<QImage(const QString&)>& iconOf)
{
    DiscoveredItem item;
    item.itemID = MenuBarItemID{bundleID, itemLabel};
    item.appName = appName;
    if (iconOf)
        item.icon = iconOf(bundleID);
    item.pid = -1;
    return item;
}

std::function<void()> counter(int& taps)
{
    return [&taps] { ++taps; };
}

std::function<void(int)> completion(bool& done)
{
    return [&done](int) { done = true; };
}

QScrollArea* firstScrollView(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* area = qobject_cast<QScrollArea*>(view);
        area && area->widget() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return area;
    for (QObject* child : view->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (auto* found = firstScrollView(widget))
                return found;
        }
    }
    return nullptr;
}

Platform::ScreenRect clipTop(const std::optional<Platform::ScreenRect>& panelFrame,
                             const Platform::ScreenRect& visible)
{
    const auto inset = panelFrame.value_or(Platform::ScreenRect{}).insetBy(12, 12);
    const double x = std::max(inset.minX(), visible.minX());
    const double y = std::max(inset.minY(), visible.minY());
    const double maxX = std::min(inset.maxX(), visible.maxX());
    const double maxY = std::min(inset.maxY(), visible.maxY());
    if (maxX <= x || maxY <= y)
        return {};
    const double height = std::min(maxY - y, 450.0);
    return {x, std::max(y, maxY - 450), maxX - x, height};
}

std::optional<Platform::ScreenPoint> rowPoint(const std::optional<Platform::ScreenRect>& hint)
{
    if (!hint)
        return std::nullopt;
    return Platform::ScreenPoint{hint->midX(), hint->midY()};
}

std::pair<qint64, qint64> eightHoursFrom(const QList<QDateTime>& hours, const QDateTime& hour)
{
    const qint64 last = std::max<qint64>(0, hours.size() - 8);
    const qint64 lower = std::min(std::max<qint64>(0, hours.indexOf(hour)), last);
    return {lower, lower + 7};
}

QWidget* recordedWidget(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    for (const FloatingTestFrame* frame : window->findChildren<FloatingTestFrame*>()) {
        if (frame->name() == name && frame->widget()->isVisible())
            return frame->widget();
    }
    return nullptr;
}

namespace {

// A paint engine that keeps the texts it is handed and draws nothing. It claims every
// feature, so the painter hands it texts as texts instead of turning them into paths.
class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    Type type() const override { return QPaintEngine::User; }
};

// A device of the widget's size at the widget's own resolution, so texts wrap as on screen.
class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(const QWidget& widget) : widget_(widget) {}
    const QStringList& texts() const { return engine_.texts; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return widget_.width();
        case PdmHeight:
            return widget_.height();
        case PdmWidthMM:
            return widget_.widthMM();
        case PdmHeightMM:
            return widget_.heightMM();
        case PdmNumColors:
            return widget_.colorCount();
        case PdmDepth:
            return widget_.depth();
        case PdmDpiX:
            return widget_.logicalDpiX();
        case PdmDpiY:
            return widget_.logicalDpiY();
        case PdmPhysicalDpiX:
            return widget_.physicalDpiX();
        case PdmPhysicalDpiY:
            return widget_.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget& widget_;
    // Handed out by a const member, as Qt's own devices do.
    mutable TextRecordingEngine engine_;
};

} // namespace

QStringList paintedTexts(QWidget& widget)
{
    TextRecordingDevice device(widget);
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

} // namespace SuiteProbes
