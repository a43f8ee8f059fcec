// The main window as built, before its load handler runs: every control with its place, size,
// picture, font, colours and start state, the menus, the image lists, and the wiring of the
// controls' events to the window's handlers.
//
// Layering. The table lists its boxed controls front to back and they are created in that
// order: the first created of a container lies in front.
// Windowless items (labels, markers, payline segments) are painted by their container behind
// every child widget; among them the later created lies in front, so the segments are made
// first and the markers last.

#include "assets.h"
#include "table/kelbo.h"
#include "table/look.h"

#include <QFontMetrics>

namespace tindaro::table {

ui::Picture pictureOf(const QString& name) {
    // The static's initializer runs only once, on the first call, so the hook that hands back the
    // embedded files' memory is set before the first picture this function makes.
    static const bool handsBack = [] {
        // The pictures are kept decoded: their embedded bytes are not needed again.
        ui::Picture::setAfterDecodingAhead(assets::handBackReadFiles);
        return true;
    }();
    (void)handsBack;
    // The size comes from the asset table at once, while decoding is passed as a lambda. `name` is
    // captured by value because the lambda outlives this call.
    return ui::Picture::deferred(name, assets::pictureSize(name),
                                 [name] { return assets::decodePicture(name); });
}

namespace {

using namespace look;

// A picture box without border. With `fitPicture` it takes its picture's size (the layout's
// size stays when the picture is missing).
ui::PictureBox* pictureBox(ui::Container* parent, int left, int top, int width, int height,
                           const ui::Picture& picture = {}, bool fitPicture = false) {
    auto* box = new ui::PictureBox(parent);
    box->setTwipsGeometry(left, top, width, height);
    // Auto-size is set before the picture, so setting the picture resizes the box. With no
    // picture, nothing is set and the layout's width and height stay.
    if (fitPicture)
        box->setAutoSize(true);
    if (!picture.isNull())
        box->setPicture(picture);
    return box;
}

// One of the program's own picture controls: see-through, showing its one picture at a fixed
// place inside it, taking no mouse input of its own.
ui::PictureBox* pictureControl(ui::Container* parent, int left, int top, int width, int height,
                               const QString& pictureName, int picLeft, int picTop) {
    auto* box = new ui::PictureBox(parent);
    box->setTwipsGeometry(left, top, width, height);
    box->setTransparent(true);
    box->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* image = new ui::Image(box);
    // The image runs from its offset to the box's right and bottom edges. For ctrlfreesleft1
    // (10695 by 1200, picture at 120, 360) that is 10575 by 840.
    image->setGeometry(picLeft, picTop, width - picLeft, height - picTop);
    image->setPicture(pictureOf(pictureName));
    image->setEnabled(false);
    // Every such control starts hidden; the handlers show them.
    box->hideControl();
    return box;
}

ui::ThreeDButton* threeDButton(ui::Container* parent, int left, int top, int width, int height) {
    auto* button = new ui::ThreeDButton(parent);
    button->setTwipsGeometry(left, top, width, height);
    return button;
}

// A label with a transparent background; an auto-sized one keeps its left edge (left-aligned)
// or its centre (centred) as it takes the size of its text.
ui::Label* label(ui::Container* parent, int left, int top, int width, int height,
                 std::uint32_t colour, const QFont& font,
                 ui::Label::Align align = ui::Label::Align::Left, bool autoSize = false,
                 const QString& text = {}) {
    auto* l = new ui::Label(parent);
    l->setFont(font);
    l->setColor(colour);
    l->setAlignment(align);
    // The width is the text's advance turned into twips. Empty text gives 0 and a single space
    // gives a space's width, which is how the meters below start.
    if (autoSize)
        width = ui::twips(QFontMetrics(font).horizontalAdvance(text));
    l->setGeometry(left, top, width, height);
    l->setText(text);
    l->setAutoSize(autoSize);
    return l;
}

ui::Image* image(ui::Container* parent, int left, int top, int width, int height,
                 const ui::Picture& picture = {}) {
    auto* i = new ui::Image(parent);
    i->setGeometry(left, top, width, height);
    if (!picture.isNull())
        i->setPicture(picture);
    return i;
}

void fill(ui::ImageList& list, const char* prefix, int count) {
    // Adds prefix01, prefix02, … up to the count, in ascending order. For example, fill(linepics,
    // "linepics", 50) adds linepics01 to linepics50.
    for (int k = 1; k <= count; ++k)
        list.add(pictureOf(
            QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k, 2, 10, QLatin1Char('0'))));
}

// The line markers' rows, top to bottom: the line of the left and of the right column.
constexpr int kMarkerRows[13][2] = {{4, 25},  {6, 14}, {2, 18},  {12, 15}, {8, 22},
                                    {10, 21}, {1, 26}, {11, 20}, {9, 23},  {13, 17},
                                    {3, 16},  {7, 19}, {5, 24}};

} // namespace

void Kelbo::buildLayout() {
    setCaption(QStringLiteral("Tindaro"));
    setWindowIcon(QIcon(assets::picture(QStringLiteral("icon"))));
    mnuabout = addMenuItem(QStringLiteral("&about"));
    mnuptble = addMenuItem(QStringLiteral("&Paytable"));
    Mnupaylines = addMenuItem(QStringLiteral("PayLines"));
    mnuexit = addMenuItem(QStringLiteral("&exit"));
    // The client area is in twips, 12165 by 9030, matching the twips geometry used for every
    // control below.
    setClientSize(12165, 9030);
    setKeyPreview(true);

    ui::Container* form = client();
    form->setBackColor(kWhite);
    form->setPicture(pictureOf(QStringLiteral("background")));

    // --- Boxed controls, front to back ---------------------------------------------------------
    Btnreturn2game = threeDButton(form, 720, 7500, 10995, 405);
    Btnreturn2game->setCaption(QStringLiteral("Move Mouse Curser Over Line Markers To View "
                                              "PayLines ( CLICK TO RETURN TO GAME )"));
    Btnreturn2game->setTextColor(kNavy);
    Btnreturn2game->setFont(ui::fontOf(kTimes, 12, true));
    Btnreturn2game->hideControl();

    pannomoney = new ui::ThreeDPanel(form);
    pannomoney->setTwipsGeometry(1905, 3390, 7110, 615);
    pannomoney->setCaption(QStringLiteral("Not enough credit !"));
    pannomoney->setTextColor(kWhite);
    pannomoney->setBackColor(kRed);
    pannomoney->setFont(ui::fontOf(kComic, 20.26, true));
    pannomoney->hideControl();

    // Row 0 is unused so that row k is the place of play[k]. The same holds for suitPlaces and
    // reelLeft.
    constexpr int playPlaces[7][2] = {{0, 0},       {720, 6960},  {1680, 6960}, {2760, 6960},
                                      {3720, 6840}, {4680, 6840}, {3360, 6120}};
    for (int k = 1; k <= 6; ++k) {
        play[k] = threeDButton(form, playPlaces[k][0], playPlaces[k][1], 885, 600);
        play[k]->setPicture(pictureOf(QStringLiteral("play%1").arg(k)));
        play[k]->hideControl();
    }

    halfcoin1 = pictureControl(form, 10770, 7300, 615, 495, QStringLiteral("halfcoin"), 0, 0);
    dollar1 = pictureControl(form, 10780, 6600, 615, 615, QStringLiteral("dollar"), 0, 0);

    // The free-spin panel and its children, front to back, then its label.
    panfreespin =
        pictureBox(form, 0, 6850, 12060, 2010, pictureOf(QStringLiteral("panfreespin")), true);
    panfreespin->hideControl();
    // Takewin and the three picture controls are children of the free-spin panel, so their places
    // count from the panel's corner.
    takewin = threeDButton(panfreespin, 9720, 600, 1695, 615);
    takewin->setPicture(pictureOf(QStringLiteral("takewin")));
    takewin->hideControl();
    freespinscompleted1 = pictureControl(panfreespin, 1800, 550, 10575, 1455,
                                         QStringLiteral("freespinscompleted"), 0, 0);
    ctrlfreesleft1 = pictureControl(panfreespin, 1080, 300, 10695, 1200,
                                    QStringLiteral("ctrlfreesleft"), 120, 360);
    ctlfrees1 =
        pictureControl(panfreespin, 1320, 300, 10455, 850, QStringLiteral("ctlfrees"), 0, 120);
    // The count of spins left is windowless, so the panel paints it behind its child controls. It
    // stands right of the picture shown in ctrlfreesleft1, which is see-through and passes the
    // mouse on.
    spinsleft = label(panfreespin, 9360, 600, 2295, 975, kRed, ui::fontOf(kAlba, 36, true));

    // The console: picture boxes sized to their pictures, in the lit look.
    struct ConsoleButton {
        // The address of the member to fill in, so one loop can create every console box and store
        // it in its own field.
        ui::PictureBox** control;
        const char* picture;
        int left, top, width, height;
    };
    // These are in front-to-back order, so earlier entries lie in front of later ones where they
    // overlap.
    const ConsoleButton console[] = {
        {&notes, "notes", 8170, 7660, 1350, 615},
        {&autoplayoff, "autoplayoff", 7080, 6960, 975, 630},
        {&autoplayon, "autoplayon", 6040, 6960, 960, 630},
        {&doublebutton, "doublebutton", 9480, 6960, 840, 1335},
        {&btnoptions, "btnoptions", 8100, 6960, 1305, 645},
        {&pplay[1], "pplay1", 450, 7650, 1110, 630},
        {&pplay[2], "pplay2", 1560, 7660, 1065, 615},
        {&pplay[3], "pplay3", 2650, 7650, 1050, 630},
        {&pplay[4], "pplay4", 3810, 7650, 1020, 630},
        {&pplay[5], "pplay5", 4900, 7650, 1005, 630},
        {&pplay[6], "pplay6", 6010, 7650, 1005, 630},
        {&coinsin, "coinsin", 7120, 7680, 1005, 615},
        {&payline[1], "payline1", 630, 6960, 1080, 615},
        {&payline[2], "payline2", 1710, 6960, 1020, 630},
        {&payline[3], "payline3", 2760, 6960, 1035, 615},
        {&payline[4], "payline4", 3870, 6960, 1005, 615},
        {&payline[5], "payline5", 4930, 6960, 975, 615},
    };
    for (const ConsoleButton& b : console)
        *b.control = pictureBox(form, b.left, b.top, b.width, b.height,
                                pictureOf(QString::fromLatin1(b.picture)), true);
    // The double button starts disabled, although it shows in its lit look.
    doublebutton->setEnabledFlag(false);

    // The gamble panel: sized to its picture plus a one-pixel flat border.
    pandouble = pictureBox(form, 3840, 1000, 3840, 5655);
    pandouble->setBackColor(kDarkBlue);
    pandouble->setFlatBorder(true);
    pandouble->setAutoSize(true);
    pandouble->setPicture(pictureOf(QStringLiteral("pandouble")));
    pandouble->hideControl();
    constexpr int suitPlaces[5][2] = {{0, 0}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}};
    for (int k = 1; k <= 4; ++k) {
        suitbet[k] = threeDButton(pandouble, suitPlaces[k][0], suitPlaces[k][1], 810, 810);
        // The suit buttons get the auto-size mode but no picture here.
        suitbet[k]->setPictureMode(ui::ThreeDButton::PictureMode::AutoSize);
    }
    // All three gamble buttons share the top 3480 and height 450; only their left edge, width and
    // picture differ.
    const struct {
        ui::ThreeDButton** control;
        const char* picture;
        int left, width;
    } gambleBets[] = {{&betred, "betred", 60, 1020},
                      {&cancelbet, "cancelbet", 1100, 1560},
                      {&betblack, "betblack", 2680, 1020}};
    for (const auto& b : gambleBets) {
        *b.control = threeDButton(pandouble, b.left, 3480, b.width, 450);
        (*b.control)->setPictureMode(ui::ThreeDButton::PictureMode::AutoSize);
        (*b.control)->setPicture(pictureOf(QString::fromLatin1(b.picture)));
    }
    for (int i = 1; i <= 5; ++i) {
        // The lefts are 360, 960, 1560, 2160 and 2760: buttons 495 wide with 105 between them.
        // They start hidden and disabled.
        historypic[i] = threeDButton(pandouble, 360 + 600 * (i - 1), 3960, 495, 495);
        historypic[i]->hideControl();
        historypic[i]->setEnabledFlag(false);
    }
    // These labels and images are windowless, so pandouble paints them behind its suit, bet and
    // history buttons.
    risklab = label(pandouble, 480, 50, 2895, 400, kBlue, ui::fontOf(kComic, 18, true),
                    ui::Label::Align::Centre);
    lblsuit = label(pandouble, 240, 525, 2610, 405, kYellow, ui::fontOf(kTimes, 9.75, true));
    lblsuit->hide();
    lblblackred = label(pandouble, 240, 750, 2055, 255, kYellow, ui::fontOf(kTimes, 9, true));
    piccardholder = new ui::Image(pandouble);
    // This is left without a picture until the card list is filled below.
    piccardholder->setGeometry(1080, 1080, 1560, 2355);
    piccardholder->setBorder3D(true);
    Lblpasthistory = label(pandouble, 600, 4440, 2535, 300, kYellow, ui::fontOf(kComic, 12, true),
                           ui::Label::Align::Centre, false, QStringLiteral("past history"));
    // The win and lose pictures sit at nearly the same place (left 705 versus 720), and both start
    // hidden.
    gamblewin = image(pandouble, 705, 5000, 2250, 450, pictureOf(QStringLiteral("gamblewin")));
    gamblewin->hide();
    gamblelose = image(pandouble, 720, 5000, 2250, 450, pictureOf(QStringLiteral("gamblelose")));
    gamblelose->hide();

    // The two picture meters share one place; one of them shows at a time.
    LABTHISWIN = pictureBox(form, 7110, 130, 1545, 345, pictureOf(QStringLiteral("labthiswin")));
    // LABTHISWIN was created first and so lies in front. It starts hidden, which leaves LABLASTBET
    // showing.
    LABTHISWIN->hideControl();
    LABLASTBET = pictureBox(form, 7110, 130, 1425, 345, pictureOf(QStringLiteral("lablastbet")));

    // The reel windows: in each, the wild picture, the three highlight boxes, then the strip.
    constexpr int reelLeft[6] = {0, 970, 3020, 5050, 7100, 9140};
    // This maps each reel's rows, top to bottom, to cell numbers. The numbering runs down reels 1,
    // 3 and 5 and up reels 2 and 4: reel 2's top row is cell 6 and its bottom row is cell 4. Cells
    // 1 to 15 therefore snake across the reels.
    constexpr int cellOfRow[6][3] = {{0, 0, 0}, {1, 2, 3},    {6, 5, 4},
                                     {7, 8, 9}, {12, 11, 10}, {13, 14, 15}};
    for (int r = 1; r <= 5; ++r) {
        // The window is 5625 twips high: three rows of 1875 twips (125 pixels at 15 twips each).
        Picture[r] = pictureBox(form, reelLeft[r], 1025, 1875, 5625);
        Picture[r]->setBackColor(kBlack);
        // Only reels 2 and 4 get a wild box, and only reel 2's has a flat border. Because it is
        // created before the highlight boxes, it lies in front of them.
        if (r == 2 || r == 4) {
            ui::PictureBox* wild = pictureBox(Picture[r], 0, 0, 1875, 5625);
            wild->setFlatBorder(r == 2);
            wild->setPicture(pictureOf(QStringLiteral("wildempty")));
            wild->hideControl();
            (r == 2 ? wildimage1 : wildimage2) = wild;
        }
        for (int row = 0; row < 3; ++row) {
            const int cell = cellOfRow[r][row];
            // Cell 2, the middle row of reel 1, is shifted 15 twips right.
            flasher[cell] = pictureBox(Picture[r], cell == 2 ? 15 : 0, 1875 * row, 1875, 1875);
            flasher[cell]->setBackColor(kWindowBackground);
            flasher[cell]->hideControl();
        }
        // The strip is 54375 twips high, which is 29 rows of 1875. Being windowless, it is painted
        // behind the highlight boxes and the wild box of its window.
        reel[r] = image(Picture[r], 0, 0, 1875, 54375, pictureOf(QStringLiteral("reel%1").arg(r)));
    }

    // --- Items on the window's surface: payline segments, meters, line markers -----------------
    for (int s = 1; s <= 6; ++s) {
        // The segments are made before the meters and markers, so those are drawn over them.
        Lineflash[s] = new ui::LineSegment(form);
        Lineflash[s]->setPenWidth(10);
        // Each segment starts with both ends at one point, pen width 10, and hidden. The handlers
        // set the real ends.
        Lineflash[s]->setPoints(600, 8400, 600, 8400);
        Lineflash[s]->hide();
    }

    const QFont small = ui::fontOf(kTimes, 9.75, true);
    const QFont large = ui::fontOf(kTimes, 15.75, true);
    using Align = ui::Label::Align;
    Lblcredit = label(form, 2520, 150, 1095, 240, kWhite, small);
    // The auto-sized meters are given width 0. PANELBANK and lbllast keep their left edge as text
    // arrives; LABWIN and Lblcurrentwin keep their centre.
    PANELBANK = label(form, 1380, 420, 0, 360, kYellow, large, Align::Left, true);
    lblwin = label(form, 5500, 150, 855, 255, kWhite, small);
    LABWIN =
        label(form, 4995, 420, 0, 360, kYellow, large, Align::Centre, true, QStringLiteral(" "));
    lbllast = label(form, 7380, 420, 0, 360, kYellow, large, Align::Left, true);
    Lblcurrentwin =
        label(form, 7410, 420, 0, 360, kYellow, large, Align::Centre, true, QStringLiteral(" "));

    for (int row = 0; row < 13; ++row) {
        // The rows are spaced 480 twips apart, from 720 for row 0 to 6480 for row 12. With markers
        // 375 high, that leaves a 105-twip gap between them.
        const int top = 720 + 480 * row;
        // kMarkerRows names each marker from 1 to 26 exactly once: 1 to 13 on the left and 14 to
        // 26 on the right. So the mouse-move wiring below finds every lin entry set. The markers
        // get their pictures in Form_Load.
        lin[kMarkerRows[row][0]] = image(form, 130, top, 675, 375);
        lin[kMarkerRows[row][1]] = image(form, 11150, top, 675, 375);
    }

    // --- Image lists ---------------------------------------------------------------------------
    fill(linepics, "linepics", 50);
    fill(ImageList1, "scatter", 15);
    fill(ImageList2, "wild", 17);
    for (int k = 1; k <= 9; ++k)
        imagelistcards.add(pictureOf(QStringLiteral("card%1").arg(k)));
    // This must follow the card list's fill, since it reads picture 5 from that list.
    piccardholder->setPicture(imagelistcards.picture(5));

    // --- Events --------------------------------------------------------------------------------
    for (int k = 1; k <= 5; ++k) {
        // The index is captured by value, so each control's handler receives its own k rather than
        // the loop's last value.
        payline[k]->onMouseDown = [this, k](const ui::MouseArgs&) { payline_MouseDown(k); };
        payline[k]->onMouseUp = [this, k](const ui::MouseArgs&) { payline_MouseUp(k); };
    }
    for (int k = 1; k <= 6; ++k) {
        pplay[k]->onMouseDown = [this, k](const ui::MouseArgs&) { pplay_MouseDown(k); };
        pplay[k]->onMouseUp = [this, k](const ui::MouseArgs&) { pplay_MouseUp(k); };
        play[k]->onClick = [this, k] { play_Click(k); };
    }
    coinsin->onMouseDown = [this](const ui::MouseArgs&) { coinsin_MouseDown(); };
    coinsin->onMouseUp = [this](const ui::MouseArgs&) { coinsin_MouseUp(); };
    notes->onMouseDown = [this](const ui::MouseArgs&) { notes_MouseDown(); };
    notes->onMouseUp = [this](const ui::MouseArgs&) { notes_MouseUp(); };
    // Autoplay-on and the double button get only a mouse-down handler; the other console boxes
    // also get a mouse-up handler.
    autoplayon->onMouseDown = [this](const ui::MouseArgs&) { autoplayon_MouseDown(); };
    autoplayoff->onMouseDown = [this](const ui::MouseArgs&) { autoplayoff_MouseDown(); };
    autoplayoff->onMouseUp = [this](const ui::MouseArgs&) { autoplayoff_MouseUp(); };
    btnoptions->onMouseDown = [this](const ui::MouseArgs&) { btnoptions_MouseDown(); };
    btnoptions->onMouseUp = [this](const ui::MouseArgs&) { btnoptions_MouseUp(); };
    doublebutton->onMouseDown = [this](const ui::MouseArgs&) { doublebutton_MouseDown(); };
    for (int k = 1; k <= 26; ++k)
        lin[k]->onMouseMove = [this, k](const ui::MouseArgs&) { lin_MouseMove(k); };
    takewin->onClick = [this] { takewin_Click(); };
    Btnreturn2game->onClick = [this] { Btnreturn2game_Click(); };
    betblack->onClick = [this] { betblack_Click(); };
    betred->onClick = [this] { betred_Click(); };
    cancelbet->onClick = [this] { cancelbet_Click(); };
    for (int k = 1; k <= 4; ++k)
        suitbet[k]->onClick = [this, k] { suitbet_Click(k); };

    mnuabout->onClick = [this] { mnuabout_Click(); };
    mnuptble->onClick = [this] { mnuptble_Click(); };
    Mnupaylines->onClick = [this] { Mnupaylines_Click(); };
    mnuexit->onClick = [this] { mnuexit_Click(); };

    // The key code is passed by reference, so Form_KeyPress can change it.
    onKeyPress = [this](int& ascii) { Form_KeyPress(ascii); };
    onQueryUnload = [this] { Form_QueryUnload(); };
}

} // namespace tindaro::table
