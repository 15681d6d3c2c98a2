#include "Platform/linux/vdir/VdirFileIndex.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>

namespace Platform::linux_backend::VdirFileIndex {

namespace {

// Bumped whenever what is kept, or how a file's events are worked out, changes: an index of
// another version is never read.
constexpr quint32 magic = 0x54564349; // "TVCI"
constexpr quint32 version = 4;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;
constexpr qsizetype digestSize = 32;

// Against a torn or damaged file, not an adversary (the index is the user's own, and read as
// data that may be anything): the quickest of the digests at hand.
QByteArray digestOf(const char* data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Blake2b_256);
}

// What an index is written and read with: the time zones its times name, each once, and the
// file the events come from, which most of their texts begin with.
struct Writer {
    QDataStream& out;
    QHash<QByteArray, qint32>& zones;
    QString path;
    QString folder;
};
struct Reader {
    QDataStream& in;
    const QList<QTimeZone>& zones;
    QString path;
    QString folder;
};

// An instant as its milliseconds and how it is told: in UTC, the local time, an offset or a
// zone. The toolkit's own form writes a zone's name with every time, ten times the bytes.
enum class TimeKind : quint8 { invalid, utc, local, offset, zone };

void put(Writer& w, const QDateTime& t)
{
    if (!t.isValid()) {
        w.out << quint8(TimeKind::invalid);
        return;
    }
    switch (t.timeSpec()) {
    case Qt::UTC:
        w.out << quint8(TimeKind::utc);
        break;
    case Qt::LocalTime:
        w.out << quint8(TimeKind::local);
        break;
    case Qt::OffsetFromUTC:
        w.out << quint8(TimeKind::offset) << qint32(t.offsetFromUtc());
        break;
    case Qt::TimeZone: {
        const QByteArray id = t.timeZone().id();
        auto found = w.zones.constFind(id);
        if (found == w.zones.constEnd())
            found = w.zones.insert(id, qint32(w.zones.size()));
        w.out << quint8(TimeKind::zone) << *found;
        break;
    }
    }
    w.out << qint64(t.toMSecsSinceEpoch());
}

bool take(Reader& r, QDateTime& t)
{
    quint8 kind = 0;
    r.in >> kind;
    qint32 detail = 0;
    qint64 ms = 0;
    switch (TimeKind(kind)) {
    case TimeKind::invalid:
        t = QDateTime();
        return r.in.status() == QDataStream::Ok;
    case TimeKind::utc:
        r.in >> ms;
        t = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
        break;
    case TimeKind::local:
        r.in >> ms;
        t = QDateTime::fromMSecsSinceEpoch(ms);
        break;
    case TimeKind::offset:
        r.in >> detail >> ms;
        t = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(detail));
        break;
    case TimeKind::zone:
        r.in >> detail >> ms;
        if (detail < 0 || detail >= r.zones.size())
            return false;
        t = QDateTime::fromMSecsSinceEpoch(ms, r.zones.at(detail));
        break;
    default:
        return false;
    }
    return r.in.status() == QDataStream::Ok;
}

// The folder part of a file's path, as a prefix of the texts that name it.
QString folderPart(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// A text as what follows the file's path or folder when it begins with one.
void put(Writer& w, const QString& text)
{
    if (text.startsWith(w.path)) {
        w.out << quint8(1) << text.mid(w.path.size());
    } else if (text.startsWith(w.folder)) {
        w.out << quint8(2) << text.mid(w.folder.size());
    } else {
        w.out << quint8(0) << text;
    }
}

bool take(Reader& r, QString& text)
{
    quint8 kind = 0;
    QString rest;
    r.in >> kind >> rest;
    if (kind > 2)
        return false;
    // The folder itself (every event's calendar) is shared, not copied.
    const QString& prefix = kind == 1 ? r.path : r.folder;
    text = kind == 0 ? rest : rest.isEmpty() ? prefix : prefix + rest;
    return r.in.status() == QDataStream::Ok;
}

template <typename W, typename T> void put(W& w, const std::optional<T>& value)
{
    w.out << value.has_value();
    if (value)
        put(w, *value);
}

template <typename R, typename T> bool take(R& r, std::optional<T>& value)
{
    bool has = false;
    r.in >> has;
    value.reset();
    if (!has)
        return r.in.status() == QDataStream::Ok;
    T read{};
    if (!take(r, read))
        return false;
    value = std::move(read);
    return true;
}

void put(Writer& w, double value)
{
    w.out << value;
}
bool take(Reader& r, double& value)
{
    r.in >> value;
    return r.in.status() == QDataStream::Ok;
}
void put(Writer& w, int value)
{
    w.out << qint32(value);
}
bool take(Reader& r, int& value)
{
    qint32 read = 0;
    r.in >> read;
    value = read;
    return r.in.status() == QDataStream::Ok;
}
void put(Writer& w, const QUrl& url)
{
    w.out << url;
}
bool take(Reader& r, QUrl& url)
{
    r.in >> url;
    return r.in.status() == QDataStream::Ok;
}

// A count read from the index, refused when it is negative or more than the bytes left could
// hold (each element takes at least one byte), so a damaged count cannot ask for gigabytes.
bool takeCount(QDataStream& in, qint32& count)
{
    in >> count;
    return in.status() == QDataStream::Ok && count >= 0 && count <= in.device()->bytesAvailable();
}

void put(Writer& w, const EventStoreEvent& e)
{
    put(w, e.identifier);
    w.out << e.title;
    put(w, e.start);
    put(w, e.end);
    w.out << e.isAllDay;
    put(w, e.calendarIdentifier);
    put(w, e.location);
    put(w, e.notes);
    put(w, e.url);
    w.out << qint32(e.recurrenceRules.size());
    for (const EventStoreRecurrenceRule& rule : e.recurrenceRules) {
        w.out << qint32(rule.frequency) << qint32(rule.interval);
        put(w, rule.occurrenceCount);
    }
    w.out << e.isDetached << e.isCancelled << qint32(e.alarms.size());
    for (const EventStoreAlarm& alarm : e.alarms) {
        put(w, alarm.relativeOffset);
        put(w, alarm.absoluteDate);
    }
    put(w, e.occurrenceDate);
}

bool take(Reader& r, EventStoreEvent& e)
{
    if (!take(r, e.identifier))
        return false;
    r.in >> e.title;
    if (!take(r, e.start) || !take(r, e.end))
        return false;
    r.in >> e.isAllDay;
    if (!take(r, e.calendarIdentifier) || !take(r, e.location) || !take(r, e.notes) ||
        !take(r, e.url))
        return false;
    qint32 rules = 0;
    if (!takeCount(r.in, rules))
        return false;
    for (qint32 i = 0; i < rules; ++i) {
        qint32 frequency = 0;
        qint32 interval = 0;
        EventStoreRecurrenceRule rule;
        r.in >> frequency >> interval;
        if (frequency < qint32(EventStoreFrequency::secondly) ||
            frequency > qint32(EventStoreFrequency::yearly) || !take(r, rule.occurrenceCount))
            return false;
        rule.frequency = EventStoreFrequency(frequency);
        rule.interval = interval;
        e.recurrenceRules << rule;
    }
    qint32 alarms = 0;
    r.in >> e.isDetached >> e.isCancelled;
    if (!takeCount(r.in, alarms))
        return false;
    for (qint32 i = 0; i < alarms; ++i) {
        EventStoreAlarm alarm;
        if (!take(r, alarm.relativeOffset) || !take(r, alarm.absoluteDate))
            return false;
        e.alarms << alarm;
    }
    return take(r, e.occurrenceDate);
}

// A file's notice: its kind, what it names and how many, the zones it read elsewhere.
void put(QDataStream& out, const std::optional<EventStoreReadNotice>& notice)
{
    out << notice.has_value();
    if (!notice)
        return;
    out << quint8(notice->kind) << notice->name << qint32(notice->count) << notice->limit
        << qint32(notice->zones.size());
    for (const EventStoreReadNotice::Zone& zone : notice->zones)
        out << zone.name << zone.readInUtc;
}

bool take(QDataStream& in, std::optional<EventStoreReadNotice>& notice)
{
    bool has = false;
    in >> has;
    notice.reset();
    if (!has)
        return in.status() == QDataStream::Ok;
    EventStoreReadNotice read;
    quint8 kind = 0;
    qint32 count = 0;
    qint32 zones = 0;
    in >> kind >> read.name >> count >> read.limit;
    if (kind > quint8(EventStoreReadNotice::Kind::notReadInTime) || !takeCount(in, zones))
        return false;
    read.kind = EventStoreReadNotice::Kind(kind);
    read.count = count;
    for (qint32 i = 0; i < zones; ++i) {
        EventStoreReadNotice::Zone zone;
        in >> zone.name >> zone.readInUtc;
        read.zones << zone;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    notice = std::move(read);
    return true;
}

} // namespace

bool holds(const VdirParsedFile& file)
{
    // A file with events needs no tree once they are worked out; one without any (too large,
    // not a calendar, over its budget) is kept as such. Only a series stepped through window
    // by window needs its tree.
    return file.singles.has_value() || !file.root;
}

QByteArray encode(const Files& files, const QTimeZone& zone)
{
    // The files first, then the zones their times named: read back in the other order. Each
    // file's events go in a block of their own, which a start reads only when a window needs
    // them.
    QByteArray body;
    QHash<QByteArray, qint32> zones;
    qint32 count = 0;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(streamVersion);
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            const VdirParsedFile& file = **it;
            if (!holds(file))
                continue;
            ++count;
            file.unpack();
            const std::lock_guard guard(file.use);
            out << it.key() << file.size << file.stamp.size << file.stamp.modifiedNs
                << file.stamp.inode << file.hasSeries << file.overBudget;
            put(out, file.notice);
            out << file.earliestStartMs << file.latestEndMs << file.singles.has_value();
            if (!file.singles)
                continue;
            QByteArray block;
            {
                QDataStream events(&block, QIODevice::WriteOnly);
                events.setVersion(streamVersion);
                Writer w{events, zones, it.key(), folderPart(it.key())};
                events << qint32(file.singles->size());
                for (const EventStoreEvent& e : *file.singles)
                    put(w, e);
                events << qint32(file.occurrences.size());
                for (const VdirOccurrence& o : file.occurrences) {
                    put(w, o.start);
                    put(w, o.end);
                    put(w, o.occurrenceDate);
                    events << qint64(o.like);
                }
            }
            out.writeBytes(block.constData(), uint(block.size()));
        }
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(streamVersion);
        QList<QByteArray> names(zones.size());
        for (auto it = zones.constBegin(); it != zones.constEnd(); ++it)
            names[*it] = it.key();
        out << magic << version << zone.id() << qint32(names.size());
        for (const QByteArray& name : names)
            out << name;
        out << count;
    }
    bytes += body;
    bytes += digestOf(bytes.constData(), bytes.size());
    return bytes;
}

std::optional<Files> decode(const QByteArray& bytes, const QTimeZone& zone)
{
    if (bytes.size() <= digestSize)
        return std::nullopt;
    const qsizetype payload = bytes.size() - digestSize;
    if (digestOf(bytes.constData(), payload) != bytes.right(digestSize))
        return std::nullopt;
    auto whole = std::make_shared<Whole>();
    whole->bytes = bytes;
    const QByteArray body = QByteArray::fromRawData(bytes.constData(), payload);
    QDataStream in(body);
    in.setVersion(streamVersion);
    quint32 readMagic = 0;
    quint32 readVersion = 0;
    QByteArray readZone;
    in >> readMagic >> readVersion;
    if (in.status() != QDataStream::Ok || readMagic != magic || readVersion != version)
        return std::nullopt;
    in >> readZone;
    qint32 zoneCount = 0;
    if (readZone != zone.id() || !takeCount(in, zoneCount))
        return std::nullopt;
    for (qint32 i = 0; i < zoneCount; ++i) {
        QByteArray name;
        in >> name;
        const QTimeZone named(name);
        if (in.status() != QDataStream::Ok || !named.isValid())
            return std::nullopt;
        whole->zones << named;
    }
    qint32 count = 0;
    if (!takeCount(in, count))
        return std::nullopt;
    Files files;
    files.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString path;
        bool hasSingles = false;
        auto file = std::make_shared<VdirParsedFile>();
        file->stamp.isFile = true;
        in >> path >> file->size >> file->stamp.size >> file->stamp.modifiedNs >>
            file->stamp.inode >> file->hasSeries >> file->overBudget;
        if (!take(in, file->notice))
            return std::nullopt;
        in >> file->earliestStartMs >> file->latestEndMs >> hasSingles;
        if (in.status() != QDataStream::Ok || path.isEmpty())
            return std::nullopt;
        if (hasSingles) {
            quint32 size = 0;
            in >> size;
            const qint64 offset = in.device()->pos();
            if (in.status() != QDataStream::Ok || size > in.device()->bytesAvailable() ||
                in.skipRawData(int(size)) != int(size))
                return std::nullopt;
            file->singles = QList<EventStoreEvent>();
            file->packed = std::make_shared<VdirParsedFile::Packed>(
                VdirParsedFile::Packed{whole, qsizetype(offset), qsizetype(size), path});
        }
        files.insert(path, std::move(file));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return files;
}

bool unpack(const VdirParsedFile::Packed& packed, QList<EventStoreEvent>& singles,
            QList<VdirOccurrence>& occurrences)
{
    const QByteArray block =
        QByteArray::fromRawData(packed.whole->bytes.constData() + packed.offset, packed.size);
    QDataStream in(block);
    in.setVersion(streamVersion);
    Reader r{in, packed.whole->zones, packed.path, folderPart(packed.path)};
    qint32 count = 0;
    if (!takeCount(in, count))
        return false;
    singles.resize(count);
    for (EventStoreEvent& e : singles) {
        if (!take(r, e))
            return false;
    }
    if (!takeCount(in, count))
        return false;
    occurrences.resize(count);
    for (VdirOccurrence& o : occurrences) {
        qint64 like = 0;
        if (!take(r, o.start) || !take(r, o.end) || !take(r, o.occurrenceDate))
            return false;
        in >> like;
        if (in.status() != QDataStream::Ok || like < 0 || like >= singles.size())
            return false;
        o.like = qsizetype(like);
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace Platform::linux_backend::VdirFileIndex

namespace Platform::linux_backend {

void VdirParsedFile::unpack() const
{
    const std::lock_guard guard(use);
    if (!packed)
        return;
    const std::shared_ptr<const Packed> from = std::move(packed);
    packed.reset();
    QList<EventStoreEvent> events;
    QList<VdirOccurrence> times;
    if (!VdirFileIndex::unpack(*from, events, times)) {
        // The index read whole (its digest held): only a fault of ours gets here.
        vdir::logOnce(QStringLiteral("%1: its events in the index of the calendar files did not "
                                     "read back")
                          .arg(from->path));
        events.clear();
        times.clear();
    }
    singles = std::move(events);
    occurrences = std::move(times);
}

} // namespace Platform::linux_backend
