#pragma once

#include <QString>

#include <optional>

// The beats of an onboarding picture. A scene plays a list of cues one after another; each cue
// shows a captured frame or a small live demo (`CueMoment`), and may add a ring, a resting or
// clicking pointer, a key hint and a caption. The content lists build them; the frame scene and
// its overlay read them. Plain values.

// The live demo a cue shows above the pictures.
struct CueMoment {
    enum class Kind { expansion, menuBarIcons, desktop, devices };
    Kind kind = Kind::expansion;
    int step = 0;                 // expansion: the demo's phase
    int focus = 0;                // menuBarIcons: 0 the app's icon, 1 the Shelf's, -1 neither
    std::optional<QString> frame; // desktop: the frame shown over the desktop, if any
    bool click = false;           // desktop: the menu-bar icon is clicked
    QString mac;                  // devices: the frame on this computer
    QString otherMac;             // devices: the frame on the other computer

    static CueMoment expansion(int step)
    {
        CueMoment m;
        m.kind = Kind::expansion;
        m.step = step;
        return m;
    }
    static CueMoment menuBarIcons(int focus)
    {
        CueMoment m;
        m.kind = Kind::menuBarIcons;
        m.focus = focus;
        return m;
    }
    static CueMoment desktop(std::optional<QString> frame, bool click)
    {
        CueMoment m;
        m.kind = Kind::desktop;
        m.frame = std::move(frame);
        m.click = click;
        return m;
    }
    static CueMoment devices(QString mac, QString otherMac)
    {
        CueMoment m;
        m.kind = Kind::devices;
        m.mac = std::move(mac);
        m.otherMac = std::move(otherMac);
        return m;
    }

    friend bool operator==(const CueMoment&, const CueMoment&) = default;
};

// One beat. Every field is independent; `pointer` and `ring` name entries of the frame's
// manifest record and so take effect only together with `frame`.
struct FrameCue {
    struct Keys {
        QString text;
        std::optional<QString> shortcut; // the label alone when absent
        friend bool operator==(const Keys&, const Keys&) = default;
    };

    std::optional<QString> frame;
    std::optional<CueMoment> moment;
    std::optional<QString> pointer;
    bool click = false;
    std::optional<Keys> keys;
    std::optional<QString> caption;
    std::optional<QString> ring;

    friend bool operator==(const FrameCue&, const FrameCue&) = default;
};
