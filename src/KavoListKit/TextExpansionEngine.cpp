#include "KavoListKit/TextExpansionEngine.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace {

// The positions where each character (grapheme cluster) of `text` begins.
std::vector<qsizetype> characterStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.position(); at >= 0 && at < text.size();
         at = finder.toNextBoundary())
        starts.push_back(at);
    return starts;
}

bool typesNothing(const QString& text)
{
    // Escape, Delete and other control characters come from keys that edit or leave, not type;
    // tab and the line ends are triggers.
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
            return true;
    }
    return false;
}

} // namespace

const QString& TextExpansionEngine::triggerCharacters()
{
    static const QString characters = QStringLiteral(" \t\r\n.,!?;:)\"'");
    return characters;
}

int TextExpansionEngine::characterCount(const QString& text)
{
    return static_cast<int>(characterStarts(text).size());
}

std::optional<TextExpansionEngine::Trigger> TextExpansionEngine::keyPressed(const KeyPress& press)
{
    if (press.chord) {
        buffer_.clear();
        return std::nullopt;
    }
    switch (press.kind) {
    case KeyPress::Kind::modifier:
        return std::nullopt;
    case KeyPress::Kind::noText:
        buffer_.clear();
        return std::nullopt;
    case KeyPress::Kind::backSpace: {
        const auto starts = characterStarts(buffer_);
        if (!starts.empty())
            buffer_.truncate(starts.back());
        return std::nullopt;
    }
    case KeyPress::Kind::text:
        break;
    }
    if (press.text.isEmpty())
        return std::nullopt;
    if (typesNothing(press.text)) {
        buffer_.clear();
        return std::nullopt;
    }
    if (press.text.size() == 1 && triggerCharacters().contains(press.text.at(0))) {
        if (buffer_.isEmpty())
            return std::nullopt;
        Trigger trigger{buffer_, characterCount(buffer_), press.text};
        buffer_.clear();
        return trigger;
    }
    buffer_ += press.text;
    const auto starts = characterStarts(buffer_);
    if (starts.size() > static_cast<size_t>(bufferLimit))
        buffer_.remove(0, starts.at(starts.size() - bufferLimit));
    return std::nullopt;
}
