#include "KavoLaunch/FloatingLaunchState.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/RecentDocuments.h"

#include <QFileInfo>

namespace LaunchSections {

const QList<LaunchSection>& all()
{
    static const QList<LaunchSection> sections{LaunchSection::apps, LaunchSection::files,
                                               LaunchSection::recents};
    return sections;
}

QString rawValue(LaunchSection section)
{
    switch (section) {
    case LaunchSection::apps:
        return QStringLiteral("apps");
    case LaunchSection::files:
        return QStringLiteral("files");
    case LaunchSection::recents:
        return QStringLiteral("recents");
    }
    return {};
}

std::optional<LaunchSection> fromRawValue(const QString& raw)
{
    for (LaunchSection section : all()) {
        if (rawValue(section) == raw)
            return section;
    }
    return std::nullopt;
}

QString title(LaunchSection section)
{
    switch (section) {
    case LaunchSection::apps:
        return QStringLiteral("Fave Apps");
    case LaunchSection::files:
        return QStringLiteral("My Files & Folders");
    case LaunchSection::recents:
        return QStringLiteral("Recent Documents");
    }
    return {};
}

QString symbol(LaunchSection section)
{
    switch (section) {
    case LaunchSection::apps:
        return QStringLiteral("square.grid.2x2");
    case LaunchSection::files:
        return QStringLiteral("star");
    case LaunchSection::recents:
        return QStringLiteral("clock.arrow.circlepath");
    }
    return {};
}

} // namespace LaunchSections

FloatingLaunchState& FloatingLaunchState::shared()
{
    static FloatingLaunchState* state =
        new FloatingLaunchState(LaunchFavorites::shared(), std::make_unique<RecentDocuments>());
    return *state;
}

FloatingLaunchState::FloatingLaunchState(LaunchFavorites& favorites,
                                         std::unique_ptr<RecentDocuments> recents)
    : ToolSwitch(QStringLiteral("kavoLaunch.enabled")), favorites_(favorites),
      recents_(std::move(recents))
{
    // A kind of Recent Documents that comes or goes changes what the bar shows.
    connect(recents_.get(), &RecentDocuments::changed, this, &FloatingLaunchState::changed);
}

FloatingLaunchState::~FloatingLaunchState()
{
    for (const Browse& browse : stack_)
        stopIndex(browse);
}

void FloatingLaunchState::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    ToolSwitch::setEnabled(enabled);
    if (!enabled) {
        if (auto* host = FloatingTools::existingHost(FloatingToolID::kavoLaunch))
            host->close();
    }
    emit changed();
}

void FloatingLaunchState::setSection(std::optional<LaunchSection> section)
{
    if (section_ == section)
        return;
    section_ = section;
    emit changed();
}

void FloatingLaunchState::select(LaunchSection section)
{
    section_ = section_ == section ? std::nullopt : std::optional<LaunchSection>(section);
    if (section_ != LaunchSection::files)
        closeFolders();
    recentKind_.reset();
    bumpScroll();
}

std::optional<FloatingLaunchState::Browse> FloatingLaunchState::browsing() const
{
    if (stack_.isEmpty())
        return std::nullopt;
    return stack_.last();
}

void FloatingLaunchState::stopIndex(const Browse& browse)
{
    if (browse.index)
        browse.index->stop();
}

void FloatingLaunchState::setStack(QList<Browse> stack)
{
    stack_ = std::move(stack);
    kind_.reset();
}

void FloatingLaunchState::bumpScroll()
{
    ++scrollRequest_;
    emit changed();
}

void FloatingLaunchState::closeFolders()
{
    ++folderClosings_;
    for (const Browse& browse : stack_)
        stopIndex(browse);
    const bool differs = !stack_.isEmpty() || kind_.has_value();
    setStack({});
    if (differs)
        emit changed();
}

void FloatingLaunchState::browse(const QString& folder, bool byKind)
{
    FileSource source;
    source.name = QFileInfo(folder).fileName();
    source.folder = QUrl::fromLocalFile(folder);
    source.categories = byKind ? RecentDocuments::kinds() : FileSource::everything();
    auto index = std::make_shared<FolderIndex>(source);
    connect(index.get(), &FolderIndex::changed, this, &FloatingLaunchState::changed);
    index->start();
    QList<Browse> stack = stack_;
    stack.append({folder, byKind, index});
    setStack(stack);
    bumpScroll();
}

void FloatingLaunchState::back()
{
    if (stack_.isEmpty())
        return;
    QList<Browse> stack = stack_;
    const Browse removed = stack.takeLast();
    stopIndex(removed);
    setStack(stack);
    bumpScroll();
}

void FloatingLaunchState::setKind(std::optional<FileCategory> kind)
{
    if (kind_ == kind)
        return;
    kind_ = kind;
    emit changed();
}

QList<FileCategory> FloatingLaunchState::kinds(const Browse& browse) const
{
    QList<FileCategory> present;
    if (!browse.index)
        return present;
    for (FileCategory category : browse.index->source().categories) {
        if (browse.index->count(category) > 0)
            present.append(category);
    }
    return present;
}

std::optional<FileCategory> FloatingLaunchState::shownKind(const Browse& browse) const
{
    const auto present = kinds(browse);
    if (present.isEmpty())
        return std::nullopt;
    if (kind_ && present.contains(*kind_))
        return kind_;
    return present.first();
}

void FloatingLaunchState::setRecentKind(std::optional<FileCategory> kind)
{
    if (recentKind_ == kind)
        return;
    recentKind_ = kind;
    emit changed();
}

std::optional<FileCategory> FloatingLaunchState::shownRecentKind() const
{
    if (recentKind_ && recents_->count(*recentKind_) >= 1)
        return recentKind_;
    return std::nullopt;
}

void FloatingLaunchState::opened()
{
    recents_->start();
    favorites_.refreshRunning();
    bumpScroll();
}

bool FloatingLaunchState::handleKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    return handleKey(event.key());
}

bool FloatingLaunchState::handleKey(int key)
{
    if (key == Qt::Key_Backspace) {
        if (stack_.isEmpty())
            return false;
        back();
        return true;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    const auto& order = LaunchSections::all();
    const bool left = key == Qt::Key_Left;
    const int i = section_ ? int(order.indexOf(*section_)) : (left ? 3 : -1);
    const int next = ((left ? i - 1 : i + 1) + 3) % 3;
    section_ = order[next];
    if (section_ != LaunchSection::files)
        closeFolders();
    bumpScroll();
    return true;
}
