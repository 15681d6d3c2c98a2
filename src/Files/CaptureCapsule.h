#pragma once

#include "Files/FileClassifier.h"

#include <QString>
#include <QWidget>

#include <optional>

class FloatingDesktopState;
class QAbstractButton;
class QLabel;

// `CaptureCapsule`: the Capture button of the Screenshots category, and under it, when
// screenshots are saved to another folder than the one shown, where they go; when the last
// Capture found nothing to capture with, what to install.
class CaptureCapsule final : public QWidget {
    Q_OBJECT
public:
    static inline const QString help =
        QStringLiteral("Take a screenshot — Tolvane's floating tools step aside");

    explicit CaptureCapsule(FloatingDesktopState& state, QWidget* parent = nullptr);

    QAbstractButton* button() const { return button_; }
    // The location note, hidden when screenshots land in the folder shown.
    QLabel* note() const { return note_; }
    // Why the last Capture did nothing (the state's `captureProblem`), hidden while there is
    // no such reason; as wide as the capsule column, so it fits under the capsules too.
    QLabel* problem() const { return problem_; }
    static constexpr int problemWidth = 158;
    // "Screenshots save to <last component>", none when they land in `folder`.
    static std::optional<QString> noteText(const std::optional<QString>& location, bool savesHere);

private:
    void recolour();
    void showNote(const FloatingDesktopState& state);

    QAbstractButton* button_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* problem_ = nullptr;
    ScreenshotPreferences noted_; // what the note was made from
};
