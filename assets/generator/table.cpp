#include "simple.h"

namespace tindaro::assetgen {

void addTablePictures(Pictures& out) {
    const QColor red(190, 20, 20);
    out.push_back(simplePicture("background", 800, 594, QColor(10, 20, 60)));
    out.push_back(simplePicture("lablastbet", 95, 23, Qt::black));
    out.push_back(simplePicture("labthiswin", 103, 23, Qt::black));
    const struct {
        const char* name;
        int w, h;
    } buttons[] = {{"payline1", 72, 41},    {"payline2", 68, 42},   {"payline3", 69, 41},
                   {"payline4", 67, 41},    {"payline5", 65, 41},   {"autoplayon", 64, 42},
                   {"autoplayoff", 65, 42}, {"btnoptions", 87, 43}, {"doublebutton", 56, 89},
                   {"pplay1", 74, 42},      {"pplay2", 71, 41},     {"pplay3", 70, 42},
                   {"pplay4", 68, 42},      {"pplay5", 67, 42},     {"pplay6", 67, 42},
                   {"coinsin", 67, 41},     {"notes", 90, 41}};
    for (const auto& b : buttons) {
        out.push_back(simplePicture(b.name, b.w, b.h, red));
    }
}

} // namespace tindaro::assetgen
