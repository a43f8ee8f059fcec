// The main window as built: layering of the boxed controls, what shows and what takes input at
// the start, and the places of the line markers.

#include "support/kelbo_fixture.h"

#include <QTest>

namespace tindaro::testing {
namespace {

// Qt draws a container's children in the order of its children list, the last on top.
int stackIndex(const QWidget* w) {
    return static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
}

QPoint pixelsOf(int leftTwips, int topTwips) {
    return QPoint(ui::px(leftTwips), ui::px(topTwips));
}

class Layout : public KelboTest {};

TEST_F(Layout, BoxedControlsLieFrontToBackAsListed) {
    createWindow(false);
    table::Kelbo& w = *window;
    const std::vector<std::vector<const QWidget*>> lists = {
        // The window, front to back.
        {w.Btnreturn2game, w.pannomoney, w.play[1],     w.play[6],    w.halfcoin1,    w.dollar1,
         w.panfreespin,    w.notes,      w.autoplayoff, w.autoplayon, w.doublebutton, w.btnoptions,
         w.pplay[1],       w.pplay[6],   w.coinsin,     w.payline[1], w.payline[5],   w.pandouble,
         w.LABTHISWIN,     w.LABLASTBET, w.Picture[1],  w.Picture[5]},
        // The free-spin panel.
        {w.takewin, w.freespinscompleted1, w.ctrlfreesleft1, w.ctlfrees1},
        // Reel windows 2 and 4: the wild picture covers the highlight boxes.
        {w.wildimage1, w.flasher[6], w.flasher[4]},
        {w.wildimage2, w.flasher[12], w.flasher[10]},
    };
    for (const auto& list : lists) {
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_GT(stackIndex(list[i - 1]), stackIndex(list[i]))
                << "control " << i - 1 << " should lie in front of control " << i;
    }
}

TEST_F(Layout, WhatLiesInFrontTakesThePress) {
    createWindow();
    ui::Container* form = window->client();
    // The no-credit panel across the reel windows.
    window->pannomoney->showControl();
    EXPECT_EQ(form->childAt(pixelsOf(3500, 3600)), window->pannomoney);
    // The gamble panel over the middle reel.
    window->pandouble->showControl();
    EXPECT_EQ(form->childAt(pixelsOf(5500, 6400)), window->pandouble);
    // The return button over the free-spin panel, which covers the console.
    window->panfreespin->showControl();
    window->Btnreturn2game->showControl();
    EXPECT_EQ(form->childAt(pixelsOf(1000, 7700)), window->Btnreturn2game);
    window->Btnreturn2game->hideControl();
    // No console button can be reached through the free-spin panel.
    const QPoint coin = pixelsOf(7300, 7800);
    EXPECT_EQ(form->childAt(coin), window->panfreespin);
    QTest::mousePress(form, Qt::LeftButton, {}, coin);
    QTest::mouseRelease(form, Qt::LeftButton, {}, coin);
    EXPECT_FALSE(window->tmrcoins->enabled());
    window->panfreespin->hideControl();
    EXPECT_EQ(form->childAt(coin), window->coinsin);
}

TEST_F(Layout, StartState) {
    createWindow(false);
    table::Kelbo& w = *window;
    std::vector<ui::Control*> hidden = {
        w.wildimage1,  w.wildimage2,     w.LABTHISWIN,         w.dollar1,        w.halfcoin1,
        w.panfreespin, w.pandouble,      w.pannomoney,         w.Btnreturn2game, w.takewin,
        w.ctlfrees1,   w.ctrlfreesleft1, w.freespinscompleted1};
    std::vector<ui::Control*> shown = {w.LABLASTBET,   w.autoplayon, w.autoplayoff, w.btnoptions,
                                       w.doublebutton, w.coinsin,    w.notes};
    for (int k = 1; k <= 15; ++k)
        hidden.push_back(w.flasher[k]);
    for (int k = 1; k <= 6; ++k) {
        hidden.push_back(w.play[k]);
        shown.push_back(w.pplay[k]);
    }
    for (int k = 1; k <= 5; ++k) {
        shown.push_back(w.payline[k]);
        shown.push_back(w.Picture[k]);
        hidden.push_back(w.historypic[k]);
        EXPECT_TRUE(w.reel[k]->visible());
        EXPECT_EQ(w.reel[k]->top(), 0);
    }
    for (ui::Control* c : hidden)
        EXPECT_FALSE(c->visibleFlag()) << c->metaObject()->className();
    for (ui::Control* c : shown) {
        EXPECT_TRUE(c->visibleFlag());
        EXPECT_EQ(c->enabledFlag(), c != w.doublebutton);
    }
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(w.Lineflash[k]->visible());
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w.historypic[k]->enabledFlag());
    for (ui::MenuItem* m : {w.mnuabout, w.mnuptble, w.Mnupaylines, w.mnuexit})
        EXPECT_TRUE(m->visible() && m->enabled());
    EXPECT_EQ(w.mnuabout->caption(), QStringLiteral("&about"));
    EXPECT_EQ(w.mnuexit->caption(), QStringLiteral("&exit"));
    EXPECT_EQ(w.caption(), QStringLiteral("Tindaro"));
    EXPECT_TRUE(w.keyPreview());
    EXPECT_EQ(w.LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(w.Lblcurrentwin->text(), QStringLiteral(" "));
    EXPECT_EQ(w.client()->size(), QSize(811, 602));
    EXPECT_EQ(w.linepics.count(), 50);
    EXPECT_EQ(w.ImageList1.count(), 15);
    EXPECT_EQ(w.ImageList2.count(), 17);
    EXPECT_EQ(w.imagelistcards.count(), 9);
}

TEST_F(Layout, MarkersStandInTwoColumnsBesideTheReels) {
    createWindow();
    const int left[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    const int right[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int row = 0; row < 13; ++row) {
        for (const auto& [line, x] : {std::pair{left[row], 130}, std::pair{right[row], 11150}}) {
            SCOPED_TRACE(line);
            const ui::Image* m = window->lin[line];
            EXPECT_EQ(m->left(), x);
            EXPECT_EQ(m->top(), 720 + 480 * row);
            EXPECT_EQ(m->width(), 675);
            EXPECT_EQ(m->height(), 375);
        }
    }
    // The highlight box of reel 1's middle row stands one pixel right of the other two.
    EXPECT_EQ(window->flasher[2]->left(), 15);
    EXPECT_EQ(window->flasher[1]->left(), 0);
    EXPECT_EQ(window->flasher[3]->top(), 3750);
}

TEST_F(Layout, AutoSizedMetersKeepTheirLeftEdgeOrCentre) {
    createWindow();
    window->PANELBANK->setText(QStringLiteral("123456"));
    EXPECT_EQ(window->PANELBANK->left(), 1380);
    const int centre = window->LABWIN->left() + window->LABWIN->width() / 2;
    window->LABWIN->setText(QStringLiteral("GOOD LUCK"));
    EXPECT_NEAR(window->LABWIN->left() + window->LABWIN->width() / 2, centre, 15);
    EXPECT_LT(window->LABWIN->left(), 4995);
}

} // namespace
} // namespace tindaro::testing
