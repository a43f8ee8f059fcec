#include "simple.h"

#include "core/paylines.h"

namespace tindaro::assetgen {

void addPanelPictures(Pictures& out) {
    for (int i = 1; i <= 6; ++i) {
        out.push_back(simplePicture(QStringLiteral("play%1").arg(i), 60, 40, QColor(20, 60, 200)));
    }
    out.push_back(simplePicture("panfreespin", 804, 134, QColor(180, 180, 190)));
    out.push_back(simplePicture("takewin", 120, 40, QColor(200, 0, 0)));
    out.push_back(simplePicture("pandouble", 254, 375, QColor(30, 40, 90)));
    out.push_back(simplePicture("betred", 64, 26, QColor(200, 0, 0)));
    out.push_back(simplePicture("cancelbet", 100, 26, QColor(40, 120, 40)));
    out.push_back(simplePicture("betblack", 64, 26, Qt::black));
    out.push_back(simplePicture("gamblewin", 150, 30, Qt::black));
    out.push_back(simplePicture("gamblelose", 150, 30, Qt::black));
    out.push_back(simplePicture("dollar", 40, 40, QColor(230, 180, 0), true));
    out.push_back(simplePicture("halfcoin", 40, 40, QColor(230, 180, 0), true));
    out.push_back(simplePicture("ctlfrees", 484, 57, QColor(250, 140, 0), true));
    out.push_back(simplePicture("ctrlfreesleft", 580, 57, QColor(250, 140, 0), true));
    out.push_back(simplePicture("freespinscompleted", 484, 57, QColor(220, 40, 80), true));
    for (int i = 1; i <= 50; ++i) {
        out.push_back(simplePicture(QStringLiteral("linepics%1").arg(i, 2, 10, QLatin1Char('0')),
                                    45, 25, i <= 25 ? bgr(core::lineColour(i)) : QColor(Qt::gray)));
    }
    for (int i = 1; i <= 9; ++i) {
        out.push_back(simplePicture(QStringLiteral("card%1").arg(i), i <= 5 ? 100 : 50,
                                    i <= 5 ? 153 : 50, Qt::white));
    }
    out.push_back(simplePicture("icon", 32, 32, QColor(200, 0, 0)));
}

} // namespace tindaro::assetgen
