// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Writes one application icon picture as a PNG of a given size, scaled
// without smoothing so that the pixel art stays sharp:
//   velmora_icon_png SOURCE.xpm TARGET.png SIZE_PX

#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.xpm TARGET.png SIZE_PX\n", argv[0]);
        return 2;
    }
    const int sizePx = std::atoi(argv[3]);
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull() || sizePx < 1) {
        std::fprintf(stderr, "%s: cannot read %s or bad size %s\n", argv[0], argv[1], argv[3]);
        return 1;
    }
    // Pixel by pixel rather than QImage::scaled, which may use a thread pool.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage scaled(sizePx, sizePx, QImage::Format_ARGB32);
    for (int y = 0; y < sizePx; ++y) {
        for (int x = 0; x < sizePx; ++x) {
            scaled.setPixel(x, y,
                            argb.pixel(x * argb.width() / sizePx, y * argb.height() / sizePx));
        }
    }
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
