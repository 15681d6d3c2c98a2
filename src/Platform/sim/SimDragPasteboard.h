#pragma once

#include "Platform/DragPasteboard.h"

#include <QTimer>

namespace Platform::sim {

// A drag pasteboard a test fills: `startDrag` stands for another app (or ours) starting a drag
// with that text.
class SimDragPasteboard final : public DragPasteboard {
public:
    int changeCount() const override { return count_; }
    std::optional<Text> plainString(qsizetype maxBytes) const override
    {
        ++reads;
        if (!string_)
            return std::nullopt;
        const QByteArray bytes = string_->toUtf8();
        if (bytes.size() <= maxBytes)
            return Text{*string_, false};
        return Text{QString::fromUtf8(bytes.left(maxBytes)), true};
    }

    std::optional<QStringList> types() const override { return types_; }
    // The source answers `sourceAnswers` on the next turn of the event loop.
    void askSource(std::chrono::milliseconds, QObject* context,
                   std::function<void(bool)> done) override
    {
        ++asks;
        QTimer::singleShot(0, context, [done, answers = sourceAnswers] { done(answers); });
    }

    // A drag whose types are `types` (none: they cannot be read).
    void startDrag(std::optional<QString> string, std::optional<QStringList> types = std::nullopt)
    {
        string_ = std::move(string);
        types_ = std::move(types);
        ++count_;
        emit changed();
    }
    mutable int reads = 0;
    bool sourceAnswers = true;
    int asks = 0;

private:
    int count_ = 0;
    std::optional<QString> string_;
    std::optional<QStringList> types_;
};

} // namespace Platform::sim
