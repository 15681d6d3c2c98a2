#pragma once

#include "Platform/Screenshots.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform::linux_backend {

// The desktop's screenshot tools: the save folder from the GSettings key "auto-save-directory"
// of the screenshot tool's schema when that schema is installed, else "Screenshots" in the
// user's pictures folder when there is one; captures by the first installed of the desktops'
// screenshot programs, else the desktop portal's interactive Screenshot.
class DesktopScreenshots final : public Screenshots {
public:
    std::optional<QString> saveFolder(const QString& configFolder,
                                      const QString& home) const override;
    bool canCapture() const override;
    QStringList programs() const override;
    bool capture(const QString& folder, std::function<void()> ended) override;
};

// The file a capture taken at `at` is saved as in `folder`: "Screenshot from <date> <time>.png"
// (a name the Screenshots category knows), or with " (2)", " (3)" … while that name is taken,
// by a dangling link too.
QString captureFile(const QString& folder, const QDateTime& at);

// How `program` (one of `programs()`) starts a capture of an area the user drags out that it
// saves as `file` without asking; none for a program that cannot be told the file.
std::optional<QStringList> captureArguments(const QString& program, const QString& file);

// Moves the picture another program saved at `saved` into `folder`, under its own name or the
// first free one beside it, never over a file there: only a regular file (not a link), in one
// rename. The new path, or empty when nothing was moved.
QString moveInto(const QString& saved, const QString& folder);

} // namespace Platform::linux_backend
