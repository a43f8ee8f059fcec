#pragma once

// The window controls the game is laid out with. Places and sizes are twips (15 to a pixel)
// relative to the control's container; colours are 0x00BBGGRR values, where 0x800000nn
// stands for the desktop's colour number nn.
//
// Two kinds of controls:
//  - windowed controls (Container, PictureBox, ThreeDButton, ThreeDPanel, ThreeDOption,
//    ThreeDFrame, TextBox) are child widgets, stacked front to back in the order they are
//    created: the first created of a container lies in front;
//  - windowless items (Label, Image, LineSegment) are painted by their container on its own
//    surface, behind every windowed child, and hit-tested by it; among the items, the one
//    created later lies in front.
//
// The keyboard: a text box is the only control that takes the keyboard focus, by a click or
// by Tab. The window itself, its frames, labels, panels, picture boxes, 3-D buttons and
// options never do: a click on them leaves the keys with the control that had them, Tab goes
// from text box to text box only, and a window coming back to the front gives its keys to the
// control that had them when it went. In a window without a text box the keys reach the
// window itself.
//
// Every control keeps its own Visible and Enabled values: they are what code set, whether or
// not the container is shown. A disabled control keeps its look and takes no mouse input from
// the player; code can still press a button (press() runs its click handler at once, nested).
// Texts are plain: no markup, no mnemonics, no placeholders.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class QAction;
class QWindow;
class QLineEdit;

namespace tindaro::ui {

constexpr int kTwipsPerPixel = 15;

// The one conversion from twips to pixels: to the nearest pixel, halves away from zero.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// 0x00BBGGRR (or a desktop colour 0x800000nn) as a QColor.
QColor colorOf(std::uint32_t value);

// A font as the layout names it: family, size in points (at 96 dots per inch), bold.
QFont fontOf(const QString& family, double points, bool bold);

// A picture as the controls hold it: its size is known at once, its pixels may be decoded
// later. A deferred picture is decoded the first time its pixels are needed (its first paint),
// or ahead of that: once the program has painted for the first time, every deferred picture
// still pending is decoded on a worker thread and handed to the user-interface thread, one
// picture at a time between other events. Deferred pictures are kept for the program's life,
// one per key, and every copy shares its pixels. A QPixmap or QImage converts to a picture
// that is decoded already.
//
// The pixels are kept as bands of kBandRows rows from the top (the last band may be shorter),
// and a band whose pixels equal one already kept, of this picture or another, shares it: the
// cells of a reel strip are kept once however often the strips repeat them. A band that shares
// only some of its rows with bands kept before is kept as smaller blocks, so that frames of an
// animation keep once what they have in common. Drawn unscaled, the bands lie edge to edge and
// give the picture's pixels exactly.
class Picture {
public:
    static constexpr int kBandRows = 25;

    Picture() = default;
    Picture(const QPixmap& pixmap); // a picture decoded already
    Picture(const QImage& image);   // a picture decoded already
    // The picture `key` of that size, whose pixels `decode` gives (called on any thread). The
    // first call for a key makes the picture; later calls hand out the same one.
    static Picture deferred(const QString& key, QSize size, std::function<QImage()> decode);

    bool isNull() const;
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    // Draws the picture unscaled with its top-left corner at `at`, decoding it now if it is
    // still pending. Only the bands that reach the painter's window (or clip) are drawn.
    void draw(QPainter& p, QPoint at) const;
    // Draws the picture into `target`, scaled to it when the sizes differ.
    void draw(QPainter& p, const QRect& target) const;
    // The pixels as one image, decoded now if they are still pending.
    QImage toImage() const;
    // Equal for copies of one picture and for pictures made from one pixmap; 0 for none.
    qint64 cacheKey() const;
    bool isDecoded() const;
    // The same picture: one deferred picture, or pictures made from pixmaps with the same key.
    bool sameAs(const Picture& other) const;

    // The deferred pictures not decoded yet, or not yet kept in bands.
    static int pendingCount();
    // The bytes of pixels the kept bands take, each shared band counted once.
    static qint64 keptBytes();
    // Called by a window as it shows. What the first window shown shows starts decoding on
    // several threads at once while the program goes on to its first paint.
    static void noteShown(QWidget* window);
    // Called by the controls as they paint. The first paint of the program waits for what the
    // window shown first was decoding, and decodes what the window being painted shows still
    // pending, on several threads at once, before it goes on; once it is over, the decoding of
    // the other pending pictures ahead of their use starts.
    static void notePainted(QWidget* painting);
    // Decodes those of `pictures` still pending, side by side on worker threads, and returns
    // when all are decoded. They are kept whole until the decoding ahead cuts them into bands.
    static void decodeNow(const std::vector<Picture>& pictures);
    // Runs `done` on the user-interface thread each time the pictures decoded ahead are all
    // in (again after pictures made later are in).
    static void setAfterDecodingAhead(std::function<void()> done);
    // Drops the pictures still waiting to be decoded ahead and waits for the one being
    // decoded, so that no worker runs on: for an end of the program that does not take the
    // application object down first (exit() from inside the event loop).
    static void stopDecodingAhead();

    struct Slot;

private:
    const Slot* decoded() const;
    static std::vector<std::shared_ptr<Slot>> slotsOf(const std::vector<Picture>& pictures);
    static std::vector<std::shared_ptr<Slot>> shownBy(const QWidget* window);
    std::shared_ptr<Slot> slot_;
};

struct MouseArgs {
    int button = 1; // 1 left, 2 right, 4 middle
    int shift = 0;
    int x = 0; // twips, relative to the control
    int y = 0;
};
using MouseHandler = std::function<void(const MouseArgs&)>;

class Container;

// ---------------------------------------------------------------------------------------------
// Windowless items

class Item {
public:
    explicit Item(Container* parent);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Container* parent() const { return parent_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void move(int left, int top);
    void setGeometry(int left, int top, int width, int height);

    bool visible() const { return visible_; }
    void setVisible(bool on);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;

    // The item's rectangle in pixels of its container.
    virtual QRect pixelRect() const;
    virtual void paint(QPainter& p) const = 0;
    virtual bool takesMouse() const { return true; }
    // Adds the pictures it shows to `out`.
    virtual void addPictures(std::vector<Picture>& /*out*/) const {}

protected:
    void changed(); // repaint the item's area (old and new)

private:
    Container* parent_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

class Label final : public Item {
public:
    enum class Align { Left, Right, Centre };
    explicit Label(Container* parent);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setFont(const QFont& f);
    const QFont& font() const { return font_; }
    void setColor(std::uint32_t vbColour);
    QColor color() const { return color_; }
    void setAlignment(Align a);
    Align alignment() const { return align_; }
    // Auto-size: the label takes the size of its text, keeping its left edge when it is
    // left-aligned, its centre when centred and its right edge when right-aligned.
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

    void paint(QPainter& p) const override;

private:
    void fit();
    QString text_;
    QFont font_;
    QColor color_{Qt::black};
    Align align_ = Align::Left;
    bool autoSize_ = false;
};

// An image element: shows one picture at its own size from its top-left corner and takes
// that size (plus the border, if it has one). Without a picture it keeps its box.
class Image final : public Item {
public:
    explicit Image(Container* parent);
    void setPicture(const Picture& picture);
    void clearPicture();
    const Picture& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }
    void setBorder3D(bool on); // a sunken two-pixel border around the picture

    void paint(QPainter& p) const override;
    void addPictures(std::vector<Picture>& out) const override { out.push_back(picture_); }

private:
    Picture picture_;
    bool border_ = false;
};

// A straight thick line between two points (twips of its container).
class LineSegment final : public Item {
public:
    explicit LineSegment(Container* parent);
    void setPoints(int x1, int y1, int x2, int y2);
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setColor(std::uint32_t vbColour);
    std::uint32_t colorValue() const { return colorValue_; }
    void setPenWidth(int pixels);

    QRect pixelRect() const override;
    void paint(QPainter& p) const override;
    bool takesMouse() const override { return false; }

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    std::uint32_t colorValue_ = 0;
    int penWidth_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Windowed controls

// Base of every windowed control: own Visible and Enabled values, twips geometry, the
// hidden-while-pressed rule and the mouse handlers.
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget* parent);

    void setTwipsGeometry(int left, int top, int width, int height);
    void moveTwips(int left, int top);
    int left() const { return left_; }
    int top() const { return top_; }
    int twipsWidth() const { return width_; }
    int twipsHeight() const { return height_; }

    // Visible as code set it. Hiding a control while the player holds a mouse button down on
    // it keeps the press: the control stops being drawn and takes no new press, and its
    // mouse-up still arrives; it leaves the screen once the button comes up.
    bool visibleFlag() const { return visible_; }
    void setVisibleFlag(bool on);
    void showControl() { setVisibleFlag(true); }
    void hideControl() { setVisibleFlag(false); }

    bool enabledFlag() const { return enabled_; }
    void setEnabledFlag(bool on);

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;

    // Paints every pending change now.
    void refresh();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool drawn() const { return visible_; } // false while a hidden control keeps its press
    virtual void clicked() {}
    MouseArgs argsOf(QMouseEvent* e) const;
    bool pressed() const { return pressed_; }
    // Whether the control's paint covers every pixel of it while it is drawn.
    virtual bool fillsItself() const { return false; }
    // Adds the pictures it shows while drawn to `out`.
    virtual void addPictures(std::vector<Picture>& /*out*/) const {}
    friend class Picture;
    // Marks the control opaque to Qt while it is drawn and fills itself; call again when
    // fillsItself() changes.
    void updateOpaque();

private:
    void applyVisibility();
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool pressed_ = false;
};

// A picture box: a windowed control with a background colour, an optional picture drawn
// unscaled at its top-left corner, and windowless items and windowed children of its own.
class Container : public Control {
    Q_OBJECT
public:
    explicit Container(QWidget* parent);
    // Deletes the items still registered with it: an item made with `new Item(container)`
    // belongs to its container, as a child widget does.
    ~Container() override;

    void setBackColor(std::uint32_t vbColour);
    void setTransparent(bool on); // no background: what lies behind shows through
    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }
    // Sized to its picture (plus a border, if any).
    void setAutoSize(bool on);
    void setFlatBorder(bool on); // one-pixel flat border inside the control's box

    const std::vector<Item*>& items() const { return items_; }

    // Items register themselves.
    void addItem(Item* item);
    void removeItem(Item* item);
    void itemChanged(const QRect& oldRect, const QRect& newRect);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool fillsItself() const override { return !transparent_; }
    void addPictures(std::vector<Picture>& out) const override;

private:
    Item* itemAt(const QPoint& p) const;
    void fitToPicture();
    std::vector<Item*> items_;
    Item* pressedItem_ = nullptr;
    Picture picture_;
    QColor back_{Qt::white};
    bool transparent_ = false;
    bool autoSize_ = false;
    bool border_ = false;
};

using PictureBox = Container;

// A control with a caption in its own font and text colour.
template <class Base> class Captioned : public Base {
public:
    using Base::Base;
    void setCaption(const QString& text) {
        caption_ = text;
        this->update();
    }
    const QString& caption() const { return caption_; }
    void setFont(const QFont& f) {
        font_ = f;
        this->update();
    }
    void setTextColor(std::uint32_t vbColour) {
        textColor_ = colorOf(vbColour);
        this->update();
    }

protected:
    QString caption_;
    QFont font_;
    QColor textColor_{Qt::black};
};

// A 3-D push button: a bevel two pixels wide on the button face, an optional caption with its
// own font and colour, and an optional picture, either scaled to fit the face or making the
// button take the picture's size plus the bevel.
class ThreeDButton final : public Captioned<Control> {
    Q_OBJECT
public:
    enum class PictureMode { ScaleToFit, AutoSize };
    explicit ThreeDButton(QWidget* parent);

    void setPicture(const Picture& picture);
    void clearPicture();
    const Picture& picture() const { return picture_; }
    void setPictureMode(PictureMode mode);

    std::function<void()> onClick;
    // Runs the click handler at once, nested in the caller, also while the button is disabled
    // or hidden.
    void press();

protected:
    void paintEvent(QPaintEvent* e) override;
    void clicked() override;
    bool fillsItself() const override { return true; }
    void addPictures(std::vector<Picture>& out) const override { out.push_back(picture_); }

private:
    void fitToPicture();
    Picture picture_;
    PictureMode mode_ = PictureMode::ScaleToFit;
};

// A 3-D panel with a centred caption.
class ThreeDPanel final : public Captioned<Control> {
    Q_OBJECT
public:
    explicit ThreeDPanel(QWidget* parent);
    void setBackColor(std::uint32_t vbColour);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool fillsItself() const override { return true; }

private:
    QColor back_{Qt::lightGray};
};

// A 3-D option button: a round indicator and a caption. The options of one container (their
// parent widget) exclude each other. A click by the player on an option that is not selected
// selects it, deselects the others of its container and runs onClick once with its index and
// its new value 1; the option that loses the selection raises nothing, and a click on the
// option already selected does nothing. setValue(1) from code does the same at once, nested in
// the caller, also for an option that is already selected (its handler runs again) and while
// it is disabled. A caption a little too long for the option is drawn condensed to fit.
class ThreeDOption final : public Captioned<Control> {
    Q_OBJECT
public:
    ThreeDOption(QWidget* parent, int index);

    int index() const { return index_; }

    // 1 while selected, else 0.
    int value() const { return selected_ ? 1 : 0; }
    // 1 selects it and runs onClick(index, 1); 0 deselects it without a click.
    void setValue(int value);
    // Selects or deselects without a click, keeping the container's options exclusive: the
    // selection a window is designed with.
    void setSelected(bool on);

    std::function<void(int index, int value)> onClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void clicked() override;

private:
    void selectAlone();
    int index_;
    bool selected_ = false;
};

// A 3-D frame: an etched box with a caption in its top-left edge, grouping the controls made
// on it. Positions inside it count from its own top-left corner.
class ThreeDFrame final : public Captioned<Container> {
    Q_OBJECT
public:
    explicit ThreeDFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
};

// A one-line text box.
class TextBox final : public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);
    QString text() const;
    void setText(const QString& text);
    void setMaxLength(int n);
    void setFont(const QFont& f);
    QLineEdit* edit() const { return edit_; }
    // Called with the character typed (its code, changeable) before the box takes it.
    std::function<void(int& ascii)> onKeyPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLineEdit* edit_;
};

// An ordered list of pictures, each handed out whole at its own size, numbered from 1.
class ImageList {
public:
    void add(const Picture& picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }
    // Picture k (1-based); an empty picture for an index out of range.
    const Picture& picture(int k) const;

private:
    std::vector<Picture> pictures_;
    Picture none_;
};

// A menu-bar item acting directly when chosen; Enabled and Visible are independent.
class MenuItem {
public:
    MenuItem(QMenuBar* bar, const QString& caption);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    const QString& caption() const { return caption_; }
    QAction* action() const { return action_; }
    std::function<void()> onClick;
    // Chooses the item as the player would: nothing happens while it is disabled or hidden.
    void choose();

private:
    QAction* action_;
    QString caption_;
    bool enabled_ = true;
    bool visible_ = true;
};

// A top-level window with a fixed frame, an optional menu bar and a client area laid out in
// twips. Closing it by any means runs onQueryUnload.
//
// A window whose flags ask for neither a minimise nor a maximise box gets neither, nor the two
// actions, also from a window manager that reads those flags only in part (window_kind.h).
// There it takes the keyboard itself as it shows and when it is clicked, and, shown without a
// place of its own, stands centred over its owner as a dialog does.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(QWidget* parent = nullptr);
    ~FormWindow() override;

    Container* client() const { return client_; }
    MenuItem* addMenuItem(const QString& caption);
    bool hasMenu() const { return menuBar_ != nullptr; }

    void setCaption(const QString& text); // shown as it stands
    const QString& caption() const { return caption_; }
    void setClientSize(int widthTwips, int heightTwips);

    // Outer size and place include the frame the desktop puts around the client area. A window
    // manager draws its frame only once the window shows, and may change it later: the outer
    // size and the frame's place asked for last are kept, and met again as soon as the frame
    // becomes known or changes. Where the desktop draws no frame of its own, a frame of
    // kFramePixels a side is assumed and the client area stands at the place asked for.
    void setOuterWidth(int widthTwips);
    // The outer height as the window was laid out: the client area gets that height less the
    // title bar and border of the desktop it was laid out on (kDesignedFrame), whatever frame
    // this desktop draws. A window of fixed size so keeps the inside its controls are placed
    // in: a taller title bar makes the window taller, not its inside smaller.
    void setOuterHeight(int heightTwips);
    int outerWidth() const;
    int outerHeight() const;
    // The frame's top-left corner (the client area's, without a frame of the desktop's own).
    void moveTo(int leftTwips, int topTwips);
    int leftTwips() const;
    int topTwips() const;
    // Frame thickness assumed where the desktop draws none of its own (no window manager).
    static constexpr int kFramePixels = 3;
    // The title bar and borders, in pixels, of the desktop the windows were laid out on.
    static constexpr QMargins kDesignedFrame{1, 20, 1, 1};
    // The frame's thickness on each side in pixels: the desktop's frame once it is known;
    // before that the owner's, the windows of one desktop being framed alike; else the
    // assumed one.
    QMargins frameMargins() const;
    // The frame's rectangle on the screen, in pixels.
    QRect outerGeometry() const;
    // Moves the window so that it stands centred over `other`, keeping its size, and wholly on
    // the screen where it fits.
    void centreOver(const FormWindow& other);

    // The window belongs to `owner` (a side window to the main window): the desktop keeps it
    // in front of the owner. The window stays modeless; while the owner is disabled, a click
    // on the owner brings this window forward and gives it the keyboard.
    void setOwner(FormWindow& owner);

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // Sees every character typed in the window while keyPreview is on and no text box has the
    // keys (the window and its other controls take no keyboard focus, so their keys reach the
    // window).
    std::function<void(int& ascii)> onKeyPress;
    std::function<void()> onQueryUnload;

    // Asks the window to close, as the close box does.
    void requestClose();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The frame the window manager drew, null while there is none (not yet, or no manager).
    QMargins desktopFrame() const;
    void applyOuterWidth();
    void applyOuterHeight();
    void applyPlace();
    void fitToFrame();
    void applyOwner();
    void forwardToOwned();
    Container* client_;
    QMenuBar* menuBar_ = nullptr;
    QString caption_;
    bool keyPreview_ = true;
    int clientW_ = 0, clientH_ = 0;
    std::vector<std::unique_ptr<MenuItem>> menuItems_;
    // What was asked for, in pixels; unset until asked.
    std::optional<int> outerWidthPx_, outerHeightPx_;
    std::optional<QPoint> framePlace_;
    QMargins fittedFrame_;     // the desktop frame the window was last fitted to
    int placesAskedAgain_ = 0; // after a window manager carried out a place asked before its frame
    QPointer<FormWindow> owner_;
    QPointer<QWindow> watchedWindow_; // the native window whose exposures are watched
};

} // namespace tindaro::ui
