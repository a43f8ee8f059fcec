// The options window's layout and its opening.

#include "options/optionswindow.h"

#include "assets.h"
#include "options/statistics.h"
#include "table/kelbo.h"
#include "table/look.h"

#include <QPainter>

namespace tindaro::options {

namespace {

using namespace look;

// The window's plain face; where it is missing, a sans-serif face of the desktop.
QFont sansFont(double points) {
    QFont f = ui::fontOf(QStringLiteral("MS Sans Serif"), points, false);
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    return f;
}

ui::ThreeDFrame* frame(QWidget* parent, int left, int top, int width, int height,
                       const QString& caption) {
    auto* f = new ui::ThreeDFrame(parent);
    f->setTwipsGeometry(left, top, width, height);
    f->setCaption(caption);
    f->setFont(ui::fontOf(kTimes, 11.25, true));
    f->setTextColor(kBlue);
    return f;
}

ui::ThreeDOption* option(QWidget* parent, int index, int left, int top, int width, int height,
                         const QString& caption, const QFont& font, std::uint32_t colour) {
    auto* o = new ui::ThreeDOption(parent, index);
    o->setTwipsGeometry(left, top, width, height);
    o->setCaption(caption);
    o->setFont(font);
    o->setTextColor(colour);
    return o;
}

ui::ThreeDButton* button(QWidget* parent, int left, int top, int width, int height,
                         const QString& caption, const QFont& font, std::uint32_t colour) {
    auto* b = new ui::ThreeDButton(parent);
    b->setTwipsGeometry(left, top, width, height);
    b->setCaption(caption);
    b->setFont(font);
    b->setTextColor(colour);
    return b;
}

ui::Label* label(ui::Container* parent, int left, int top, int width, int height,
                 const QString& text, const QFont& font, std::uint32_t colour) {
    auto* l = new ui::Label(parent);
    l->setGeometry(left, top, width, height);
    l->setFont(font);
    l->setColor(colour);
    l->setText(text);
    return l;
}

} // namespace

const QString OptionsWindow::kScreenNote =
    QStringLiteral("Note :- Some machines \r\nmay not support this \r\noption.\r\n");

BoxLabel::BoxLabel(QWidget* parent, int left, int top, int width, int height)
    : ui::Container(parent), label_(new ui::Label(this)) {
    setTwipsGeometry(left, top, width, height);
    // The text stands inside the border.
    label_->setGeometry(ui::twips(3), ui::twips(2), width - ui::twips(5), height - ui::twips(3));
}

void BoxLabel::paintEvent(QPaintEvent* e) {
    ui::Container::paintEvent(e);
    if (!isVisible())
        return;
    // A sunken edge: dark above and left, light below and right, two pixels deep.
    QPainter p(this);
    const QColor edges[2][2] = {{QColor(150, 150, 150), QColor(255, 255, 255)},
                                {QColor(90, 90, 90), QColor(220, 220, 220)}};
    for (int i = 0; i < 2; ++i) {
        const QRect r = rect().adjusted(i, i, -1 - i, -1 - i);
        p.setPen(edges[i][0]);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(edges[i][1]);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

OptionsWindow::OptionsWindow(table::Kelbo& main) : main_(main) {
    // A sizable border with the window menu and the close box, no minimize or maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Kelbo Options"));
    setWindowIcon(QIcon(assets::picture(QStringLiteral("icon"))));
    setClientSize(8550, 5760);
    // The border makes it larger, never smaller than its design: nothing of it is cut off.
    setMinimumSize(size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    client()->setBackColor(kButtonFace);
    // Keys go to the control that has the focus.
    setKeyPreview(false);
    buildLayout();
    onQueryUnload = [this] { Form_QueryUnload(); };
    // Its place on the screen: the client area's top-left corner at (930, 1245) twips.
    setGeometry(QRect(QPoint(ui::px(930), ui::px(1245)), size()));
    // It stands in front of the main window, which takes no input while it shows.
    setOwner(main);
}

void OptionsWindow::buildLayout() {
    const QFont frameFont = ui::fontOf(kTimes, 11.25, true);
    const QFont small = ui::fontOf(kTimes, 9.75, true);
    const QFont stats = ui::fontOf(kComic, 8.25, false);
    const QFont big = ui::fontOf(kComic, 14.25, true);

    // "Screen Size" lies in front of Framemain, over its upper right part.
    Frame1 = frame(client(), 6400, 455, 1980, 2070, QStringLiteral("Screen Size"));
    cmdorigonal =
        button(Frame1, 50, 300, 1900, 300, QStringLiteral("Original Screen Size"), small, kBlue);
    cmdorigonal->onClick = [this] { cmdorigonal_Click(); };
    cmdlargescreen =
        button(Frame1, 50, 800, 1900, 300, QStringLiteral("Large Size 800X600"), small, kBlue);
    cmdlargescreen->onClick = [this] { cmdlargescreen_Click(); };
    Text1 = new BoxLabel(Frame1, 100, 1200, 1750, 705);
    Text1->setBackColor(kYellow);
    // A size smaller than the window's plain face keeps each of the note's lines on one line.
    Text1->setFont(sansFont(7.5));
    Text1->setColor(kRed);
    QString note = kScreenNote;
    Text1->setText(note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());

    Framemain = frame(client(), 0, 120, 8595, 4935, QStringLiteral("Kelbo Options"));
    Framemain->setFont(frameFont);

    // The name box stands in the gap of the label's caption, in front of it.
    player1 = new ui::TextBox(Framemain);
    player1->setTwipsGeometry(1780, 240, 1455, 375);
    player1->setFont(sansFont(8.25));
    player1->onKeyPress = [this](int& ascii) { player1_KeyPress(ascii); };
    lblplayername = label(Framemain, 240, 360, 4200, 255,
                          QStringLiteral("Input Player Name") + QString(34, QLatin1Char(' ')) +
                              QStringLiteral("Then Enter"),
                          small, kBlue);

    lblcurrentplayer = new BoxLabel(Framemain, 100, 720, 3375, 300);
    lblcurrentplayer->setFont(sansFont(8.25));
    lblcurrentplayer->setColor(kRed);
    lblcurrentplayer->setBackColor(kTitleText);

    for (int k = 1; k <= 6; ++k) {
        machine[k] = option(Framemain, k, 100, 1200 + 360 * (k - 1), 1500, 300, QStringLiteral(" "),
                            sansFont(9.75), kRed);
        machine[k]->onClick = [this](int index, int value) { machine_Click(index, value); };
    }

    struct StatPlace {
        BoxLabel** label;
        int left, top, width;
        const QFont& font;
        std::uint32_t back;
    };
    const QFont sans = sansFont(8.25);
    const StatPlace places[] = {
        {&lblgames, 2000, 1200, 2505, stats, kWhite},
        {&lblwager, 2000, 1560, 2500, stats, kWhite},
        {&lbltotalwon, 2000, 1920, 2500, stats, kWhite},
        {&lblwinlose, 2000, 2280, 2500, stats, kWhite},
        {&lblreturned, 2000, 2640, 2500, stats, kWhite},
        {&lblinvested, 2000, 3000, 2500, stats, kWhite},
        {&lblfreespins, 2010, 3360, 2500, sans, kTitleText},
    };
    for (const StatPlace& s : places) {
        *s.label = new BoxLabel(Framemain, s.left, s.top, s.width, 300);
        (*s.label)->setFont(s.font);
        (*s.label)->setColor(kDarkBlue);
        (*s.label)->setBackColor(s.back);
    }

    Btndeletedetails =
        button(Framemain, 195, 3750, 4335, 430, QStringLiteral("Delete Current Player"), big, kRed);
    Btndeletedetails->onClick = [this] { Btndeletedetails_Click(); };
    btnokplayer = button(Framemain, 180, 4280, 4335, 430,
                         QStringLiteral("O.K. Close and save changes"), big, kBlue);
    btnokplayer->onClick = [this] { btnokplayer_Click(); };

    Framecounter = frame(Framemain, 4710, 330, 1600, 930, QStringLiteral("Win Counter"));
    wincounter[1] = option(Framecounter, 1, 105, 285, 1200, 250, {}, small, kBlue);
    wincounter[2] = option(Framecounter, 2, 105, 600, 1200, 250, {}, small, kBlue);

    soundonof = frame(Framemain, 4710, 1380, 1600, 1020, QStringLiteral("toggle sound"));
    sounds[1] = option(soundonof, 1, 105, 375, 1200, 300, QStringLiteral(" ON"), small, kBlue);
    sounds[2] = option(soundonof, 2, 120, 630, 1300, 300, QStringLiteral(" OFF"), small, kBlue);
    // " ON" is selected in the window's design.
    sounds[1]->setSelected(true);

    Framespeed = frame(Framemain, 4710, 2350, 3690, 1335, QStringLiteral("Reel Speed"));
    for (int i = 0; i <= 4; ++i) {
        setspeed[i] = option(Framespeed, i, 120 + 600 * i, 360, 375, 300, QString::number(i + 1),
                             sansFont(8.25), kButtonText);
        setspeed[i]->onClick = [this](int index, int value) { setspeed_Click(index, value); };
    }
    fastslow = label(Framespeed, 120, 720, 2895, 255,
                     QStringLiteral("<<<Faster") + QString(23, QLatin1Char(' ')) +
                         QStringLiteral("Slower>>>"),
                     small, kDarkBlue);
    speedlab = label(Framespeed, 135, 960, 2535, 270, {}, small, kBlue);

    payout[1] = frame(Framemain, 4740, 3700, 3660, 735, QStringLiteral("Payout %"));
    const std::pair<int, int> amtPlaces[] = {{120, 1000}, {1200, 735}, {1920, 1635}};
    const QString amtCaptions[] = {QStringLiteral("Realistic"), QStringLiteral("Loose"),
                                   QStringLiteral("Dream Machine !!")};
    for (int i = 0; i <= 2; ++i) {
        Amtpayout[i] = option(payout[1], i, amtPlaces[i].first, 360, amtPlaces[i].second, 300,
                              amtCaptions[i], small, kDarkBlue);
        Amtpayout[i]->onClick = [this](int index, int value) { Amtpayout_Click(index, value); };
    }
    for (int k = 1; k <= 2; ++k) {
        wincounter[k]->onClick = [this](int index, int value) { wincounter_Click(index, value); };
        sounds[k]->onClick = [this](int index, int value) { sounds_Click(index, value); };
    }
}

void OptionsWindow::resizeEvent(QResizeEvent* e) {
    ui::FormWindow::resizeEvent(e);
    // Nothing moves or scales: the face only grows with the window.
    client()->setTwipsGeometry(0, 0, ui::twips(std::max(width(), ui::px(8550))),
                               ui::twips(std::max(height(), ui::px(5760))));
}

int OptionsWindow::currentPlace() const {
    bool ok = false;
    const int n = main_.program().playerno.toInt(&ok);
    return ok && n >= 1 && n <= core::playerPlaces ? n : 0;
}

void OptionsWindow::Form_Load() {
    core::PlayerRecord& rec = main_.record();
    platform::SettingsStore& settings = main_.platform().settings;

    // 1. Shown where it was designed; the name box has the focus.
    show();
    activateWindow();
    player1->setFocus();

    // 2. The current place, changed or not. A store that fails is reported once the window
    // stands.
    const bool stored = storePlace();

    // 3. Each place captioned with its stored name.
    for (int k = 1; k <= core::playerPlaces; ++k) {
        const QString section = QStringLiteral("player%1").arg(k);
        rec.currentplayer = settings.read(section, QStringLiteral("currentplayer")).toStdString();
        machine[k]->setCaption(rec.currentplayer.empty() ? QStringLiteral("Vacant")
                                                         : shownName(rec.currentplayer));
    }

    // 4. The current place chosen: its handler reads it back.
    if (const int n = currentPlace())
        machine[n]->setValue(1);

    // 5 to 8. The options of the record in force, each selection running its handler.
    selectWinCounter();
    selectReelSpeed();
    switch (rec.machinepay) {
    case 5:
        Amtpayout[0]->setValue(1);
        break;
    case 3:
        Amtpayout[1]->setValue(1);
        break;
    case 1:
        Amtpayout[2]->setValue(1);
        break;
    default:
        break; // 4 from the start-up, or a level of no option
    }
    if (rec.soundonoff == table::kTrue)
        sounds[1]->setValue(1);
    else if (rec.soundonoff == table::kFalse)
        sounds[2]->setValue(1);

    // 9. The statistics.
    writeOpeningStatistics();

    if (!stored)
        main_.reportStoreFailure();
}

void OptionsWindow::selectWinCounter() {
    if (main_.record().winroll == 1) {
        wincounter[1]->setCaption(QStringLiteral(" ON "));
        wincounter[1]->setValue(1);
    } else {
        wincounter[2]->setCaption(QStringLiteral(" OFF"));
        wincounter[2]->setValue(1);
    }
}

void OptionsWindow::selectReelSpeed() {
    const std::int16_t speeds[] = {1, 2, 4, 8, 10};
    for (int i = 0; i <= 4; ++i) {
        if (main_.record().reelspeed == speeds[i]) {
            setspeed[i]->setValue(1);
            return;
        }
    }
}

namespace {

BoxLabel* labelOf(OptionsWindow& w, Stat stat) {
    switch (stat) {
    case Stat::games:
        return w.lblgames;
    case Stat::wager:
        return w.lblwager;
    case Stat::totalwon:
        return w.lbltotalwon;
    case Stat::winlose:
        return w.lblwinlose;
    case Stat::returned:
        return w.lblreturned;
    case Stat::invested:
        return w.lblinvested;
    case Stat::freespins:
        return w.lblfreespins;
    }
    return w.lblgames;
}

} // namespace

void OptionsWindow::writeOpeningStatistics() {
    const core::PlayerRecord& rec = main_.record();
    lblcurrentplayer->setText(kCurrentPlayerOpening + shownName(rec.currentplayer));
    for (Stat stat : kStats) {
        if (rec.games == 0) {
            labelOf(*this, stat)->setText(noGamesText(StatWriter::Opening, stat));
        } else if (const std::optional<QString> number = statNumber(rec, stat)) {
            labelOf(*this, stat)->setText(numberedText(StatWriter::Opening, stat) + *number);
        } // a number that cannot be worked out leaves the label as it is
    }
}

void OptionsWindow::writePlaceStatistics() {
    core::PlayerRecord& rec = main_.record();
    const bool played = rec.games != 0;
    lblcurrentplayer->setText((played ? kCurrentPlayerPlayed : kCurrentPlayerOpening) +
                              shownName(rec.currentplayer));
    for (Stat stat : kStats) {
        if (!played) {
            labelOf(*this, stat)->setText(noGamesText(StatWriter::Place, stat));
        } else if (const std::optional<QString> number = statNumber(rec, stat)) {
            labelOf(*this, stat)->setText(numberedText(StatWriter::Place, stat) + *number);
        } else {
            // A failing step of the place choice: the label keeps its text.
            rec.reelspeed = 1;
        }
    }
}

} // namespace tindaro::options
