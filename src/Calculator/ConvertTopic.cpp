#include "Calculator/ConvertTopic.h"

QList<ConvertTopic> ConvertTopic::menuOrder()
{
    QList<ConvertTopic> topics;
    for (const ConversionCategory& category : ConversionCategory::allCases()) {
        topics.append(unit(category));
        if (category.kind() == ConversionCategory::Kind::area)
            topics.append(currency());
    }
    return topics;
}

QString ConvertTopic::title() const
{
    return category_ ? category_->title() : QStringLiteral("Currency");
}

QString ConvertTopic::symbol() const
{
    return category_ ? category_->symbol() : QStringLiteral("dollarsign.circle");
}

QString ConvertTopic::defaultFromID() const
{
    return category_ ? category_->defaultFromID() : QStringLiteral("USD");
}

QString ConvertTopic::defaultToID() const
{
    return category_ ? category_->defaultToID() : QStringLiteral("EUR");
}
