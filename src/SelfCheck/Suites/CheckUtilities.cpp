#include "SelfCheck/Suites/CheckUtilities.h"

#include "SelfCheck/CheckText.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <charconv>

namespace CheckUtilities {

void walk(const AxNode& element, int depth, HelpMap& helps)
{
    if (depth > deepestLevel)
        return;
    const QString label =
        element.description ? *element.description : element.title.value_or(QString());
    if (element.help && !element.help->isEmpty() && !label.isEmpty())
        helps.insert(label, *element.help);
    for (const AxNode& child : element.children)
        walk(child, depth + 1, helps);
}

HelpMap helps(const QList<AxNode>& windows)
{
    HelpMap map;
    for (const AxNode& window : windows)
        walk(window, 0, map);
    return map;
}

namespace {

AxNode read(QAccessibleInterface* element, int depth)
{
    AxNode node;
    if (!element || !element->isValid())
        return node;
    node.description = element->text(QAccessible::Name);
    node.help = element->text(QAccessible::Description);
    if (depth >= deepestLevel)
        return node;
    for (int i = 0; i < element->childCount(); ++i)
        if (QAccessibleInterface* child = element->child(i))
            node.children.append(read(child, depth + 1));
    return node;
}

} // namespace

HelpMap axHelps()
{
    QList<AxNode> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        windows.append(read(QAccessible::queryAccessibleInterface(window), 0));
    }
    return helps(windows);
}

QList<QRectF> narrowerThan(const std::map<QString, std::map<QString, QRectF>>& recorded,
                           const QString& prefix, double width)
{
    QList<QRectF> result;
    for (const auto& [name, byView] : recorded) {
        if (!name.startsWith(prefix))
            continue;
        for (const auto& [view, frame] : byView)
            if (frame.width() < width)
                result.append(frame);
    }
    return result;
}

bool olderThanTwoDays(const QDateTime& date, const QDateTime& now)
{
    return date < now.addSecs(-172800);
}

QStringList framesLackingPictures(const QStringList& names,
                                  const std::function<bool(const QString&)>& inManifest,
                                  const std::function<bool(const QString&, bool dark)>& hasPicture)
{
    QStringList lacking;
    for (const QString& name : names)
        if (!inManifest(name) || !hasPicture(name, false) || !hasPicture(name, true))
            lacking.append(name);
    return lacking;
}

QStringList framesNeeded(const QList<FrameCue>& cues)
{
    QStringList names;
    for (const FrameCue& cue : cues) {
        if (cue.frame)
            names.append(*cue.frame);
        if (!cue.moment)
            continue;
        if (cue.moment->kind == CueMoment::Kind::desktop && cue.moment->frame)
            names.append(*cue.moment->frame);
        if (cue.moment->kind == CueMoment::Kind::devices)
            names << cue.moment->mac << cue.moment->otherMac;
    }
    return names;
}

QStringList pointsLacking(const QList<FrameCue>& cues,
                          const std::map<QString, OnboardingFrameInfo>& manifest)
{
    QStringList lacking;
    for (const FrameCue& cue : cues) {
        if (!cue.frame || !cue.pointer)
            continue;
        const auto found = manifest.find(*cue.frame);
        if (found == manifest.end() || found->second.points.empty() ||
            !found->second.points.contains(*cue.pointer))
            lacking.append(*cue.frame + u'.' + *cue.pointer);
    }
    return lacking;
}

QStringList picturesMissing(const QString& folder, const QStringList& stems)
{
    QStringList missing;
    const QDir dir(folder);
    for (const QString& stem : stems)
        for (const QString& name :
             {stem + QStringLiteral(".png"), stem + QStringLiteral(".alt.png")})
            if (!QFileInfo(dir.filePath(name)).isFile())
                missing.append(name);
    return missing;
}

QJsonObject snapshotEntries(const QJsonObject& defaults)
{
    QJsonObject kept;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const QString& key = it.key();
        if (key.startsWith(QStringLiteral("onboarding.")) || key.startsWith(QStringLiteral("NS")) ||
            key.contains(QStringLiteral("lastOrigin")))
            continue;
        kept.insert(key, it.value());
    }
    return kept;
}

QString decimal(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') &&
        !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString listForm(const QList<int>& values)
{
    QStringList parts;
    for (const int value : values)
        parts.append(QString::number(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString listForm(const QStringList& values)
{
    return CheckText::quotedList(values);
}

QString rectForm(const QRectF& rect)
{
    return u'(' + decimal(rect.x()) + QStringLiteral(", ") + decimal(rect.y()) +
           QStringLiteral(", ") + decimal(rect.width()) + QStringLiteral(", ") +
           decimal(rect.height()) + u')';
}

QString rectForm(const Platform::ScreenRect& rect)
{
    return rectForm(QRectF(rect.x, rect.y, rect.width, rect.height));
}

QString frames(const QList<Platform::ScreenRect>& rects)
{
    QStringList parts;
    for (const auto& rect : rects)
        parts.append(CheckText::frame(rect));
    return parts.join(u' ');
}

QString shownHint(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("none"));
}

QString shareAndDock(const QStringList& share, const QStringList& dock)
{
    return QStringLiteral("share: ") + listForm(share) + QStringLiteral(" dock: ") + listForm(dock);
}

QString dockEmpty(bool empty)
{
    return QStringLiteral("dock empty: ") +
           (empty ? QStringLiteral("true") : QStringLiteral("false"));
}

QString rectPair(const QRectF& first, const QString& separator, const QRectF& second)
{
    return rectForm(first) + separator + rectForm(second);
}

QString maxXVersus(const QRectF& rect, double expected)
{
    return decimal(rect.x() + rect.width()) + QStringLiteral(" vs ") + decimal(expected);
}

QString rectIn(const QRectF& rect, double width)
{
    return rectForm(rect) + QStringLiteral(" in ") + decimal(width);
}

QString eventLine(const CalendarKit::CalendarEvent& event, const QTimeZone& zone)
{
    const qint64 minutes = event.start.secsTo(event.end) / 60;
    const QTime start = event.start.toTimeZone(zone).time();
    return QString::number(minutes) + QStringLiteral("min start ") + QString::number(start.hour()) +
           u':' + QString::number(start.minute()) + QStringLiteral(" idLen ") +
           QString::number(event.id.size()) + QStringLiteral(" idHasDot ") +
           (event.id.contains(u'.') ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace CheckUtilities
