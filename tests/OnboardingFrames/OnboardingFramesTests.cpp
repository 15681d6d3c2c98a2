#include "Onboarding/OnboardingFrames.h"

#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class OnboardingFramesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        useFolder(folder.path());
    }
    void TearDown() override
    {
        OnboardingFramesFolder::install(nullptr);
        OnboardingFrames::resetForTesting();
        SimPlatformTest::TearDown();
    }
    // The lookups read this folder, with nothing kept of an earlier one.
    static void useFolder(const QString& path)
    {
        OnboardingFramesFolder::install(std::make_shared<FixedOnboardingFramesFolder>(path));
        OnboardingFrames::resetForTesting();
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void picture(const QString& stem, QColor color = Qt::red)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder.filePath(stem + QStringLiteral(".png")), "PNG"));
    }
    QStringList logged() const
    {
        QStringList out;
        for (const auto& entry : sim.log->entries)
            if (entry.category == QStringLiteral("onboarding"))
                out << entry.message;
        return out;
    }

    QTemporaryDir folder;
};

const QByteArray record = R"({"points": {"card0": [0.25, 0.5]},
  "rects": {"card1": [[0.1, 0.2], [0.3, 0.4]]}, "size": [400, 200]})";

TEST_F(OnboardingFramesTest, ReadsWhatTheCapturePassWrites)
{
    OnboardingFrameInfo info;
    info.size = QSizeF(352, 450);
    info.points = {{QStringLiteral("search"), QPointF(0.17, 0.05)}};
    info.rects = {{QStringLiteral("card1"), QRectF(0.03, 0.4, 0.94, 0.2)}};
    const QByteArray bytes =
        OnboardingFrames::encodeManifest({{QStringLiteral("clipboard-all"), info}});
    // Sorted members, one per line, as the file is committed.
    EXPECT_LT(bytes.indexOf("\"points\""), bytes.indexOf("\"rects\""));
    EXPECT_LT(bytes.indexOf("\"rects\""), bytes.indexOf("\"size\""));
    write(QStringLiteral("manifest.json"), bytes);
    EXPECT_EQ(OnboardingFrames::info(QStringLiteral("clipboard-all")), info);
    EXPECT_FALSE(OnboardingFrames::info(QStringLiteral("calc-tape")));
}

TEST_F(OnboardingFramesTest, ABadRecordIsSkippedAndLoggedWhileTheOthersStay)
{
    write(QStringLiteral("manifest.json"),
          "{\"calc-tape\": " + record + ",\n \"no-rects\": {\"points\": {}, \"size\": [1, 2]},\n" +
              " \"bad-point\": {\"points\": {\"a\": [1]}, \"rects\": {}, \"size\": [1, 2]},\n" +
              " \"Upper/../x\": " + record + ",\n \"wc-day\": " + record + "}");
    const auto& manifest = OnboardingFrames::manifest();
    EXPECT_EQ(manifest.size(), 2u);
    EXPECT_TRUE(manifest.contains(QStringLiteral("calc-tape")));
    EXPECT_TRUE(manifest.contains(QStringLiteral("wc-day")));
    EXPECT_EQ(logged().size(), 3) << logged().join(u'\n').toStdString();
}

TEST_F(OnboardingFramesTest, ATruncatedOrOversizedManifestReadsAsEmptyWithOneLine)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"truncated", "{\"calc-tape\": " + record.left(40)},
        {"over a megabyte", "{\"calc-tape\": " + record + ", \"x\": \"" +
                                QByteArray(OnboardingFrames::largestManifestBytes, 'a') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.log->entries.clear();
        OnboardingFrames::resetForTesting(); // read again
        write(QStringLiteral("manifest.json"), c.bytes);
        EXPECT_TRUE(OnboardingFrames::manifest().empty());
        EXPECT_EQ(logged().size(), 1);
        // Read once: a mended file changes nothing until the next launch.
        write(QStringLiteral("manifest.json"), "{\"calc-tape\": " + record + "}");
        EXPECT_TRUE(OnboardingFrames::manifest().empty());
    }
}

TEST_F(OnboardingFramesTest, FittingCentresKeepsTheShapeAndCapsTheScale)
{
    write(QStringLiteral("manifest.json"),
          "{\"calc-tape\": " + record +
              ", \"flat\": {\"points\": {}, \"rects\": {}, \"size\": [0, 50]}}");
    struct Case {
        const char* what;
        const char* name;
        QSizeF area;
        QRectF expected;
    };
    const Case cases[] = {
        {"room to spare: 1.6 times, centred", "calc-tape", {1000, 1000}, {180, 340, 640, 320}},
        {"as tall, half as wide: half size", "calc-tape", {200, 200}, {0, 50, 200, 100}},
        {"no record: the whole area", "nothing", {300, 100}, {0, 0, 300, 100}},
        {"zero width: as no record", "flat", {300, 100}, {0, 0, 300, 100}},
        {"zero area: empty at the origin", "calc-tape", {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OnboardingFrames::fitted(QString::fromLatin1(c.name), c.area, 1.6), c.expected);
    }
}

TEST_F(OnboardingFramesTest, PicturesAreDecodedOnceAndAMissingOneIsNamedOnceAndTriedAgain)
{
    picture(QStringLiteral("calc-tape-light"));
    const int before = OnboardingFrames::decodeCount();
    ASSERT_TRUE(OnboardingFrames::image(QStringLiteral("calc-tape"), false));
    ASSERT_TRUE(OnboardingFrames::image(QStringLiteral("calc-tape"), false));
    EXPECT_EQ(OnboardingFrames::decodeCount(), before + 1);
    EXPECT_FALSE(OnboardingFrames::image(QStringLiteral("calc-tape"), true));
    EXPECT_FALSE(OnboardingFrames::image(QStringLiteral("calc-tape"), true));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("picture missing: calc-tape-dark")})
        << "named once however often it is asked for";
    picture(QStringLiteral("calc-tape-dark"), Qt::black);
    const auto dark = OnboardingFrames::image(QStringLiteral("calc-tape"), true);
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->pixelColor(1, 1), QColor(Qt::black));
}

TEST_F(OnboardingFramesTest, NoNameReachesOutsideTheFolder)
{
    QDir(folder.path()).mkdir(QStringLiteral("inner"));
    useFolder(folder.filePath(QStringLiteral("inner")));
    picture(QStringLiteral("outside-light"));
    for (const char* name : {"../outside", "Calc", "calc tape", "", "calc/tape"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OnboardingFrames::isFrameName(QString::fromLatin1(name)));
        EXPECT_FALSE(OnboardingFrames::image(QString::fromLatin1(name), false));
    }
    EXPECT_TRUE(OnboardingFrames::isFrameName(QStringLiteral("nav-main")));
}

} // namespace
