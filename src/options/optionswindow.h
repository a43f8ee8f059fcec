#pragma once

// The options window `frmkelbooptions`: six player places with the current place's statistics,
// the payout level, reel speed, win counter and sound, and the screen size. The OPTIONS button
// of the main window loads it (Form_Load shows it); it is modeless, and the main window stays
// disabled while it is open, its timers running on.
//
// Who calls what:
//   Form_Load: show -> store the current place -> caption the six places -> machine[current]
//              ->setValue(1), which runs machine_Click nested (reads the place back, yields once,
//              writes the main window's caption and credit, selects the win counter and the
//              reel speed) -> select win counter, reel speed, payout, sound (each selection
//              runs its handler nested) -> statistics texts.
//   A place chosen by the player runs machine_Click; Enter in the name box commits a name; the
//   delete button asks, clears and closes. While a spin or a free-spin series books into the
//   current place (the window can be opened at a spin's yield) the place is neither left nor
//   cleared, and the table stores what it books meanwhile (Kelbo::storeIfOptionsOpen).
//   Every way of closing (btnokplayer, the close box, the delete button, the two screen-size
//   buttons) unloads the window, which runs Form_QueryUnload: the main window enabled and
//   shown, the cell highlights hidden, the gamble button disabled, a reel speed of 0 made 1,
//   the current place stored.

#include "core/playerrecord.h"
#include "platform/controls.h"

#include <array>
#include <optional>
#include <utility>

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

// A label with a thin sunken border and a background of its own.
class BoxLabel final : public ui::Container {
    Q_OBJECT
public:
    BoxLabel(QWidget* parent, int left, int top, int width, int height);
    const QString& text() const { return label_->text(); }
    void setText(const QString& text) { label_->setText(text); }
    void setFont(const QFont& f) { label_->setFont(f); }
    void setColor(std::uint32_t vbColour) { label_->setColor(vbColour); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ui::Label* label_;
};

class OptionsWindow final : public ui::FormWindow {
    Q_OBJECT
public:
    explicit OptionsWindow(table::Kelbo& main);

    // --- Handlers, in the order the window's life uses them -----------------------------------
    void Form_Load();
    void machine_Click(int index, int value);
    void player1_KeyPress(int& ascii);
    void Btndeletedetails_Click();
    void Amtpayout_Click(int index, int value);
    void setspeed_Click(int index, int value);
    void sounds_Click(int index, int value);
    void wincounter_Click(int index, int value);
    void btnokplayer_Click();
    void Form_QueryUnload();
    void cmdlargescreen_Click();
    void cmdorigonal_Click();

    // --- Controls, front to back within each container ------------------------------------------
    ui::ThreeDFrame* Frame1 = nullptr; // "Screen Size", in front of Framemain
    ui::ThreeDButton *cmdorigonal = nullptr, *cmdlargescreen = nullptr;
    BoxLabel* Text1 = nullptr;

    ui::ThreeDFrame* Framemain = nullptr;
    ui::Label* lblplayername = nullptr;
    ui::TextBox* player1 = nullptr;
    BoxLabel* lblcurrentplayer = nullptr;
    std::array<ui::ThreeDOption*, 7> machine{}; // 1..6
    BoxLabel *lblgames = nullptr, *lblwager = nullptr, *lbltotalwon = nullptr,
             *lblwinlose = nullptr, *lblreturned = nullptr, *lblinvested = nullptr,
             *lblfreespins = nullptr;
    ui::ThreeDButton *Btndeletedetails = nullptr, *btnokplayer = nullptr;
    ui::ThreeDFrame* Framecounter = nullptr;
    std::array<ui::ThreeDOption*, 3> wincounter{}; // 1..2
    ui::ThreeDFrame* soundonof = nullptr;
    std::array<ui::ThreeDOption*, 3> sounds{}; // 1..2
    ui::ThreeDFrame* Framespeed = nullptr;
    std::array<ui::ThreeDOption*, 5> setspeed{}; // 0..4
    ui::Label *fastslow = nullptr, *speedlab = nullptr;
    std::array<ui::ThreeDFrame*, 2> payout{};     // 1
    std::array<ui::ThreeDOption*, 3> Amtpayout{}; // 0..2

    // The note beside the screen-size buttons, three lines each ended by CR LF.
    static const QString kScreenNote;

    // Stores the current place. When the store refuses it, the place's record is kept by the
    // window for as long as it is open, so choosing the place again (as the opening does) finds
    // the values the table plays with, not the older ones the file still holds.
    bool storePlace();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildLayout();
    int currentPlace() const;  // `playerno` as a number, 0 when it names no place
    bool placeBooking() const; // a spin or a free-spin series still books into the place
    void writeOpeningStatistics();
    void writePlaceStatistics();
    void selectWinCounter();
    void selectReelSpeed();
    void hideCellHighlights();
    table::Kelbo& main_;
    std::optional<std::pair<int, core::PlayerRecord>> unsaved_;
};

} // namespace tindaro::options
