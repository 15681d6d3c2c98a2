#include "Floating/StatusItems/GridProbes.h"
#include "Support/SimPlatform.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The keys of every object of a JSON text, in the order the text writes them, one list per
// object (in the order the objects close).
QList<QStringList> keysAsWritten(const QString& text)
{
    QList<QStringList> closed;
    QList<QStringList> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            open.append(QStringList());
        } else if (c == u'}') {
            closed.append(open.takeLast());
        } else if (c == u'"') {
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != u'"')
                end += text[end] == u'\\' ? 2 : 1;
            const QString string = text.mid(i + 1, end - i - 1);
            qsizetype after = end + 1;
            while (after < text.size() && text[after].isSpace())
                ++after;
            if (after < text.size() && text[after] == u':' && !open.isEmpty())
                open.last().append(string);
            i = end;
        }
    }
    return closed;
}

GridProbes::Probe probe(GridProbes::Kind kind, const QString& name, const QString& area, double x,
                        double y, std::optional<QString> edge = std::nullopt)
{
    GridProbes::Probe p;
    p.kind = kind;
    p.name = name;
    p.area = area;
    p.edge = std::move(edge);
    p.inset = 20;
    p.x = x;
    p.y = y;
    p.width = 100;
    p.height = 50;
    return p;
}

QJsonObject readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class GridProbesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        GridProbes::resetEnabledForTesting();
        GridProbes::shared().clearForTesting();
    }
    void TearDown() override
    {
        GridProbes::shared().clearForTesting();
        GridProbes::resetEnabledForTesting();
        SimPlatformTest::TearDown();
    }
    GridProbes& probes() { return GridProbes::shared(); }
    QUuid one = QUuid::createUuid();
    QUuid two = QUuid::createUuid();
};

TEST_F(GridProbesTest, ProbingIsOnWithAnySnapshotValueOrAGridOfExactlyOne)
{
    struct Case {
        const char* name;
        std::optional<QString> snapshot;
        std::optional<QString> grid;
        bool probing;
        bool overlay;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, false, false},
        {"an empty snapshot value", QString(), std::nullopt, true, false},
        {"a snapshot folder", QStringLiteral("/tmp/shots"), std::nullopt, true, false},
        {"grid 1", std::nullopt, QStringLiteral("1"), true, true},
        {"grid with a word", std::nullopt, QStringLiteral("yes"), false, false},
        {"grid 01", std::nullopt, QStringLiteral("01"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment.clear();
        if (c.snapshot)
            setEnv(QStringLiteral("APP_SNAPSHOT"), *c.snapshot);
        if (c.grid)
            setEnv(QStringLiteral("APP_GRID"), *c.grid);
        GridProbes::resetEnabledForTesting();
        EXPECT_EQ(GridProbes::enabled(), c.probing);
        EXPECT_EQ(GridOverlay::enabled(), c.overlay);
        // Read once: a change later in the run is not seen.
        setEnv(QStringLiteral("APP_GRID"), QStringLiteral("1"));
        EXPECT_EQ(GridProbes::enabled(), c.probing);
    }
}

TEST_F(GridProbesTest, TheFileListsProbesByAreaThenRowThenColumnWithSortedKeys)
{
    using K = GridProbes::Kind;
    probes().update(probe(K::probe, "b", "calc", 200, 10), one);
    probes().update(probe(K::probe, "a", "calc", 50, 10), one);
    probes().update(probe(K::probe, "top", "calc", 300, 5, QStringLiteral("top")), one);
    probes().update(probe(K::area, "C", "Calc", 0, 99), one);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calculator-light-layout.json"));
    probes().write(path, QSizeF(480, 320));

    const auto top = readFile(path);
    EXPECT_EQ(top.value("window").toObject(), (QJsonObject{{"height", 320}, {"width", 480}}));
    const auto list = top.value("probes").toArray();
    ASSERT_EQ(list.size(), 4);
    QStringList names;
    for (const auto& v : list)
        names << v.toObject().value("name").toString();
    // An upper-case area comes before the same letter in lower case.
    EXPECT_EQ(names, (QStringList{"C", "top", "a", "b"}));
    EXPECT_FALSE(list[0].toObject().contains("edge"));
    EXPECT_EQ(list[1].toObject().value("edge"), "top");
    EXPECT_EQ(GridProbes::Probe::fromJson(list[2].toObject()),
              probe(K::probe, "a", "calc", 50, 10));

    // The keys of every object are in ascending order in the text itself.
    const QList<QStringList> objects =
        keysAsWritten(QString::fromUtf8(probes().document(QSizeF(480, 320))));
    // The window, the four probes and the document itself.
    ASSERT_EQ(objects.size(), 6);
    for (const QStringList& keys : objects) {
        SCOPED_TRACE(keys.join(u' ').toStdString());
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(keys, sorted);
    }
    // The probe with an edge writes every key there is.
    EXPECT_TRUE(objects.contains(
        QStringList{"area", "edge", "height", "inset", "kind", "name", "width", "x", "y"}));
    EXPECT_EQ(objects.last(), (QStringList{"probes", "window"}));
}

TEST_F(GridProbesTest, TheLastReporterOwnsAKeyAndOnlyTheOwnerRemovesIt)
{
    using K = GridProbes::Kind;
    probes().update(probe(K::area, "calculator", "calculator", 0, 0), one);
    probes().update(probe(K::area, "calculator", "calculator", 10, 0), two);
    EXPECT_EQ(probes().probes().size(), 1);
    probes().remove(K::area, "calculator", one);
    ASSERT_EQ(probes().probes().size(), 1);
    EXPECT_EQ(probes().probes().value("area:calculator").x, 10);
    // The kind is part of the key.
    probes().remove(K::probe, "calculator", two);
    EXPECT_EQ(probes().probes().size(), 1);
    probes().remove(K::area, "calculator", two);
    EXPECT_TRUE(probes().probes().isEmpty());
}

TEST_F(GridProbesTest, WritingWithoutProbesOrIntoAMissingFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty-layout.json");
    probes().write(path, QSizeF(0, 0));
    EXPECT_EQ(readFile(path), (QJsonObject{{"probes", QJsonArray()},
                                           {"window", QJsonObject{{"height", 0}, {"width", 0}}}}));
    probes().write(dir.filePath("missing/x-layout.json"), QSizeF(1, 1));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/x-layout.json")));
}

TEST_F(GridProbesTest, OnlyATrailingPngBecomesTheLayoutSuffix)
{
    struct Case {
        const char* shot;
        const char* layout;
    };
    const Case cases[] = {
        {"/tmp/out/calculator-light.png", "/tmp/out/calculator-light-layout.json"},
        {"/tmp/x.png/calculator-light.png", "/tmp/x.png/calculator-light-layout.json"},
        {"/tmp/x.png/picture", "/tmp/x.png/picture-layout.json"},
        {"/tmp/out/a.png.png", "/tmp/out/a.png-layout.json"},
        {"out//timer-dark.png", "out//timer-dark-layout.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        EXPECT_EQ(GridProbes::layoutPath(QString::fromLatin1(c.shot)), c.layout);
    }

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("x.png");
    const QString shot = dir.filePath("x.png/timer-light.png");
    QWidget window;
    window.resize(300, 200);
    probes().writeBeside(shot, &window);
    EXPECT_TRUE(QFileInfo(dir.filePath("x.png")).isDir());
    EXPECT_EQ(readFile(dir.filePath("x.png/timer-light-layout.json")).value("window").toObject(),
              (QJsonObject{{"height", 200}, {"width", 300}}));
    probes().writeBeside(dir.filePath("none.png"), nullptr);
    EXPECT_EQ(readFile(dir.filePath("none-layout.json")).value("window").toObject(),
              (QJsonObject{{"height", 0}, {"width", 0}}));
}

TEST_F(GridProbesTest, AProbedWidgetReportsItsFrameInItsWindowWhileShown)
{
    setEnv(QStringLiteral("APP_SNAPSHOT"), QString());
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* inner = new QWidget(window.get());
    inner->setGeometry(10, 15, 380, 270);
    auto* panel = new QWidget(inner);
    panel->setGeometry(10, 15, 200, 100);
    GridProbeModifier::apply(panel, GridProbes::Kind::area, "calculator", "calculator",
                             std::nullopt, 20);
    EXPECT_TRUE(probes().probes().isEmpty()); // not laid out on screen yet
    window->show();

    auto expected = probe(GridProbes::Kind::area, "calculator", "calculator", 20, 30);
    expected.width = 200;
    expected.height = 100;
    EXPECT_EQ(probes().probes().value("area:calculator"), expected);

    // A parent that moves moves the probe; the count stays one.
    inner->move(30, 15);
    EXPECT_EQ(probes().probes().value("area:calculator").x, 40);
    panel->resize(220, 100);
    EXPECT_EQ(probes().probes().value("area:calculator").width, 220);
    EXPECT_EQ(probes().probes().size(), 1);

    // A second instance takes the key over; the first one going leaves it in place.
    auto* again = new QWidget(inner);
    again->setGeometry(0, 0, 50, 50);
    GridProbeModifier::apply(again, GridProbes::Kind::area, "calculator", "calculator",
                             std::nullopt, 20);
    again->show();
    EXPECT_EQ(probes().probes().value("area:calculator").width, 50);
    delete panel;
    EXPECT_EQ(probes().probes().size(), 1);
    again->hide();
    EXPECT_TRUE(probes().probes().isEmpty());
}

TEST_F(GridProbesTest, WithProbingOffAProbedWidgetReportsNothing)
{
    QWidget window;
    window.resize(100, 100);
    auto* panel = new QWidget(&window);
    GridProbeModifier::apply(panel, GridProbes::Kind::area, "calculator", "calculator",
                             std::nullopt, 20);
    window.show();
    EXPECT_TRUE(probes().probes().isEmpty());
    EXPECT_TRUE(panel->children().isEmpty());
}
