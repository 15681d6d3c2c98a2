#include "MyFilesSyncKit/CloudLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

std::mutex foldersMutex;
QList<CloudFolder> registeredFolders;

QString canonical(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// The components of an absolute path, the first one being "/".
QStringList components(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.prepend(QStringLiteral("/"));
    return parts;
}

// The last index at which `run` occurs in `parts`, or -1.
qsizetype lastIndex(const QStringList& run, const QStringList& parts)
{
    for (qsizetype i = parts.size() - run.size(); i >= 0; --i) {
        bool found = true;
        for (qsizetype k = 0; k < run.size() && found; ++k)
            found = parts[i + k] == run[k];
        if (found)
            return i;
    }
    return -1;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool isBelowOrAt(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(withSlash(folder));
}

std::optional<CloudReference> libraryReference(const QStringList& parts)
{
    const qsizetype mobile =
        lastIndex({QStringLiteral("Library"), QStringLiteral("Mobile Documents")}, parts);
    if (mobile >= 0 && mobile + 2 < parts.size()) {
        const QString container = parts[mobile + 2];
        QStringList rest = parts.mid(mobile + 3);
        if (container == QLatin1String("com~apple~CloudDocs"))
            return CloudReference{CloudProvider::iCloudDrive(), rest};
        if (!rest.isEmpty() && rest.first() == QLatin1String("Documents"))
            rest.removeFirst();
        return CloudReference{CloudProvider::iCloudAppFolder(container), rest};
    }
    const qsizetype storage =
        lastIndex({QStringLiteral("Library"), QStringLiteral("CloudStorage")}, parts);
    if (storage >= 0 && storage + 2 < parts.size())
        return CloudReference{CloudProvider::fileProvider(parts[storage + 2]),
                              parts.mid(storage + 3)};
    return std::nullopt;
}

QString firstPiece(const QString& name, QChar separator, bool last)
{
    const QStringList pieces = name.split(separator, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QString();
    return last ? pieces.last() : pieces.first();
}

} // namespace

bool CloudLocation::canonicallyEqual(const QString& a, const QString& b)
{
    return a == b || canonical(a) == canonical(b);
}

QString CloudProvider::service() const
{
    if (kind_ != Kind::fileProvider)
        return QStringLiteral("iCloud");
    const QString piece = firstPiece(name_, QLatin1Char('-'), false);
    return piece.isEmpty() ? name_ : piece;
}

QString CloudProvider::displayName() const
{
    switch (kind_) {
    case Kind::iCloudDrive:
        return QStringLiteral("iCloud Drive");
    case Kind::iCloudAppFolder: {
        const QString piece = firstPiece(name_, QLatin1Char('~'), true);
        return piece.isEmpty() ? QStringLiteral("iCloud Drive") : piece;
    }
    case Kind::fileProvider: {
        const QString piece = service();
        return piece == QLatin1String("GoogleDrive") ? QStringLiteral("Google Drive") : piece;
    }
    }
    return QString();
}

bool CloudProvider::matches(const CloudProvider& other) const
{
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::iCloudDrive:
        return true;
    case Kind::iCloudAppFolder:
        return CloudLocation::canonicallyEqual(name_, other.name_);
    case Kind::fileProvider:
        return canonical(service()).compare(canonical(other.service()), Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool CloudProvider::operator==(const CloudProvider& other) const
{
    return kind_ == other.kind_ && CloudLocation::canonicallyEqual(name_, other.name_);
}

bool CloudReference::isInside(const CloudReference& other) const
{
    if (!provider.matches(other.provider) || path.size() < other.path.size())
        return false;
    for (qsizetype i = 0; i < other.path.size(); ++i) {
        if (!CloudLocation::canonicallyEqual(path[i], other.path[i]))
            return false;
    }
    return true;
}

bool CloudReference::operator==(const CloudReference& other) const
{
    if (!(provider == other.provider) || path.size() != other.path.size())
        return false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!CloudLocation::canonicallyEqual(path[i], other.path[i]))
            return false;
    }
    return true;
}

size_t qHash(const CloudProvider& provider, size_t seed)
{
    return qHashMulti(seed, static_cast<int>(provider.kind()), canonical(provider.name()));
}

size_t qHash(const CloudReference& reference, size_t seed)
{
    size_t hash = qHash(reference.provider, seed);
    for (const QString& component : reference.path)
        hash = qHashMulti(hash, canonical(component));
    return hash;
}

QString CloudFolder::syncthingName(const QString& folderID)
{
    return QStringLiteral("Syncthing.") + QString(folderID).remove(QLatin1Char('-'));
}

QString CloudLocation::resolvedPath(const QString& path)
{
    const QString cleaned =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QString existing = cleaned;
    QStringList missing;
    while (true) {
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty()) {
            QString result = resolved;
            for (const QString& part : missing)
                result = withSlash(result) + part;
            return result;
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0 && existing == QLatin1String("/"))
            return cleaned;
        missing.prepend(existing.mid(slash + 1));
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
}

bool CloudLocation::isValidComponent(const QString& component)
{
    return !component.isEmpty() && component != QLatin1String(".") &&
           component != QLatin1String("..") && !component.contains(QLatin1Char('/')) &&
           !component.contains(QChar(0));
}

std::optional<CloudReference> CloudLocation::reference(const QString& path)
{
    return reference(path, cloudFolders());
}

std::optional<CloudReference> CloudLocation::reference(const QString& path,
                                                       const QList<CloudFolder>& folders)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString resolved = resolvedPath(path);

    struct Candidate {
        QString name;
        QString path;
        qsizetype depth;
    };
    QList<Candidate> candidates;
    for (const CloudFolder& folder : folders) {
        if (folder.name.isEmpty() || folder.path.isEmpty() || !QDir::isAbsolutePath(folder.path))
            continue;
        const QString folderPath = resolvedPath(folder.path);
        if (folderPath == QLatin1String("/"))
            continue;
        candidates.append({folder.name, folderPath, components(folderPath).size()});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });
    for (const Candidate& candidate : candidates) {
        if (isBelowOrAt(resolved, candidate.path))
            return CloudReference{CloudProvider::fileProvider(candidate.name),
                                  components(resolved).mid(candidate.depth)};
    }
    return libraryReference(components(resolved));
}

std::optional<QString> CloudLocation::url(const CloudReference& reference, const QString& root,
                                          const CloudReference& rootReference)
{
    if (!reference.isInside(rootReference) || root.isEmpty())
        return std::nullopt;
    QString result = QDir::cleanPath(root);
    for (const QString& component : reference.path.mid(rootReference.path.size())) {
        if (!isValidComponent(component))
            return std::nullopt;
        result = withSlash(result) + component;
    }
    // A link below the root must not lead the peer's path elsewhere on this computer.
    if (!isBelowOrAt(resolvedPath(result), resolvedPath(root)))
        return std::nullopt;
    return result;
}

void CloudLocation::setCloudFolders(const QList<CloudFolder>& folders)
{
    std::lock_guard lock(foldersMutex);
    registeredFolders = folders;
}

QList<CloudFolder> CloudLocation::cloudFolders()
{
    std::lock_guard lock(foldersMutex);
    return registeredFolders;
}
