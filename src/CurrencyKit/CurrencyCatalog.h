#pragma once

// The currencies the converter offers. The keyless rate service quotes 30 of them; the keyed
// service adds 123 more, offered only while a key is configured (the pickers would otherwise
// list currencies that never get a rate). Used by the converter's panels, its settings pane and
// the calculator's convert panel. Immutable; any thread.

#include <QList>
#include <QString>

#include <optional>

namespace CurrencyKit {

struct SupportedCurrency {
    QString code; // ISO 4217, three capital letters; also the identity
    QString name; // English
    QString flag; // one emoji

    const QString& id() const { return code; }
    friend bool operator==(const SupportedCurrency&, const SupportedCurrency&) = default;
};

namespace CurrencyCatalog {
// The keyless service's 30, alphabetical by code.
const QList<SupportedCurrency>& frankfurter();
// The 30, then the keyed service's further 123 (alphabetical among themselves): 153.
const QList<SupportedCurrency>& extended();
// `extended()` with a key, else `frankfurter()`.
const QList<SupportedCurrency>& all(bool keyConfigured);
// The entry of `code` in `list`, or none.
std::optional<SupportedCurrency> find(const QList<SupportedCurrency>& list, const QString& code);
// The flag of a code: its first two letters as regional indicators, with the five exceptions
// (ANG Curaçao, XPF French Polynesia, XAF/XOF the Europe-Africa globe, XCD the Americas globe).
QString flag(const QString& code);
// Shown for a code the catalogue lacks.
inline const QString unknownFlag = QString::fromUtf8("\xF0\x9F\x8F\xB3\xEF\xB8\x8F");
} // namespace CurrencyCatalog

} // namespace CurrencyKit
