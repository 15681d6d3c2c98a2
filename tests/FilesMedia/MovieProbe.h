#pragma once

#include <QString>

// What a movie file holds, read back through libavformat: the container, the codec of its
// video stream, how many frames it decodes to and how long it lasts.
struct MovieProbe {
    bool opened = false;
    QString container;  // libavformat's name list ("mov,mp4,m4a,3gp,3g2,mj2")
    QString majorBrand; // "isom" for MPEG-4, "qt  " for QuickTime
    QString codec;
    int frames = 0;
    double seconds = 0;
    int width = 0;
    int height = 0;

    static MovieProbe read(const QString& path);
};
