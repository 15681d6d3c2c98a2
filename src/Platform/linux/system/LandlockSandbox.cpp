#include "Platform/linux/system/LandlockSandbox.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// Rights newer than the build's kernel headers, by value.
constexpr quint64 accessRefer = 1ULL << 13;
constexpr quint64 accessTruncate = 1ULL << 14;
constexpr quint64 accessIoctlDev = 1ULL << 15;

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool isInside(const QString& path, const QString& root)
{
    if (path == root)
        return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix);
}

class RuleBuilder {
public:
    RuleBuilder(int ruleset, quint64 handled, QStringList denied, QStringList writeDenied)
        : ruleset_(ruleset), handled_(handled), denied_(std::move(denied)),
          writeDenied_(std::move(writeDenied))
    {
        fileRights_ = handled_ & (LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                  LANDLOCK_ACCESS_FS_READ_FILE | accessTruncate | accessIoctlDev);
        readRights_ =
            LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
    }

    std::optional<QString> grantBeside(const QString& directory)
    {
        const QDir dir(directory);
        const auto entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            const QString path = directory == u"/" ? u'/' + name : directory + u'/' + name;
            if (auto error = grant(path))
                return error;
        }
        return std::nullopt;
    }

private:
    std::optional<QString> grant(const QString& path)
    {
        for (const auto& d : denied_) {
            if (isInside(path, d))
                return std::nullopt; // denied itself or beneath a denied folder
        }
        const bool holdsDenied = std::any_of(denied_.begin(), denied_.end(),
                                             [&](const QString& d) { return isInside(d, path); });
        const bool holdsWriteDenied =
            std::any_of(writeDenied_.begin(), writeDenied_.end(),
                        [&](const QString& d) { return isInside(d, path) && d != path; });
        const bool isWriteDenied = writeDenied_.contains(path);

        struct ::stat st {};
        if (::lstat(path.toLocal8Bit().constData(), &st) != 0)
            return std::nullopt;
        const bool isDirectory = S_ISDIR(st.st_mode);
        if ((holdsDenied || holdsWriteDenied) && isDirectory)
            return grantBeside(path);
        if (holdsDenied)
            return std::nullopt;

        quint64 rights = isDirectory ? handled_ : fileRights_;
        if (isWriteDenied)
            rights &= readRights_;
        return addRule(path, rights);
    }

    std::optional<QString> addRule(const QString& path, quint64 rights)
    {
        FdCloser fd{::open(path.toLocal8Bit().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
        if (fd.fd < 0)
            return std::nullopt; // vanished meanwhile: nothing to grant
        landlock_path_beneath_attr attr{};
        attr.allowed_access = rights;
        attr.parent_fd = fd.fd;
        if (::syscall(SYS_landlock_add_rule, ruleset_, LANDLOCK_RULE_PATH_BENEATH, &attr, 0) != 0) {
            // A non-directory accepts only file rights; anything else is a real failure.
            if (errno == EINVAL && rights != fileRights_) {
                attr.allowed_access = rights & fileRights_;
                if (::syscall(SYS_landlock_add_rule, ruleset_, LANDLOCK_RULE_PATH_BENEATH, &attr,
                              0) == 0)
                    return std::nullopt;
            }
            return QStringLiteral("landlock_add_rule(%1): %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return std::nullopt;
    }

    int ruleset_;
    quint64 handled_;
    quint64 fileRights_ = 0;
    quint64 readRights_ = 0;
    QStringList denied_;
    QStringList writeDenied_;
};

} // namespace

namespace {

// Root reads and searches any folder through these two, whatever its mode: a confined run goes
// without them, so a folder of mode 000 is refused to it as to anyone.
constexpr int fileOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

QString errnoText(const char* call)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// Drops the file overrides from the calling thread (effective, permitted, inheritable, hence
// ambient) and, where this thread may, from the bounding set, so no program it runs gets them
// back; then reads the sets again to prove it.
std::optional<QString> dropFileOverrides()
{
    for (const int capability : fileOverrides) {
        // Without CAP_SETPCAP the bounding set stays, but nothing this thread runs can gain a
        // capability once no_new_privs is set below.
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EPERM && errno != EINVAL)
            return errnoText("prctl(PR_CAPBSET_DROP)");
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return errnoText("capget");
    for (const int capability : fileOverrides) {
        auto& set = sets[CAP_TO_INDEX(capability)];
        const quint32 bit = CAP_TO_MASK(capability);
        set.effective &= ~bit;
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &header, sets) != 0)
        return errnoText("capset");
    __user_cap_data_struct now[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, now) != 0)
        return errnoText("capget");
    for (const int capability : fileOverrides) {
        const auto& set = now[CAP_TO_INDEX(capability)];
        if ((set.effective | set.permitted) & CAP_TO_MASK(capability))
            return QStringLiteral("capset left the file-permission override %1 in place")
                .arg(capability);
    }
    return std::nullopt;
}

// Confines the calling thread, and the threads it starts afterwards, to `profile`.
std::optional<QString> confineThisThread(const Sandbox::Profile& profile)
{
    if (auto error = dropFileOverrides())
        return error;

    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return QStringLiteral("Landlock is not available (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));

    quint64 handled = (1ULL << 13) - 1; // the rights of the first ABI
    if (abi >= 2)
        handled |= accessRefer;
    if (abi >= 3)
        handled |= accessTruncate;
    if (abi >= 5)
        handled |= accessIoctlDev;

    landlock_ruleset_attr attr{};
    attr.handled_access_fs = handled;
    FdCloser ruleset{
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0))};
    if (ruleset.fd < 0)
        return QStringLiteral("landlock_create_ruleset: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));

    QStringList denied;
    for (const auto& p : profile.denied)
        denied << QDir::cleanPath(p);
    QStringList writeDenied;
    for (const auto& p : profile.writeDenied)
        writeDenied << QDir::cleanPath(p);

    RuleBuilder builder(ruleset.fd, handled, denied, writeDenied);
    if (auto error = builder.grantBeside(QStringLiteral("/")))
        return error;

    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return QStringLiteral("prctl(PR_SET_NO_NEW_PRIVS): %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::syscall(SYS_landlock_restrict_self, ruleset.fd, 0) != 0)
        return QStringLiteral("landlock_restrict_self: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
}

} // namespace

std::optional<QString> LandlockSandbox::apply(const Profile& profile)
{
    return confineThisThread(profile);
}

std::variant<int, QString> LandlockSandbox::probe(const Profile& profile, const QString& path) const
{
    // Landlock confines the thread that asks, so a thread of its own carries the profile away.
    std::variant<int, QString> result = 0;
    std::thread([&] {
        if (auto error = confineThisThread(profile))
            result = *error;
        else
            result = openReadOnly(path);
    }).join();
    return result;
}

int LandlockSandbox::openReadOnly(const QString& path) const
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int LandlockSandbox::stat(const QString& path) const
{
    struct ::stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? 0 : errno;
}

} // namespace Platform::linux_backend
