/*
 * Builds a recipe whose lambda, run later, draws a rounded box in the given colour, a thin white
 * border and the name in white.
 */
#pragma once

#include "art.h"

namespace tindaro::assetgen {

// A plain labelled box: the first cut of a picture.
inline PictureRecipe simplePicture(const QString& name, int w, int h, QColor colour,
                                   bool transparent = false) {
    return {name, QSize(w, h), transparent, [=] {
                QImage img = canvas(w, h);
                QPainter p(&img);
                prepare(p);
                p.setBrush(colour);
                p.setPen(QPen(Qt::white, 1));
                // The 0.5 offsets centre the one-pixel pen on whole pixels, keeping the border
                // inside the canvas.
                p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
                p.fillPath(
                    placedText(name, font(Face::Serif, 12, true), QRectF(2, 2, w - 4, h - 4)),
                    Qt::white);
                return img;
            }};
}

} // namespace tindaro::assetgen
