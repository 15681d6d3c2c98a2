#include "FileKit/AtomicFile.h"
#include "FileKit/MoveAside.h"
#include "FileKit/PrivateFiles.h"
#include "FileKit/RegularFile.h"

#include "Support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace FileKit;

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A socket bound at `path` for as long as it lives.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = native(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min<size_t>(size_t(name.size()), sizeof address.sun_path - 1));
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() { ::close(fd_); }
    bool isBound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// Runs `work` as a user without any privilege and answers its result: permissions do not stop
// root, so as root it runs in a child process that has given up root first. None when the
// child could not give it up.
std::optional<int> asUnprivilegedUser(const std::function<int()>& work)
{
    if (::geteuid() != 0)
        return work();
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nobodyGroup = 65534;
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(255);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Reads on another thread so that a read that blocks (on a FIFO) fails the test instead of
// hanging it: after a generous wait the FIFO gets a writer, which releases the reader.
std::optional<ReadResult> readWithoutHanging(const QString& path, const ReadOptions& options)
{
    auto task = std::async(std::launch::async, [=] { return read(path, options); });
    if (task.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return task.get();
    const int writer = ::open(native(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    task.wait();
    if (writer >= 0)
        ::close(writer);
    return std::nullopt;
}

} // namespace

// Every kind of thing that can stand where a file is expected, read with links refused (an
// outside file) and followed (the user's own file).
TEST(FileKitRead, ReadsOnlyRegularFilesUpToTheCapAndSaysWhyNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    writeFile(at("regular"), "contents");
    writeFile(at("empty"), {});
    writeFile(at("large"), QByteArray(101, 'x'));
    ASSERT_EQ(::mkfifo(native(at("fifo")).constData(), 0600), 0);
    const BoundSocket socket(at("socket"));
    ASSERT_TRUE(socket.isBound());
    ASSERT_EQ(::symlink(native(at("regular")).constData(), native(at("link")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", native(at("link-to-zero")).constData()), 0);
    ASSERT_EQ(::symlink(native(at("fifo")).constData(), native(at("link-to-fifo")).constData()), 0);
    ASSERT_EQ(::symlink(native(at("gone")).constData(), native(at("dangling")).constData()), 0);
    ASSERT_EQ(::symlink(native(at("loop-b")).constData(), native(at("loop-a")).constData()), 0);
    ASSERT_EQ(::symlink(native(at("loop-a")).constData(), native(at("loop-b")).constData()), 0);
    QDir().mkpath(at("folder"));

    struct Case {
        const char* name;
        QString path;
        Links links;
        qint64 cap;
        bool refuseEmpty;
        ReadStatus status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"regular", at("regular"), Links::refuse, 100, false, ReadStatus::loaded, "contents"},
        {"regular at the cap", at("large"), Links::refuse, 101, false, ReadStatus::loaded,
         QByteArray(101, 'x')},
        {"empty", at("empty"), Links::refuse, 100, false, ReadStatus::loaded, {}},
        {"empty where that is damage",
         at("empty"),
         Links::refuse,
         100,
         true,
         ReadStatus::empty,
         {}},
        {"over the cap", at("large"), Links::refuse, 100, false, ReadStatus::tooLarge, {}},
        {"missing", at("absent"), Links::refuse, 100, false, ReadStatus::missing, {}},
        {"below a file",
         at("regular") + QStringLiteral("/x"),
         Links::refuse,
         100,
         false,
         ReadStatus::missing,
         {}},
        {"FIFO", at("fifo"), Links::refuse, 100, false, ReadStatus::fifo, {}},
        {"socket", at("socket"), Links::refuse, 100, false, ReadStatus::socket, {}},
        {"device", QStringLiteral("/dev/zero"), Links::refuse, 100, false, ReadStatus::device, {}},
        {"folder", at("folder"), Links::refuse, 100, false, ReadStatus::folder, {}},
        {"link refused", at("link"), Links::refuse, 100, false, ReadStatus::link, {}},
        {"link followed", at("link"), Links::follow, 100, false, ReadStatus::loaded, "contents"},
        {"link to a device", at("link-to-zero"), Links::follow, 100, false, ReadStatus::device, {}},
        {"link to a FIFO", at("link-to-fifo"), Links::follow, 100, false, ReadStatus::fifo, {}},
        {"link to nothing", at("dangling"), Links::follow, 100, false, ReadStatus::link, {}},
        {"link loop refused", at("loop-a"), Links::refuse, 100, false, ReadStatus::link, {}},
        {"link loop followed", at("loop-a"), Links::follow, 100, false, ReadStatus::linkLoop, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readWithoutHanging(c.path, {c.cap, c.links, c.refuseEmpty});
        ASSERT_TRUE(result) << "the read blocked";
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->bytes, c.bytes);
        EXPECT_EQ(result->reason().isEmpty(), !result->isRefused())
            << result->reason().toStdString();
    }
}

// A file cut short in place while it is read (a writer that does not replace by rename) is torn;
// one that only loses its name is still whole.
TEST(FileKitRead, AFileCutShortWhileItIsReadIsNotTakenForWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.json"));
    struct Case {
        const char* name;
        std::function<void()> change;
        ReadStatus status;
    };
    const Case cases[] = {
        {"truncated", [&] { ::truncate(native(path).constData(), 3); }, ReadStatus::vanished},
        {"unlinked", [&] { ::unlink(native(path).constData()); }, ReadStatus::loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, QByteArray(4096, 'a'));
        ReadInterlude::install(std::make_shared<ScriptedReadInterlude>(c.change));
        const ReadResult result = read(path);
        ReadInterlude::install(nullptr);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.isLoaded() ? result.bytes.size() : 0,
                  c.status == ReadStatus::loaded ? 4096 : 0);
    }
}

// A file or folder that this user may not use: refused with that reason, nothing written, the
// old file kept.
TEST(FileKitPermissions, WhatThisUserMayNotUseIsRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0); // the other user looks inside
    const QString locked = dir.filePath(QStringLiteral("locked"));
    writeFile(locked, "secret");
    ASSERT_EQ(::chmod(native(locked).constData(), 0), 0);
    const QString sealed = dir.filePath(QStringLiteral("sealed"));
    QDir().mkpath(sealed);
    const QString kept = sealed + QStringLiteral("/Feature.json");
    writeFile(kept, "kept");
    ASSERT_EQ(::chmod(native(kept).constData(), 0666), 0);
    ASSERT_EQ(::chmod(native(sealed).constData(), 0555), 0);

    const auto readStatus = asUnprivilegedUser([&] { return int(read(locked).status); });
    ASSERT_TRUE(readStatus) << "could not run as another user";
    EXPECT_EQ(*readStatus, int(ReadStatus::noPermission));
    const auto writeError = asUnprivilegedUser([&] { return replace(kept, "new").systemError; });
    ASSERT_TRUE(writeError);
    EXPECT_EQ(*writeError, EACCES);
    EXPECT_EQ(contents(kept), QByteArray("kept"));
    EXPECT_EQ(entriesOf(sealed), QStringList{QStringLiteral("Feature.json")});
    ::chmod(native(sealed).constData(), 0755);
}

// What the replace meets at the target: a regular file is replaced keeping its mode; anything
// else is left exactly as it was, and no temporary stays behind in any case.
TEST(FileKitReplace, ReplacesOnlyRegularFilesAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString aim = outside + QStringLiteral("/aim");
    const QString folder = dir.filePath(QStringLiteral("work"));
    const QString path = folder + QStringLiteral("/State.json");

    struct Case {
        const char* name;
        std::function<void()> make;
        WriteStatus status;
        int error;
    };
    const Case cases[] = {
        {"nothing there", [] {}, WriteStatus::written, 0},
        {"a regular file", [&] { writeFile(path, "old"); }, WriteStatus::written, 0},
        {"a link", [&] { ::symlink(native(aim).constData(), native(path).constData()); },
         WriteStatus::link, ELOOP},
        {"a dangling link",
         [&] {
             ::symlink(native(outside + QStringLiteral("/none")).constData(),
                       native(path).constData());
         },
         WriteStatus::link, ELOOP},
        {"a folder", [&] { QDir().mkpath(path); }, WriteStatus::notRegular, EISDIR},
        {"a FIFO", [&] { ::mkfifo(native(path).constData(), 0600); }, WriteStatus::notRegular,
         EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeFile(aim, "aim");
        c.make();
        QStringList before = entriesOf(folder);
        const WriteResult result = replace(path, "new");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.systemError, c.error);
        EXPECT_EQ(result.reason().isEmpty(), result.isWritten());
        if (result.isWritten()) {
            EXPECT_EQ(contents(path), QByteArray("new"));
            before = QStringList{QStringLiteral("State.json")};
        }
        EXPECT_EQ(entriesOf(folder), before);
        EXPECT_EQ(contents(aim), QByteArray("aim")) << "written through a link";
    }
}

TEST(FileKitReplace, TheNewFileKeepsTheOldOnesModeAndOwner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Feature.json"));
    writeFile(path, "old");
    ASSERT_EQ(::chmod(native(path).constData(), 0640), 0);
    // A group of ours other than the one new files get, when there is one: the new file is made
    // with the primary group and has to be given the old one's.
    std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
    ::getgroups(int(groups.size()), groups.data());
    gid_t group = ::getegid();
    for (const gid_t g : groups)
        if (g != ::getegid())
            group = g;
    // Root can hand the file to another user, which the new file must then keep too.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (::geteuid() == 0)
        group = 65534;
    ASSERT_EQ(::chown(native(path).constData(), owner, group), 0);

    ASSERT_TRUE(replace(path, "new").isWritten());
    struct stat info {};
    ASSERT_EQ(::stat(native(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(contents(path), QByteArray("new"));

    const QString fresh = dir.filePath(QStringLiteral("Fresh.json"));
    ASSERT_TRUE(replace(fresh, "x", {0600}).isWritten());
    ASSERT_EQ(::stat(native(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Below a private root every write leaves a file and folders only the owner may use: a new
// file 0600 whatever mode was asked, an older one narrowed (never widened), the folders from
// the root down 0700; outside the roots the modes stay as they were, unless the write says
// the bytes are the user's own.
TEST(FileKitReplace, TheUsersDataIsTheOwnersAloneAndOnlyEverNarrowed)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Tolvane"));
    const QString deep = root + QStringLiteral("/Sync/Clipboard");
    const QString outside = dir.filePath(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().mkpath(outside));
    for (const QString& folder : {dir.path(), root, root + QStringLiteral("/Sync"), deep, outside})
        ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
    setPrivateRoots({root});
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(native(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };

    struct Case {
        const char* name;
        QString path;
        std::optional<mode_t> before; // none: a new file
        bool ownerOnly;
        mode_t after;
    };
    const Case cases[] = {
        {"a new store file", root + QStringLiteral("/Clipboard.json"), std::nullopt, false, 0600},
        {"a new sync copy, deep down", deep + QStringLiteral("/device.json"), std::nullopt, false,
         0600},
        {"an older readable file", root + QStringLiteral("/Old.json"), 0644, false, 0600},
        {"an older group-writable one", root + QStringLiteral("/Group.json"), 0664, false, 0600},
        {"one the user made read-only", root + QStringLiteral("/Kept.json"), 0400, false, 0400},
        {"a file outside every root", outside + QStringLiteral("/Export.txt"), 0644, false, 0644},
        {"a new file outside", outside + QStringLiteral("/New.txt"), std::nullopt, false, 0644},
        {"the user's data outside", outside + QStringLiteral("/Mine.json"), 0644, true, 0600},
    };
    ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            writeFile(c.path, "old");
            ASSERT_EQ(::chmod(native(c.path).constData(), *c.before), 0);
        }
        WriteOptions options;
        options.ownerOnly = c.ownerOnly;
        ASSERT_TRUE(replace(c.path, "new", options).isWritten());
        EXPECT_EQ(modeOf(c.path), c.after);
        EXPECT_EQ(contents(c.path), QByteArray("new"));
    }
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(modeOf(root + QStringLiteral("/Sync")), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);
    EXPECT_EQ(modeOf(dir.path()), 0755u) << "the folder that holds the root is the user's own";
    EXPECT_EQ(modeOf(outside), 0700u) << "the folder of the user's data written outside";
    EXPECT_TRUE(isPrivate(root));
    EXPECT_FALSE(isPrivate(root + QStringLiteral("x/file")));
    setPrivateRoots({});
}

// A write that fails part way (a full disk, a producer that gives up) keeps the old bytes and
// leaves no temporary file.
TEST(FileKitReplace, AFailedWriteKeepsTheOldFileAndNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Feature.json"));
    struct Case {
        const char* name;
        std::function<WriteResult()> write;
        int error;
    };
    const Case cases[] = {
        {"the disk is full",
         [&] {
             const FileSizeLimit full(4);
             return replace(path, "{\"replacement\":1}");
         },
         EFBIG},
        {"the producer gives up",
         [&] {
             return replace(path, [](int) {
                 errno = EIO;
                 return false;
             });
         },
         EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, "{\"kept\":1}");
        const WriteResult result = c.write();
        EXPECT_EQ(result.status, WriteStatus::failed);
        EXPECT_EQ(result.systemError, c.error);
        EXPECT_EQ(contents(path), QByteArray("{\"kept\":1}"));
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("Feature.json")});
    }
}

TEST(FileKitReplace, AbandonedTemporariesAreRecognisedAndRemoved)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.json"));
    const QString b = dir.filePath(QStringLiteral("b.json"));
    QString temporaryA;
    QString temporaryB;
    ::close(createTemporary(a, temporaryA));
    ::close(createTemporary(b, temporaryB));
    writeFile(a, "{}");
    // Names that only look alike stay.
    writeFile(dir.filePath(QStringLiteral(".a.json.tmp")), "x");
    writeFile(dir.filePath(QStringLiteral(".a.json.xyz.tmp")), "x");
    EXPECT_EQ(destinationOfTemporary(QFileInfo(temporaryA).fileName()), QStringLiteral("a.json"));
    EXPECT_TRUE(isTemporaryOf(QFileInfo(temporaryB).fileName(), QStringLiteral("b.json")));
    EXPECT_FALSE(isTemporaryOf(QFileInfo(temporaryB).fileName(), QStringLiteral("a.json")));

    EXPECT_EQ(removeAbandonedTemporaries(dir.path(), QStringLiteral("a.json")), 1);
    EXPECT_TRUE(QFile::exists(temporaryB));
    EXPECT_EQ(removeAbandonedTemporaries(dir.path()), 1);
    EXPECT_EQ(entriesOf(dir.path()),
              (QStringList{QStringLiteral(".a.json.tmp"), QStringLiteral(".a.json.xyz.tmp"),
                           QStringLiteral("a.json")}));
}

// Damaged files go aside one after another, each under the next free name; a link goes as the
// link, and what it names stays where it is.
TEST(FileKitMoveAside, MovesEachDamagedFileToTheNextFreeName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Feature.json"));
    const QString aim = dir.filePath(QStringLiteral("aim"));
    writeFile(aim, "aim");
    writeFile(path, "one");
    EXPECT_EQ(moveAside(path), path + QStringLiteral(".unreadable"));
    writeFile(path, "two");
    // A dangling link holds its name too.
    ::symlink("/nowhere", native(path + QStringLiteral(".unreadable.2")).constData());
    EXPECT_EQ(moveAside(path), path + QStringLiteral(".unreadable.3"));
    ::symlink(native(aim).constData(), native(path).constData());
    EXPECT_EQ(moveAside(path), path + QStringLiteral(".unreadable.4"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".unreadable.4")).isSymLink());
    EXPECT_EQ(contents(path + QStringLiteral(".unreadable")), QByteArray("one"));
    EXPECT_EQ(contents(path + QStringLiteral(".unreadable.3")), QByteArray("two"));
    EXPECT_EQ(contents(aim), QByteArray("aim"));
    EXPECT_EQ(moveAside(path), QString()) << "nothing there to move";
}

// A name whose state cannot be learnt ends the search for a free one, which otherwise went on
// for ever looking at ".unreadable.N" (every look failing as the first did). Each case runs in a
// child process, as a user without privilege where permissions are the cause, so a search that
// does not end fails the case instead of hanging the suite.
TEST(FileKitMoveAside, StopsWhenItCannotTellWhetherANameIsFree)
{
    QTemporaryDir dir;
    // Anybody may pass through the scratch folder; each case's own folder decides.
    ::chmod(native(dir.path()).constData(), 0755);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    writeFile(locked + QStringLiteral("/Privacy.json"), "{");
    ::chmod(native(locked).constData(), 0);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ::symlink(native(loop).constData(), native(loop).constData());
    const QString file = dir.filePath(QStringLiteral("file"));
    writeFile(file, "a file, not a folder");
    // Its own name fits, the aside names do not.
    const QString longName = dir.filePath(QString(250, u'n'));
    writeFile(longName, "{");

    struct Case {
        const char* what;
        QString path;
        bool unprivileged;
    };
    const Case cases[] = {
        {"a folder the user cannot enter", locked + QStringLiteral("/Privacy.json"), true},
        {"a loop of links on the way", loop + QStringLiteral("/Privacy.json"), false},
        {"a file where the folder should be", file + QStringLiteral("/Privacy.json"), false},
        {"a name too long once set aside", longName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = ::fork();
        if (child == 0) {
            if (c.unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            ::_exit(asideName(c.path).isEmpty() && moveAside(c.path).isEmpty() ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        pid_t ended = 0;
        for (int tick = 0; tick < 200 && ended == 0; ++tick) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the search did not end";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a name was answered, or something was moved";
    }
    EXPECT_EQ(contents(longName), QByteArray("{")) << "what could not go aside stays";
    ::chmod(native(locked).constData(), 0700);
}

TEST(FileKitReplace, OnlyNewNeverLandsOverAFileAlsoOneThatAppearsDuringTheWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.png"));
    WriteOptions onlyNew;
    onlyNew.onlyNew = true;

    // Nothing there: written like any other.
    EXPECT_TRUE(replace(path, "first", onlyNew).isWritten());
    EXPECT_EQ(contents(path), QByteArray("first"));

    // Something there before: refused, untouched.
    const WriteResult before = replace(path, "second", onlyNew);
    EXPECT_EQ(before.status, WriteStatus::failed);
    EXPECT_EQ(before.systemError, EEXIST);
    EXPECT_EQ(contents(path), QByteArray("first"));

    // Something that appears while the bytes are written: refused too, no temporary left.
    const QString late = dir.filePath(QStringLiteral("late.png"));
    const WriteResult during = replace(
        late,
        [&](int fd) {
            writeFile(late, "theirs");
            return writeAll(fd, "ours");
        },
        onlyNew);
    EXPECT_EQ(during.status, WriteStatus::failed);
    EXPECT_EQ(during.systemError, EEXIST);
    EXPECT_EQ(contents(late), QByteArray("theirs"));
    EXPECT_EQ(entriesOf(dir.path()),
              (QStringList{QStringLiteral("copy.png"), QStringLiteral("late.png")}));
}
