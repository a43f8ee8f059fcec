#include "options/paytablewindow.h"

#include "assets.h"
#include "core/scoring.h"
#include "table/kelbo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace tindaro::options {

namespace {

constexpr int kWidth = 498;
constexpr int kHeight = 376;

const core::PayRow& payRow(core::Symbol symbol) {
    for (const core::PayRow& row : core::kPayTable) {
        if (row.symbol == symbol)
            return row;
    }
    return core::kPayTable.front();
}

QPixmap symbolPicture(core::Symbol symbol) {
    const std::string_view name = core::symbolName(symbol);
    return assets::picture(QStringLiteral("symbol_") +
                           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// One line of a box: what counts on the left (gold), what it pays on the right (white).
struct BoxLine {
    QString count, pays;
};

// One framed box: the symbol's picture on the left, its lines on the right.
void drawBox(QPainter& p, const QRect& box, const QPixmap& picture,
             const std::vector<BoxLine>& lines, const QFont& font) {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(frame, QColor(10, 22, 70, 220));
    p.setPen(QPen(QColor(226, 184, 72), 1.5));
    p.drawPath(frame);

    const int side = 46;
    const QRect pictureRect(box.left() + 5, box.top() + (box.height() - side) / 2, side, side);
    if (!picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawPixmap(pictureRect, picture);
    }
    p.setFont(font);
    const int lineHeight = 15;
    const QRect text(pictureRect.right() + 6, box.top(), box.right() - pictureRect.right() - 12,
                     box.height());
    int y = box.top() + (box.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const BoxLine& line : lines) {
        const QRect row(text.left(), y, text.width(), lineHeight);
        p.setPen(QColor(246, 206, 86));
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, line.count);
        p.setPen(Qt::white);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, line.pays);
        y += lineHeight;
    }
}

} // namespace

QPixmap payTablePicture() {
    QPixmap pm(kWidth, kHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient back(0, 0, 0, kHeight);
    back.setColorAt(0, QColor(16, 34, 96));
    back.setColorAt(1, QColor(4, 10, 38));
    p.fillRect(pm.rect(), back);

    // Heading.
    p.setFont(ui::fontOf(QStringLiteral("Alba"), 17, true));
    p.setPen(QColor(246, 206, 86));
    p.drawText(QRect(0, 2, kWidth, 28), Qt::AlignCenter, QStringLiteral("Pay Table"));
    p.setFont(ui::fontOf(QStringLiteral("Times New Roman"), 8.25, false));
    p.setPen(QColor(200, 210, 240));
    p.drawText(QRect(0, 28, kWidth, 14), Qt::AlignCenter,
               QStringLiteral("Line pays in coins for each coin bet per line, counted from the "
                              "left reel"));

    const QFont payFont = ui::fontOf(QStringLiteral("Times New Roman"), 9, true);
    using core::Symbol;
    const Symbol order[] = {
        Symbol::hexagonmachine, Symbol::bluemachine,  Symbol::panelmachine, Symbol::goldmachine,
        Symbol::greenmachine,   Symbol::creammachine, Symbol::king,         Symbol::queen,
        Symbol::jack,           Symbol::nine};
    auto boxRect = [](int index) {
        return QRect(6 + (index % 4) * 122, 46 + (index / 4) * 78, 116, 72);
    };
    int index = 0;
    for (Symbol symbol : order) {
        const core::PayRow& row = payRow(symbol);
        std::vector<BoxLine> lines;
        for (int match = 5; match >= 2; --match) {
            if (row.multiple(match) > 0)
                lines.push_back({QString::number(match), QString::number(row.multiple(match))});
        }
        drawBox(p, boxRect(index++), symbolPicture(symbol), lines, payFont);
    }

    std::vector<BoxLine> scatterLines;
    for (int count = 5; count >= 2; --count)
        scatterLines.push_back(
            {QString::number(count), QStringLiteral("x%1").arg(core::scatterMultiple(count))});
    drawBox(p, boxRect(index++), symbolPicture(Symbol::scatter), scatterLines, payFont);
    drawBox(p, boxRect(index++), symbolPicture(Symbol::wild),
            {{QStringLiteral("reels"), {}}, {QStringLiteral("2 and 4"), {}}}, payFont);

    // Notes under the boxes; the close button takes the bottom-right corner.
    p.setFont(ui::fontOf(QStringLiteral("Times New Roman"), 9, true));
    p.setPen(Qt::white);
    const QStringList notes = {
        QStringLiteral("Scatters pay anywhere: the whole bet times the amount shown."),
        QStringLiteral("3, 4 or 5 scatters win 10, 15 or 20 free spins."),
        QStringLiteral("The wild fills its reel and stands for every symbol but the scatter."),
    };
    int y = 290;
    for (const QString& note : notes) {
        p.drawText(QRect(10, y, 364, 18), Qt::AlignLeft | Qt::AlignVCenter, note);
        y += 22;
    }
    p.end();
    return pm;
}

PayTableWindow::PayTableWindow(table::Kelbo& main) : main_(main) {
    setCaption(QStringLiteral("KELBO  PAYTABLE"));
    setWindowIcon(QIcon(assets::picture(QStringLiteral("icon"))));
    setClientSize(7500, 5670);
    client()->setBackColor(0x80000005);
    client()->setPicture(payTablePicture());

    btnunloadpays = new ui::ThreeDButton(client());
    btnunloadpays->setTwipsGeometry(5760, 4320, 1515, 1095);
    btnunloadpays->setCaption(QStringLiteral("Close Paytable"));
    btnunloadpays->setTextColor(0x00FF0000);
    btnunloadpays->setFont(ui::fontOf(QStringLiteral("Comic Sans MS"), 9.75, true));
    btnunloadpays->onClick = [this] { btnunloadpays_Click(); };

    onQueryUnload = [this] { Form_QueryUnload(); };
}

void PayTableWindow::btnunloadpays_Click() {
    main_.setEnabled(true);
    requestClose();
}

void PayTableWindow::Form_QueryUnload() {
    main_.setEnabled(true);
}

void PayTableWindow::CenterForm(ui::FormWindow& window) {
    const Qt::WindowStates notNormal =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window.windowState() & notNormal)
        return;
    window.moveTo(0, 0);
}

} // namespace tindaro::options
