#pragma once

// Readable GoogleTest output for the Qt types tests compare.

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    constexpr qsizetype shown = 80;
    *out << '"' << bytes.left(shown).toStdString() << (bytes.size() > shown ? "...\"" : "\"")
         << " (" << bytes.size() << " bytes)";
}
