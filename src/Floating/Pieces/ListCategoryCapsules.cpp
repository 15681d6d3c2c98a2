#include "Floating/Pieces/ListCategoryCapsules.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CollectionCapsule.h"

#include <QHBoxLayout>

ListCategoryCapsules::Capsule ListCategoryCapsules::capsule(KavoListCategory category)
{
    const auto only = [](const QString& title) { return QStringLiteral("Show only ") + title; };
    switch (category) {
    case KavoListCategory::all:
        return {QStringLiteral("All"), QStringLiteral("square.stack"),
                QStringLiteral("Show everything"), QStringLiteral("all")};
    case KavoListCategory::text:
        return {QStringLiteral("Text"), QStringLiteral("text.alignleft"),
                only(QStringLiteral("Text")), QStringLiteral("text")};
    case KavoListCategory::images:
        return {QStringLiteral("Images"), QStringLiteral("photo"), only(QStringLiteral("Images")),
                QStringLiteral("images")};
    case KavoListCategory::gifs:
        return {QStringLiteral("GIFs"), QStringLiteral("sparkles.rectangle.stack"),
                only(QStringLiteral("GIFs")), QStringLiteral("gifs")};
    }
    return {};
}

ListCategoryCapsules::ListCategoryCapsules(Counts counts, KavoListCategory selected,
                                           QString testPrefix, QWidget* parent)
    : QWidget(parent), counts_(std::move(counts)), selected_(selected),
      testPrefix_(std::move(testPrefix))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (KavoListCategory category : allKavoListCategories) {
        const Capsule values = capsule(category);
        auto* button = new CollectionCapsule(
            values.title, values.symbol, count(counts_, category), category == selected_, false,
            values.help, [this, category] { choose(category); }, this);
        button->setDrawScale(capsuleScale);
        PanelDecoration::testFrame(button, testFrameName(testPrefix_, category));
        layout->addWidget(button, 0, Qt::AlignVCenter);
        capsules_.append(button);
    }
}

CollectionCapsule* ListCategoryCapsules::capsuleFor(KavoListCategory category) const
{
    return capsules_.value(static_cast<int>(category));
}

void ListCategoryCapsules::setSelected(KavoListCategory category)
{
    selected_ = category;
    for (KavoListCategory each : allKavoListCategories)
        capsuleFor(each)->setSelected(each == selected_);
}

void ListCategoryCapsules::setCounts(const Counts& counts)
{
    counts_ = counts;
    for (KavoListCategory each : allKavoListCategories)
        capsuleFor(each)->setCount(count(counts_, each));
}

void ListCategoryCapsules::choose(KavoListCategory category)
{
    setSelected(category);
    emit categoryChosen(category);
}
