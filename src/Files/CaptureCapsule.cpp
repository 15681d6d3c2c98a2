#include "Files/CaptureCapsule.h"

#include "Files/FloatingDesktopState.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr FloatingSurfaces::Style captureButtonSurface{16, 0.42};
constexpr FloatingSurfaces::Style captureNoteSurface{8, 0.4};

QString folderPath(const FloatingDesktopState& state)
{
    return state.index().source().folder.toLocalFile();
}

// The Capture button: the symbol and "Capture" in the theme's text highlight on a capsule.
class CaptureButton final : public QAbstractButton {
public:
    static constexpr int height = 32;
    static constexpr int padding = 14;
    static constexpr int symbolSize = 15;
    static constexpr int gap = 6;

    explicit CaptureButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Capture"));
        QFont font = PanelDecoration::calloutFont();
        font.setWeight(QFont::DemiBold);
        setFont(font);
        setFixedSize(sizeHint());
        setCursor(Qt::ArrowCursor);
    }
    QSize sizeHint() const override
    {
        return {2 * padding + symbolSize + gap + fontMetrics().horizontalAdvance(text()), height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // From the panel's appearance, not the palette: the button is made before it joins
        // the panel and would keep the light palette's answer.
        const QColor ink = PanelDecoration::theme(this).accentText().resolve(
            FloatingEnvironment::colorAppearance(this));
        const QRectF glyph(padding, (height - symbolSize) / 2.0, symbolSize, symbolSize);
        painter.drawPixmap(glyph.topLeft(),
                           Platform::symbolPixmap(QStringLiteral("camera.viewfinder"),
                                                  QSize(symbolSize, symbolSize), ink,
                                                  devicePixelRatioF()));
        painter.setPen(ink);
        painter.drawText(QRectF(padding + symbolSize + gap, 0, width(), height),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    bool hitButton(const QPoint& pos) const override
    {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height / 2.0, height / 2.0);
        return capsule.contains(pos);
    }
};

} // namespace

std::optional<QString> CaptureCapsule::noteText(const std::optional<QString>& location,
                                                bool savesHere)
{
    if (!location || savesHere)
        return std::nullopt;
    return QStringLiteral("Screenshots save to ") +
           QFileInfo(QDir::cleanPath(*location)).fileName();
}

CaptureCapsule::CaptureCapsule(FloatingDesktopState& state, QWidget* parent) : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->setAlignment(Qt::AlignHCenter);
    button_ = new CaptureButton(this);
    button_->setToolTip(help);
    PanelDecoration::surface(button_, captureButtonSurface);
    PanelDecoration::testFrame(button_, QStringLiteral("desktop.capture"));
    connect(button_, &QAbstractButton::clicked, this, [&state] { state.capture(); });
    stack->addWidget(button_, 0, Qt::AlignHCenter);

    note_ = new QLabel(this);
    QFont font = PanelDecoration::captionFont();
    font.setPointSizeF(font.pointSizeF() * 11.0 / 12.0);
    note_->setFont(font);
    note_->setContentsMargins(8, 3, 8, 3);
    PanelDecoration::surface(note_, captureNoteSurface);
    stack->addWidget(note_, 0, Qt::AlignHCenter);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("desktop.capture.problem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setFixedWidth(problemWidth);
    problem_->setFont(PanelDecoration::captionFont());
    problem_->setContentsMargins(8, 4, 8, 4);
    PanelDecoration::surface(problem_, captureNoteSurface);
    stack->addWidget(problem_, 0, Qt::AlignHCenter);
    recolour();
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, &CaptureCapsule::recolour);
    const auto showProblem = [this, &state] {
        const auto& reason = state.captureProblem();
        problem_->setText(reason.value_or(QString()));
        // All of its lines, whatever the panel's layout makes of a wrapping text (an empty
        // label has no height for a width: -1, which no widget may take).
        problem_->setFixedHeight(std::max(0, problem_->heightForWidth(problemWidth)));
        if (reason.has_value() == problem_->isVisibleTo(this))
            return;
        problem_->setVisible(reason.has_value());
        if (reason)
            PanelDecoration::testFrame(problem_, QStringLiteral("desktop.capture.problem"));
        // The panel fits its content: let it grow (or shrink back) around the message.
        if (QWidget* top = window(); top && top != this)
            top->adjustSize();
    };
    problem_->setVisible(false);
    showProblem();
    connect(&state, &FloatingDesktopState::changed, this, showProblem);
    // The preferences are read again at each opening, in the background: the note follows
    // once the answer differs from what it shows.
    showNote(state);
    connect(&state, &FloatingDesktopState::changed, this, [this, &state] {
        if (state.screenshots() == noted_)
            return;
        showNote(state);
        if (QWidget* top = window(); top && top != this)
            top->adjustSize();
    });
}

void CaptureCapsule::showNote(const FloatingDesktopState& state)
{
    noted_ = state.screenshots();
    const auto text = noteText(noted_.location, noted_.savesTo(folderPath(state)));
    note_->setText(text.value_or(QString()));
    note_->setVisible(text.has_value());
}

void CaptureCapsule::recolour()
{
    // The capsule is made before it joins the panel, so its palette is not yet the
    // appearance's: the colours come from the panel's appearance instead.
    const auto appearance = FloatingEnvironment::colorAppearance(this);
    const auto paint = [](QLabel* label, const QColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    paint(note_, FloatingStyle::secondaryLabel().resolve(appearance));
    paint(problem_, FloatingStyle::primaryLabel().resolve(appearance));
    button_->update();
}
