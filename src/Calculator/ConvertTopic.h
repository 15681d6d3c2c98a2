#pragma once

// What the calculator's convert panel converts: the units of one category, or currencies.

#include "ConversionKit/ConversionCategory.h"

#include <QList>
#include <QString>

#include <optional>

class ConvertTopic {
public:
    static ConvertTopic unit(ConversionCategory category) { return ConvertTopic(category); }
    static ConvertTopic currency() { return ConvertTopic(std::nullopt); }
    // Alphabetical by title: Area, Currency, Length … Weight.
    static QList<ConvertTopic> menuOrder();

    bool isCurrency() const { return !category_.has_value(); }
    const std::optional<ConversionCategory>& category() const { return category_; }
    QString title() const;
    QString symbol() const;
    // The pair chosen when the user switches to this topic: USD → EUR, or the category's first
    // and second units.
    QString defaultFromID() const;
    QString defaultToID() const;

    friend bool operator==(const ConvertTopic&, const ConvertTopic&) = default;

private:
    explicit ConvertTopic(std::optional<ConversionCategory> category) : category_(category) {}
    std::optional<ConversionCategory> category_;
};
