#include "simple.h"

namespace tindaro::assetgen {

void addSymbolPictures(Pictures& out) {
    for (int r = 1; r <= 5; ++r) {
        out.push_back(
            simplePicture(QStringLiteral("reel%1").arg(r), 125, 3625, QColor(200, 80, 0)));
    }
    out.push_back(simplePicture("wildempty", 125, 375, QColor(200, 80, 0)));
    for (int i = 1; i <= 15; ++i) {
        out.push_back(simplePicture(QStringLiteral("scatter%1").arg(i, 2, 10, QLatin1Char('0')),
                                    125, 125, QColor(200, 160, 0)));
    }
    for (int i = 1; i <= 17; ++i) {
        out.push_back(simplePicture(QStringLiteral("wild%1").arg(i, 2, 10, QLatin1Char('0')), 125,
                                    375, QColor(120, 40, 0)));
    }
    for (const char* s :
         {"jack", "queen", "king", "nine", "bluemachine", "creammachine", "goldmachine",
          "hexagonmachine", "greenmachine", "panelmachine", "wild", "scatter"}) {
        out.push_back(simplePicture(QStringLiteral("symbol_%1").arg(QLatin1String(s)), 125, 125,
                                    QColor(200, 80, 0)));
    }
}

} // namespace tindaro::assetgen
