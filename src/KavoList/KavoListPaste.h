#pragma once

// What a snippet puts on the pasteboard when it is pasted, from the panels or by text
// expansion: an image's bytes under their own type (a GIF stays GIF data), a formatted text's
// rich bytes with an RTF rendition and the plain text, a plain text alone. Main thread.

#include "KavoListKit/TextReplacement.h"
#include "Platform/Pasteboard.h"

#include <functional>
#include <optional>

namespace KavoListPaste {
using Writer = std::function<void(Platform::PasteboardBoard&)>;
// None for an image item without bytes.
std::optional<Writer> writer(const TextReplacement& item);
} // namespace KavoListPaste
