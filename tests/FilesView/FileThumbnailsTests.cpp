#include "FilesViewSupport.h"

#include "Files/FileThumbnailView.h"

namespace {

QImage picture(const QColor& color)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

using FileThumbnailsTest = FilesViewTest;

TEST_F(FileThumbnailsTest, KeysNameThePathTheChangeAndTheWholePointSize)
{
    const qint64 reference = 978307200000; // 1 January 2001
    struct Case {
        const char* name;
        std::optional<QDateTime> modified;
        QSizeF size;
        const char* key;
    } cases[] = {
        {"no change date", std::nullopt, {120, 90}, "/d/a.png|0.0|120x90"},
        {"whole seconds",
         QDateTime::fromMSecsSinceEpoch(reference + 10000, Qt::UTC),
         {120.9, 90.5},
         "/d/a.png|10.0|120x90"},
        {"a fraction",
         QDateTime::fromMSecsSinceEpoch(reference + 786000000250, Qt::UTC),
         {156, 124},
         "/d/a.png|786000000.25|156x124"},
        {"before the reference",
         QDateTime::fromMSecsSinceEpoch(reference - 1500, Qt::UTC),
         {64, 64},
         "/d/a.png|-1.5|64x64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileThumbnails::key(
                      entry(QStringLiteral("/d/a.png"), FileCategory::images, c.modified), c.size),
                  QLatin1String(c.key));
    }
}

TEST_F(FileThumbnailsTest, OneRequestRunsPerKeyAndAFailureIsNotKept)
{
    sim.thumbnails->holdReplies = true;
    const FileEntry file = entry(QStringLiteral("/d/a.png"));
    QObject context;
    int answers = 0;
    const auto ask = [&] {
        FileThumbnails::thumbnail(file, {156, 124}, 2.0, &context, [&](const QImage& image) {
            ++answers;
            EXPECT_TRUE(image.isNull());
        });
    };
    ask();
    ask();
    EXPECT_EQ(FileThumbnails::requests(), 1);
    EXPECT_EQ(sim.thumbnails->asked.size(), 1);
    sim.thumbnails->replyAll();
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(FileThumbnails::cached(FileThumbnails::key(file, {156, 124})));
    ask(); // no picture was kept, so this asks again
    EXPECT_EQ(FileThumbnails::requests(), 2);

    // Another size is another key.
    sim.thumbnails->pictures.insert(QStringLiteral("/d/a.png"), picture(Qt::red));
    sim.thumbnails->replyAll();
    FileThumbnails::thumbnail(file, {80, 60}, 1.0, &context, [](const QImage&) {});
    EXPECT_EQ(FileThumbnails::requests(), 3);
}

TEST_F(FileThumbnailsTest, ACachedPictureAnswersAtOnceWithoutARequest)
{
    const FileEntry file = entry(QStringLiteral("/d/a.png"));
    sim.thumbnails->pictures.insert(QStringLiteral("/d/a.png"), picture(Qt::red));
    QObject context;
    QImage first;
    FileThumbnails::thumbnail(file, {156, 124}, 1.0, &context,
                              [&](const QImage& image) { first = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.isNull(); }));
    // The picture is asked at the card's pixel size.
    EXPECT_LE(first.width(), 156);
    QImage second;
    FileThumbnails::thumbnail(file, {156, 124}, 1.0, &context,
                              [&](const QImage& image) { second = image; });
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(FileThumbnails::requests(), 1);

    // A changed file is another key.
    const FileEntry touched = entry(QStringLiteral("/d/a.png"), FileCategory::images,
                                    QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC));
    FileThumbnails::thumbnail(touched, {156, 124}, 1.0, &context, [](const QImage&) {});
    EXPECT_EQ(FileThumbnails::requests(), 2);
}

TEST_F(FileThumbnailsTest, TheViewShowsTheIconFadedUntilTheLookupEnds)
{
    sim.thumbnails->holdReplies = true;
    struct Case {
        const char* name;
        bool hasPicture;
    } cases[] = {{"no picture", false}, {"a picture", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileThumbnails::resetForTesting();
        sim.thumbnails->pictures.clear();
        if (c.hasPicture)
            sim.thumbnails->pictures.insert(QStringLiteral("/d/a.png"), picture(Qt::blue));
        FileThumbnailView view(entry(QStringLiteral("/d/a.png")), {156, 124});
        EXPECT_EQ(FileThumbnails::requests(), 0); // nothing is asked before it is shown
        view.show();
        EXPECT_EQ(FileThumbnails::requests(), 1);
        EXPECT_FALSE(view.isLoaded());
        EXPECT_DOUBLE_EQ(view.iconOpacity(), FileThumbnailView::waitingIconOpacity);
        sim.thumbnails->replyAll();
        EXPECT_TRUE(view.isLoaded());
        EXPECT_EQ(view.image().isNull(), !c.hasPicture);
        EXPECT_DOUBLE_EQ(view.iconOpacity(), 1.0);
        EXPECT_FALSE(view.grab().isNull());
    }
    // A second view of a cached picture shows it at once, without fading in.
    FileThumbnailView again(entry(QStringLiteral("/d/a.png")), {156, 124});
    again.show();
    EXPECT_TRUE(again.isLoaded());
    EXPECT_FALSE(again.image().isNull());
    EXPECT_DOUBLE_EQ(again.imageOpacity(), 1.0);
    EXPECT_EQ(FileThumbnails::requests(), 1);
}

TEST_F(FileThumbnailsTest, MoviesCarryThePlayBadgeOverPictureAndIconAlike)
{
    for (FileCategory category : {FileCategory::movies, FileCategory::images, FileCategory::pdfs}) {
        SCOPED_TRACE(FileCategories::rawValue(category).toStdString());
        FileThumbnailView view(entry(QStringLiteral("/d/clip.mp4"), category), {156, 124});
        EXPECT_EQ(view.showsPlayBadge(), category == FileCategory::movies);
    }
}
