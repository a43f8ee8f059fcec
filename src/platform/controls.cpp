#include "controls.h"

#include "window_kind.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tindaro::ui {

QColor colorOf(std::uint32_t value) {
    if ((value & 0xFF000000u) == 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::WindowText);
        case 0x09:
            return pal.color(QPalette::HighlightedText);
        case 0x0F:
            return pal.color(QPalette::Button);
        case 0x12:
            return pal.color(QPalette::ButtonText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

QFont fontOf(const QString& family, double points, bool bold) {
    QFont f(family);
    // Sizes are given in points at 96 dots per inch; pixels keep the look on every screen.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

namespace {

QRect pixelRectOf(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 1;
    }
}

int shiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

void drawBevel(QPainter& p, const QRect& r, bool raised, int width) {
    const QColor light = raised ? QColor(255, 255, 255) : QColor(128, 128, 128);
    const QColor dark = raised ? QColor(128, 128, 128) : QColor(255, 255, 255);
    for (int i = 0; i < width; ++i) {
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(light);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(dark);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Picture

struct Picture::Slot {
    QSize size;
    std::function<QImage()> decode; // empty once decoded
    std::vector<QImage> bands;
    qint64 key = 0;
    bool banded = true;  // false while the pixels are kept as one whole image
    bool queued = false; // handed to the worker
};

namespace {

// The bytes of a row's pixels, without the padding at its end.
std::size_t rowBytes(const QImage& image) {
    return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.depth()) / 8;
}

qint64 newPictureKey() {
    // Apart from pixmaps' cache keys, which are positive.
    static std::atomic<qint64> last{0};
    return --last;
}

// The bands kept so far, by a hash of their pixels; any thread may add to them. A band that is
// new as a whole but shares a block of kBlockRows rows with one kept before is kept as its
// blocks, the new ones copied, the others shared (a kept band lends its blocks as views).
class BandStore {
public:
    static constexpr int kBlockRows = 5;

    // The rows of `image` from `top`, `rows` high, as kept bands appended to `out`.
    void keep(const QImage& image, int top, int rows, std::vector<QImage>& out) {
        const std::size_t whole = hashOf(image, top, rows);
        std::vector<std::size_t> blocks;
        for (int y = top; rows > kBlockRows && y < top + rows; y += kBlockRows)
            blocks.push_back(hashOf(image, y, std::min(kBlockRows, top + rows - y)));

        const std::lock_guard lock(mutex_);
        if (const QImage* kept = find(whole, image, top, rows)) {
            out.push_back(*kept);
            return;
        }
        std::vector<const QImage*> found;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const int y = top + static_cast<int>(k) * kBlockRows;
            found.push_back(find(blocks[k], image, y, std::min(kBlockRows, top + rows - y)));
        }
        if (std::any_of(found.begin(), found.end(), [](const QImage* f) { return f; })) {
            for (std::size_t k = 0; k < blocks.size(); ++k) {
                const int y = top + static_cast<int>(k) * kBlockRows;
                const int n = std::min(kBlockRows, top + rows - y);
                // A block may repeat one added just before it.
                const QImage* kept = found[k] ? found[k] : find(blocks[k], image, y, n);
                out.push_back(kept ? *kept : add(blocks[k], image, y, n));
            }
            return;
        }
        const QImage band = add(whole, image, top, rows);
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const int y = static_cast<int>(k) * kBlockRows;
            bands_.emplace(blocks[k], viewOf(band, y, std::min(kBlockRows, rows - y)));
        }
        out.push_back(band);
    }

    qint64 bytes() {
        const std::lock_guard lock(mutex_);
        return bytes_;
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        bands_.clear();
        bytes_ = 0;
    }

private:
    static std::size_t hashOf(const QImage& image, int top, int rows) {
        std::size_t hash = qHash(image.format()) ^ qHash(QSize(image.width(), rows));
        for (int y = top; y < top + rows; ++y)
            hash = qHashBits(image.constScanLine(y), rowBytes(image), hash);
        return hash;
    }

    const QImage* find(std::size_t hash, const QImage& image, int top, int rows) const {
        const auto [first, last] = bands_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            const QImage& kept = it->second;
            if (kept.format() != image.format() || kept.width() != image.width() ||
                kept.height() != rows)
                continue;
            bool same = true;
            for (int y = 0; y < rows && same; ++y)
                same = std::memcmp(kept.constScanLine(y), image.constScanLine(top + y),
                                   rowBytes(image)) == 0;
            if (same)
                return &kept;
        }
        return nullptr;
    }

    QImage add(std::size_t hash, const QImage& image, int top, int rows) {
        QImage band = image.copy(0, top, image.width(), rows);
        bands_.emplace(hash, band);
        bytes_ += band.sizeInBytes();
        return band;
    }

    // Rows of a kept band, sharing its pixels and keeping them alive.
    static QImage viewOf(const QImage& band, int top, int rows) {
        return QImage(
            band.constScanLine(top), band.width(), rows, band.bytesPerLine(), band.format(),
            [](void* owner) { delete static_cast<QImage*>(owner); }, new QImage(band));
    }

    std::mutex mutex_;
    std::unordered_multimap<std::size_t, QImage> bands_;
    qint64 bytes_ = 0;
};

// Never destroyed: the worker that decodes ahead may still add to it while exit() runs the
// destructors of statics. Its bands are released with the application object (below).
BandStore& bandStore() {
    static BandStore& store = *new BandStore;
    return store;
}

// The format a picture is kept in, as a pixmap keeps it: premultiplied when it has pixels
// that are not opaque, else opaque.
QImage keptFormat(QImage image) {
    if (image.isNull())
        return image;
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image
                                                      : image.convertToFormat(QImage::Format_RGB32);
    if (image.format() == QImage::Format_ARGB32 ||
        image.format() == QImage::Format_ARGB32_Premultiplied) {
        bool opaque = true;
        for (int y = 0; y < image.height() && opaque; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) != 255) {
                    opaque = false;
                    break;
                }
            }
        }
        if (opaque)
            return image.convertToFormat(QImage::Format_RGB32);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture's pixels as the bands it keeps.
std::vector<QImage> bandsOf(const QImage& decodedImage) {
    const QImage image = keptFormat(decodedImage);
    std::vector<QImage> bands;
    if (image.isNull())
        return bands;
    for (int top = 0; top < image.height(); top += Picture::kBandRows)
        bandStore().keep(image, top, std::min(Picture::kBandRows, image.height() - top), bands);
    return bands;
}

// The deferred pictures by key, kept for the program's life.
std::map<QString, std::shared_ptr<Picture::Slot>>& deferredPictures() {
    static std::map<QString, std::shared_ptr<Picture::Slot>> pictures;
    return pictures;
}

std::function<void()>& afterDecodingAhead() {
    static std::function<void()> done;
    return done;
}

void releaseFreedMemory() {
#ifdef __GLIBC__
    // Decoding leaves freed blocks in the threads' heaps; hand their pages back.
    malloc_trim(0);
#endif
}

// Decodes pictures on one worker thread and hands each to the user-interface thread as it
// comes. Lives as long as the application object.
class AheadDecoder final : public QObject {
public:
    explicit AheadDecoder(QObject* parent) : QObject(parent) {
        pool_.setMaxThreadCount(1);
        pool_.setThreadPriority(QThread::LowPriority);
    }
    ~AheadDecoder() override { stop(); }

    // What has not started is dropped; what runs is awaited.
    void stop() {
        pool_.clear();
        pool_.waitForDone();
    }

    // Decodes a pending picture, or cuts the whole image of one decoded already into bands.
    void add(const std::shared_ptr<Picture::Slot>& slot) {
        slot->queued = true;
        ++queued_;
        std::weak_ptr<Picture::Slot> target = slot;
        std::function<QImage()> pixels = slot->decode;
        if (!pixels)
            pixels = [whole = slot->bands.front()] { return whole; };
        pool_.start([this, target, pixels = std::move(pixels)] {
            std::vector<QImage> bands = bandsOf(pixels());
            QMetaObject::invokeMethod(
                this,
                [this, target, bands = std::move(bands)]() mutable {
                    // A picture decoded on demand meanwhile keeps its pixels.
                    const std::shared_ptr<Picture::Slot> slot = target.lock();
                    if (slot && (slot->decode || !slot->banded)) {
                        slot->bands = std::move(bands);
                        slot->decode = nullptr;
                        slot->banded = true;
                    }
                    if (--queued_ == 0) {
                        if (afterDecodingAhead())
                            afterDecodingAhead()();
                        releaseFreedMemory();
                    }
                },
                Qt::QueuedConnection);
        });
    }

private:
    QThreadPool pool_;
    int queued_ = 0;
};

// Pictures decoded side by side on threads of their own, each kept whole for now: the worker
// cuts them into bands ahead, off the user-interface thread.
class DecodeBatch {
public:
    // Starts decoding those of `candidates` still pending, the largest first so that no thread
    // is left with a large one at the end.
    explicit DecodeBatch(std::vector<std::shared_ptr<Picture::Slot>> candidates) {
        for (auto& slot : candidates) {
            if (slot->decode && std::find(pending_.begin(), pending_.end(), slot) == pending_.end())
                pending_.push_back(std::move(slot));
        }
        std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
            return qint64{a->size.width()} * a->size.height() >
                   qint64{b->size.width()} * b->size.height();
        });
        // The threads call copies: the slots are this thread's alone.
        for (const auto& slot : pending_)
            decoders_.push_back(slot->decode);
        images_.resize(pending_.size());
        // One core is the caller's, working along or going on with its own work.
        const std::size_t threads = std::min<std::size_t>(
            pending_.size(),
            static_cast<std::size_t>(std::max(1, QThread::idealThreadCount() - 1)));
        threads_.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            threads_.emplace_back([this] { work(); });
    }
    DecodeBatch(const DecodeBatch&) = delete;
    DecodeBatch& operator=(const DecodeBatch&) = delete;
    ~DecodeBatch() { finish(); }

    // Helps with what is left, waits for the threads and hands the pictures to their slots
    // (those decoded meanwhile on demand keep their pixels).
    void finish() {
        work();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Picture::Slot& slot = *pending_[i];
            if (!slot.decode)
                continue;
            if (!images_[i].isNull()) {
                slot.bands = {std::move(images_[i])};
                slot.banded = false;
            }
            slot.decode = nullptr;
        }
        pending_.clear();
    }

private:
    void work() {
        for (std::size_t i; (i = next_.fetch_add(1)) < pending_.size();)
            images_[i] = keptFormat(decoders_[i]());
    }

    std::vector<std::shared_ptr<Picture::Slot>> pending_;
    std::vector<std::function<QImage()>> decoders_;
    std::vector<QImage> images_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

bool paintedOnce = false;
bool shownOnce = false;
std::unique_ptr<DecodeBatch> firstShown; // what the first window shown shows
QPointer<AheadDecoder> aheadDecoder;

void decodeAhead() {
    if (!qApp)
        return;
    if (!aheadDecoder)
        aheadDecoder = new AheadDecoder(qApp);
    for (const auto& [key, slot] : deferredPictures()) {
        if ((slot->decode || !slot->banded) && !slot->queued)
            aheadDecoder->add(slot);
    }
}

} // namespace

void Picture::stopDecodingAhead() {
    if (aheadDecoder)
        aheadDecoder->stop();
}

Picture::Picture(const QImage& image) {
    if (image.isNull())
        return;
    slot_ = std::make_shared<Slot>();
    slot_->size = image.size();
    slot_->bands = bandsOf(image);
    slot_->key = newPictureKey();
}

Picture::Picture(const QPixmap& pixmap) : Picture(pixmap.toImage()) {
    if (slot_)
        slot_->key = pixmap.cacheKey();
}

Picture Picture::deferred(const QString& key, QSize size, std::function<QImage()> decode) {
    static const bool releasedAtExit = [] {
        // Released with the application object, as Qt's own pixmaps are.
        qAddPostRoutine([] {
            deferredPictures().clear();
            bandStore().clear();
        });
        return true;
    }();
    (void)releasedAtExit;
    std::shared_ptr<Slot>& slot = deferredPictures()[key];
    if (!slot) {
        slot = std::make_shared<Slot>();
        slot->size = size;
        slot->decode = std::move(decode);
        slot->key = newPictureKey();
        // Made after the first paint (a window built later): decoded ahead as well.
        if (paintedOnce)
            QTimer::singleShot(0, qApp, decodeAhead);
    }
    Picture p;
    p.slot_ = slot;
    return p;
}

bool Picture::isNull() const {
    return !slot_ || slot_->size.isEmpty();
}

QSize Picture::size() const {
    return slot_ ? slot_->size : QSize();
}

const Picture::Slot* Picture::decoded() const {
    if (!slot_)
        return nullptr;
    if (slot_->decode) {
        slot_->bands = bandsOf(slot_->decode());
        slot_->decode = nullptr;
    }
    return slot_.get();
}

void Picture::draw(QPainter& p, QPoint at) const {
    const Slot* slot = decoded();
    if (!slot || slot->bands.empty())
        return;
    const QRect reach = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : p.window();
    int top = at.y();
    for (const QImage& band : slot->bands) {
        if (top >= reach.top() + reach.height())
            break;
        if (top + band.height() > reach.top())
            p.drawImage(at.x(), top, band);
        top += band.height();
    }
}

void Picture::draw(QPainter& p, const QRect& target) const {
    if (target.size() == size()) {
        draw(p, target.topLeft());
        return;
    }
    const Slot* slot = decoded();
    if (!slot || slot->bands.empty())
        return;
    p.drawImage(target, slot->bands.size() == 1 ? slot->bands.front() : toImage());
}

QImage Picture::toImage() const {
    const Slot* slot = decoded();
    if (!slot || slot->bands.empty())
        return {};
    if (slot->bands.size() == 1)
        return slot->bands.front();
    QImage image(slot->size, slot->bands.front().format());
    int y = 0;
    for (const QImage& band : slot->bands) {
        for (int row = 0; row < band.height(); ++row, ++y)
            std::memcpy(image.scanLine(y), band.constScanLine(row), rowBytes(image));
    }
    return image;
}

qint64 Picture::cacheKey() const {
    return slot_ ? slot_->key : 0;
}

bool Picture::isDecoded() const {
    return !slot_ || !slot_->decode;
}

bool Picture::sameAs(const Picture& other) const {
    if (slot_ == other.slot_)
        return true;
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    return slot_->key == other.slot_->key;
}

int Picture::pendingCount() {
    int n = 0;
    for (const auto& [key, slot] : deferredPictures())
        n += slot->decode || !slot->banded ? 1 : 0;
    return n;
}

void Picture::setAfterDecodingAhead(std::function<void()> done) {
    afterDecodingAhead() = std::move(done);
}

qint64 Picture::keptBytes() {
    return bandStore().bytes();
}

std::vector<std::shared_ptr<Picture::Slot>> Picture::slotsOf(const std::vector<Picture>& pictures) {
    std::vector<std::shared_ptr<Slot>> found;
    for (const Picture& p : pictures) {
        if (p.slot_)
            found.push_back(p.slot_);
    }
    return found;
}

std::vector<std::shared_ptr<Picture::Slot>> Picture::shownBy(const QWidget* window) {
    std::vector<Picture> shown;
    for (const Control* c : window->findChildren<const Control*>()) {
        if (c->isVisible() && c->visibleFlag())
            c->addPictures(shown);
    }
    return slotsOf(shown);
}

void Picture::noteShown(QWidget* window) {
    if (paintedOnce || shownOnce)
        return;
    shownOnce = true;
    // Decoded while the program goes on to its first paint, which waits for them.
    firstShown = std::make_unique<DecodeBatch>(shownBy(window));
    qAddPostRoutine([] { firstShown.reset(); });
}

void Picture::notePainted(QWidget* painting) {
    if (paintedOnce)
        return;
    paintedOnce = true;
    firstShown.reset(); // waits for what is still being decoded and hands it over
    // What the window shows now, side by side rather than one by one as the paint reaches it.
    DecodeBatch(shownBy(painting->window())).finish();
    // The rest after the paint under way and its flush to the screen.
    QTimer::singleShot(0, qApp, decodeAhead);
}

void Picture::decodeNow(const std::vector<Picture>& pictures) {
    DecodeBatch(slotsOf(pictures)).finish();
}

// ---------------------------------------------------------------------------------------------
// Item

Item::Item(Container* parent) : parent_(parent) {
    if (parent_)
        parent_->addItem(this);
}

Item::~Item() {
    if (parent_)
        parent_->removeItem(this);
}

QRect Item::pixelRect() const {
    return pixelRectOf(left_, top_, width_, height_);
}

void Item::move(int left, int top) {
    if (left == left_ && top == top_)
        return;
    const QRect old = pixelRect();
    left_ = left;
    top_ = top;
    if (visible_ && parent_)
        parent_->itemChanged(old, pixelRect());
}

void Item::setGeometry(int left, int top, int width, int height) {
    const QRect old = pixelRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (visible_ && parent_)
        parent_->itemChanged(old, pixelRect());
}

void Item::setVisible(bool on) {
    if (on == visible_)
        return;
    visible_ = on;
    if (parent_)
        parent_->itemChanged(pixelRect(), pixelRect());
}

void Item::changed() {
    if (visible_ && parent_)
        parent_->itemChanged(pixelRect(), pixelRect());
}

// ---------------------------------------------------------------------------------------------
// Label

Label::Label(Container* parent) : Item(parent) {}

void Label::setText(const QString& text) {
    if (text == text_)
        return;
    const QRect old = pixelRect();
    text_ = text;
    fit();
    if (visible() && parent())
        parent()->itemChanged(old, pixelRect());
}

void Label::setFont(const QFont& f) {
    font_ = f;
    fit();
    changed();
}

void Label::setColor(std::uint32_t vbColour) {
    color_ = colorOf(vbColour);
    changed();
}

void Label::setAlignment(Align a) {
    align_ = a;
    changed();
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    fit();
    changed();
}

void Label::fit() {
    if (!autoSize_)
        return;
    const QFontMetrics fm(font_);
    const int w = twips(fm.horizontalAdvance(text_));
    const int h = twips(fm.height());
    int left = this->left();
    if (align_ == Align::Centre)
        left = this->left() + (width() - w) / 2;
    else if (align_ == Align::Right)
        left = this->left() + width() - w;
    // Set directly: the caller repaints old and new areas.
    const bool wasVisible = visible();
    const QRect old = pixelRect();
    Item::setGeometry(left, top(), w, std::max(h, height()));
    (void)wasVisible;
    (void)old;
}

void Label::paint(QPainter& p) const {
    if (text_.isEmpty())
        return;
    p.setFont(font_);
    p.setPen(color_);
    int flags = Qt::TextSingleLine | Qt::AlignTop;
    if (!autoSize_)
        flags = Qt::TextWordWrap | Qt::AlignTop;
    switch (align_) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    case Align::Centre:
        flags |= Qt::AlignHCenter;
        break;
    }
    p.drawText(pixelRect(), flags, text_);
}

// ---------------------------------------------------------------------------------------------
// Image

Image::Image(Container* parent) : Item(parent) {}

void Image::setPicture(const Picture& picture) {
    if (picture.sameAs(picture_))
        return; // the same picture: its size and look stay
    const QRect old = pixelRect();
    picture_ = picture;
    const int b = border_ ? 2 : 0;
    if (!picture_.isNull())
        Item::setGeometry(left(), top(), twips(picture_.width() + 2 * b),
                          twips(picture_.height() + 2 * b));
    if (visible() && parent())
        parent()->itemChanged(old, pixelRect());
}

void Image::clearPicture() {
    picture_ = Picture();
    changed();
}

void Image::setBorder3D(bool on) {
    border_ = on;
    changed();
}

void Image::paint(QPainter& p) const {
    const QRect r = pixelRect();
    const int b = border_ ? 2 : 0;
    if (!picture_.isNull())
        picture_.draw(p, QPoint(r.left() + b, r.top() + b));
    if (border_)
        drawBevel(p, r, false, 2);
}

// ---------------------------------------------------------------------------------------------
// LineSegment

LineSegment::LineSegment(Container* parent) : Item(parent) {}

void LineSegment::setPoints(int x1, int y1, int x2, int y2) {
    const QRect old = pixelRect();
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    if (visible() && parent())
        parent()->itemChanged(old, pixelRect());
}

void LineSegment::setColor(std::uint32_t vbColour) {
    colorValue_ = vbColour;
    changed();
}

void LineSegment::setPenWidth(int pixels) {
    penWidth_ = pixels;
    changed();
}

QRect LineSegment::pixelRect() const {
    const QRect r = QRect(QPoint(px(std::min(x1_, x2_)), px(std::min(y1_, y2_))),
                          QPoint(px(std::max(x1_, x2_)), px(std::max(y1_, y2_))));
    const int m = penWidth_ / 2 + 2;
    return r.adjusted(-m, -m, m, m);
}

void LineSegment::paint(QPainter& p) const {
    QPen pen(colorOf(colorValue_));
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawLine(QPointF(x1_ / 15.0, y1_ / 15.0), QPointF(x2_ / 15.0, y2_ / 15.0));
    p.setRenderHint(QPainter::Antialiasing, false);
}

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground, false);
    setFocusPolicy(Qt::NoFocus);
    // Qt stacks the last created child on top; the first created of a container lies in front.
    lower();
}

void Control::setTwipsGeometry(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    setGeometry(pixelRectOf(left, top, width, height));
}

void Control::moveTwips(int left, int top) {
    left_ = left;
    top_ = top;
    move(px(left), px(top));
}

void Control::setVisibleFlag(bool on) {
    // Showing a control that is on screen and drawn changes nothing: no repaint.
    if (on && visible_ && !isHidden())
        return;
    visible_ = on;
    applyVisibility();
}

void Control::applyVisibility() {
    updateOpaque();
    if (visible_) {
        setVisible(true);
        update();
    } else if (pressed_) {
        // Keeps the press it grabbed: stays on screen undrawn until the button comes up.
        update();
    } else {
        setVisible(false);
    }
}

void Control::updateOpaque() {
    // A control that paints every one of its pixels spares Qt the repaint of what lies behind
    // it. One that is not drawn (hidden while pressed) lets what lies behind show through.
    setAttribute(Qt::WA_OpaquePaintEvent, visible_ && fillsItself());
}

void Control::setEnabledFlag(bool on) {
    enabled_ = on;
    setEnabled(on);
}

void Control::refresh() {
    repaint();
}

MouseArgs Control::argsOf(QMouseEvent* e) const {
    MouseArgs a;
    a.button = buttonOf(e->button() == Qt::NoButton ? Qt::LeftButton : e->button());
    a.shift = shiftOf(e->modifiers());
    a.x = twips(static_cast<int>(e->position().x()));
    a.y = twips(static_cast<int>(e->position().y()));
    return a;
}

void Control::mousePressEvent(QMouseEvent* e) {
    if (!enabled_ || !visible_) {
        e->ignore();
        return;
    }
    pressed_ = true;
    if (onMouseDown)
        onMouseDown(argsOf(e));
}

void Control::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_) {
        e->ignore();
        return;
    }
    pressed_ = false;
    const bool inside = rect().contains(e->position().toPoint());
    // The handlers may hide or re-show the control; pressed_ is already cleared.
    if (onMouseUp)
        onMouseUp(argsOf(e));
    if (inside && enabled_)
        clicked();
    if (!visible_)
        setVisible(false);
}

void Control::mouseMoveEvent(QMouseEvent* e) {
    if (!enabled_ || !visible_) {
        e->ignore();
        return;
    }
    if (onMouseMove)
        onMouseMove(argsOf(e));
}

// ---------------------------------------------------------------------------------------------
// Container

Container::Container(QWidget* parent) : Control(parent) {
    setMouseTracking(true);
    updateOpaque();
}

Container::~Container() {
    // Each item unregisters itself as it goes.
    while (!items_.empty())
        delete items_.back();
}

void Container::setBackColor(std::uint32_t vbColour) {
    back_ = colorOf(vbColour);
    update();
}

void Container::setTransparent(bool on) {
    transparent_ = on;
    updateOpaque();
    update();
}

void Container::setPicture(const Picture& picture) {
    if (picture.sameAs(picture_))
        return;
    picture_ = picture;
    fitToPicture();
    update();
}

void Container::setAutoSize(bool on) {
    autoSize_ = on;
    fitToPicture();
}

void Container::setFlatBorder(bool on) {
    border_ = on;
    fitToPicture();
    update();
}

void Container::fitToPicture() {
    if (!autoSize_ || picture_.isNull())
        return;
    const int b = border_ ? 1 : 0;
    setTwipsGeometry(left(), top(), twips(picture_.width() + 2 * b),
                     twips(picture_.height() + 2 * b));
}

void Container::addItem(Item* item) {
    items_.push_back(item);
}

void Container::removeItem(Item* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (pressedItem_ == item)
        pressedItem_ = nullptr;
}

void Container::itemChanged(const QRect& oldRect, const QRect& newRect) {
    // The two areas, not the box around them: an item that jumps repaints only where it was
    // and where it is.
    if (oldRect.intersects(newRect)) {
        update(oldRect.united(newRect));
    } else {
        update(oldRect);
        update(newRect);
    }
}

void Container::paintEvent(QPaintEvent* e) {
    Picture::notePainted(this);
    if (!drawn())
        return;
    // The painter is clipped to the area being repainted already.
    QPainter p(this);
    const QRegion& area = e->region();
    const int b = border_ ? 1 : 0;
    if (!transparent_)
        p.fillRect(area.boundingRect(), back_);
    if (!picture_.isNull())
        picture_.draw(p, QPoint(b, b));
    for (const Item* item : items_) {
        if (item->visible() && area.intersects(item->pixelRect()))
            item->paint(p);
    }
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Container::addPictures(std::vector<Picture>& out) const {
    out.push_back(picture_);
    for (const Item* item : items_) {
        if (item->visible())
            item->addPictures(out);
    }
}

Item* Container::itemAt(const QPoint& p) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item* item = *it;
        if (item->visible() && item->takesMouse() && item->pixelRect().contains(p))
            return item;
    }
    return nullptr;
}

void Container::mousePressEvent(QMouseEvent* e) {
    if (Item* item = itemAt(e->position().toPoint())) {
        if (item->enabled()) {
            pressedItem_ = item;
            if (item->onMouseDown) {
                MouseArgs a = argsOf(e);
                a.x -= item->left();
                a.y -= item->top();
                item->onMouseDown(a);
            }
        }
        return;
    }
    Control::mousePressEvent(e);
}

void Container::mouseReleaseEvent(QMouseEvent* e) {
    if (Item* item = pressedItem_) {
        pressedItem_ = nullptr;
        if (item->onMouseUp) {
            MouseArgs a = argsOf(e);
            a.x -= item->left();
            a.y -= item->top();
            item->onMouseUp(a);
        }
        return;
    }
    Control::mouseReleaseEvent(e);
}

void Container::mouseMoveEvent(QMouseEvent* e) {
    if (Item* item = itemAt(e->position().toPoint())) {
        if (item->enabled() && item->onMouseMove) {
            MouseArgs a = argsOf(e);
            a.x -= item->left();
            a.y -= item->top();
            item->onMouseMove(a);
        }
        return;
    }
    Control::mouseMoveEvent(e);
}

void Container::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------------------------------------
// ThreeDButton

ThreeDButton::ThreeDButton(QWidget* parent) : Captioned(parent) {
    updateOpaque();
}

void ThreeDButton::setPicture(const Picture& picture) {
    if (picture.sameAs(picture_))
        return;
    picture_ = picture;
    fitToPicture();
    update();
}

void ThreeDButton::clearPicture() {
    picture_ = Picture();
    update();
}

void ThreeDButton::setPictureMode(PictureMode mode) {
    mode_ = mode;
    fitToPicture();
}

void ThreeDButton::fitToPicture() {
    if (mode_ != PictureMode::AutoSize || picture_.isNull())
        return;
    setTwipsGeometry(left(), top(), twips(picture_.width() + 4), twips(picture_.height() + 4));
}

void ThreeDButton::press() {
    if (onClick)
        onClick();
}

void ThreeDButton::clicked() {
    press();
}

void ThreeDButton::paintEvent(QPaintEvent*) {
    Picture::notePainted(this);
    if (!drawn())
        return;
    QPainter p(this);
    const QRect r = rect();
    const bool down = pressed() && underMouse();
    p.fillRect(r, colorOf(0x8000000Fu));
    const QRect face = r.adjusted(2, 2, -2, -2);
    if (!picture_.isNull()) {
        const QRect target =
            mode_ == PictureMode::AutoSize ? QRect(face.topLeft(), picture_.size()) : face;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        picture_.draw(p, target.translated(down ? 1 : 0, down ? 1 : 0));
    }
    if (!caption_.isEmpty()) {
        p.setFont(font_);
        p.setPen(textColor_);
        p.drawText(face.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter | Qt::TextWordWrap,
                   caption_);
    }
    drawBevel(p, r, !down, 2);
}

// ---------------------------------------------------------------------------------------------
// ThreeDPanel

ThreeDPanel::ThreeDPanel(QWidget* parent) : Captioned(parent) {
    updateOpaque();
}

void ThreeDPanel::setBackColor(std::uint32_t vbColour) {
    back_ = colorOf(vbColour);
    update();
}

void ThreeDPanel::paintEvent(QPaintEvent*) {
    if (!drawn())
        return;
    QPainter p(this);
    p.fillRect(rect(), back_);
    p.setFont(font_);
    p.setPen(textColor_);
    p.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    drawBevel(p, rect(), true, 2);
}

// ---------------------------------------------------------------------------------------------
// ThreeDOption

ThreeDOption::ThreeDOption(QWidget* parent, int index) : Captioned(parent), index_(index) {}

void ThreeDOption::selectAlone() {
    if (QWidget* container = parentWidget()) {
        for (QObject* child : container->children()) {
            auto* other = qobject_cast<ThreeDOption*>(child);
            if (other && other != this && other->selected_) {
                other->selected_ = false;
                other->update();
            }
        }
    }
    if (!selected_) {
        selected_ = true;
        update();
    }
}

void ThreeDOption::setSelected(bool on) {
    if (on) {
        selectAlone();
    } else if (selected_) {
        selected_ = false;
        update();
    }
}

void ThreeDOption::setValue(int value) {
    if (value == 0) {
        setSelected(false);
        return;
    }
    selectAlone();
    if (onClick)
        onClick(index_, 1);
}

void ThreeDOption::clicked() {
    if (selected_)
        return;
    selectAlone();
    if (onClick)
        onClick(index_, 1);
}

void ThreeDOption::paintEvent(QPaintEvent*) {
    if (!drawn())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The round indicator, sunken, at the left and centred in height.
    const qreal d = std::min<qreal>(13, std::max(5, height() - 2));
    const QRectF ring(1.5, (height() - d) / 2.0, d - 1, d - 1);
    QConicalGradient edge(ring.center(), -45);
    edge.setColorAt(0, QColor(255, 255, 255));
    edge.setColorAt(0.5, QColor(128, 128, 128));
    edge.setColorAt(1, QColor(255, 255, 255));
    p.setPen(QPen(QBrush(edge), 1.5));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor(64, 64, 64), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring.adjusted(1.2, 1.2, -1.2, -1.2));
    if (selected_) {
        const qreal dot = std::max<qreal>(2, d / 3.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        p.drawEllipse(ring.center(), dot / 2.0, dot / 2.0);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!caption_.isEmpty()) {
        p.setFont(font_);
        p.setPen(textColor_);
        const int left = static_cast<int>(d) + 4;
        const int room = width() - left;
        // A caption a little too long for its option is drawn condensed, up to a quarter.
        const int wide = QFontMetrics(font_).horizontalAdvance(caption_);
        const qreal squeeze = wide > room && room > 0 ? std::max(0.75, qreal(room) / wide) : 1.0;
        p.translate(left, 0);
        p.scale(squeeze, 1.0);
        p.drawText(QRectF(0, 0, room / squeeze, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
    }
}

// ---------------------------------------------------------------------------------------------
// ThreeDFrame

ThreeDFrame::ThreeDFrame(QWidget* parent) : Captioned(parent) {
    setBackColor(0x8000000Fu);
}

void ThreeDFrame::paintEvent(QPaintEvent* e) {
    // The face and the items first, then the etched edge and the caption over them.
    Container::paintEvent(e);
    if (!drawn())
        return;
    QPainter p(this);
    const QFontMetrics fm(font_);
    const int lineY = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect box = rect().adjusted(0, lineY, -2, -2);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(box);
    p.setPen(QColor(255, 255, 255));
    p.drawRect(box.translated(1, 1));
    if (caption_.isEmpty())
        return;
    const QRect text(7, 0, std::min(fm.horizontalAdvance(caption_) + 4, width() - 9), fm.height());
    p.fillRect(text, colorOf(0x8000000Fu));
    p.setFont(font_);
    p.setPen(textColor_);
    p.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               caption_);
}

// ---------------------------------------------------------------------------------------------
// TextBox

TextBox::TextBox(QWidget* parent) : Control(parent), edit_(new QLineEdit(this)) {
    edit_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);
}

QString TextBox::text() const {
    return edit_->text();
}
void TextBox::setText(const QString& text) {
    edit_->setText(text);
}
void TextBox::setMaxLength(int n) {
    edit_->setMaxLength(n);
}
void TextBox::setFont(const QFont& f) {
    edit_->setFont(f);
}

void TextBox::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    edit_->setGeometry(rect());
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && onKeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        int ascii = 0;
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            ascii = 13;
        else if (ke->key() == Qt::Key_Backspace)
            ascii = 8;
        else if (!ke->text().isEmpty())
            ascii = ke->text().at(0).unicode();
        if (ascii == 0)
            return false;
        const int before = ascii;
        onKeyPress(ascii);
        if (ascii == 0)
            return true; // swallowed
        if (ascii != before) {
            QKeyEvent changed(QEvent::KeyPress, 0, ke->modifiers(), QString(QChar(ascii)));
            QCoreApplication::sendEvent(edit_, &changed);
            return true;
        }
    }
    return Control::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// ImageList

const Picture& ImageList::picture(int k) const {
    if (k < 1 || k > count())
        return none_;
    return pictures_[static_cast<std::size_t>(k - 1)];
}

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem::MenuItem(QMenuBar* bar, const QString& caption)
    : action_(bar->addAction(caption)), caption_(caption) {
    QObject::connect(action_, &QAction::triggered, [this] {
        if (onClick)
            onClick();
    });
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    action_->setEnabled(on);
}

void MenuItem::setVisible(bool on) {
    visible_ = on;
    action_->setVisible(on);
}

void MenuItem::choose() {
    if (enabled_ && visible_ && onClick)
        onClick();
}

// ---------------------------------------------------------------------------------------------
// FormWindow

FormWindow::FormWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), client_(new Container(this)) {
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The window is no stop for the keys: a click on its face, on a frame or on a label (which
    // Qt hands up to the nearest widget that takes the focus) or Tab leaves them where they
    // are. Its keys reach it all the same while none of its controls has them.
    setFocusPolicy(Qt::NoFocus);
    // Shown without a place of its own, a window named without minimise or maximise goes where
    // a dialog would: centred over its owner.
    keepWithoutMinimiseOrMaximise(*this, [this] {
        if (owner_ && !testAttribute(Qt::WA_Moved))
            centreOver(*owner_);
    });
}

FormWindow::~FormWindow() = default;

MenuItem* FormWindow::addMenuItem(const QString& caption) {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        setClientSize(twips(clientW_), twips(clientH_));
    }
    menuItems_.push_back(std::make_unique<MenuItem>(menuBar_, caption));
    if (menuBar_)
        menuBar_->adjustSize();
    setClientSize(twips(clientW_), twips(clientH_));
    return menuItems_.back().get();
}

void FormWindow::setCaption(const QString& text) {
    caption_ = text;
    // A window title treats "[*]" as a placeholder; doubling it shows it as it stands.
    QString shown = text;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown);
}

void FormWindow::setClientSize(int widthTwips, int heightTwips) {
    clientW_ = px(widthTwips);
    clientH_ = px(heightTwips);
    const int menuH = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_)
        menuBar_->setGeometry(0, 0, clientW_, menuH);
    client_->setTwipsGeometry(0, twips(menuH), widthTwips, heightTwips);
    setFixedSize(clientW_, clientH_ + menuH);
}

QMargins FormWindow::desktopFrame() const {
    const QWindow* w = windowHandle();
    return w && w->handle() ? w->frameMargins() : QMargins();
}

QMargins FormWindow::frameMargins() const {
    QMargins f = desktopFrame();
    if (f.isNull() && owner_)
        f = owner_->desktopFrame();
    if (f.isNull())
        f = QMargins(kFramePixels, kFramePixels, kFramePixels, kFramePixels);
    return f;
}

QRect FormWindow::outerGeometry() const {
    return geometry().marginsAdded(frameMargins());
}

void FormWindow::centreOver(const FormWindow& other) {
    // Frames included: the window manager frames the window only once it shows, with the frame
    // it gave the other window; the window keeps the place asked for its frame when it does.
    const QRect over = other.outerGeometry();
    const QSize outer = size().grownBy(frameMargins());
    QPoint topLeft(over.left() + (over.width() - outer.width()) / 2,
                   over.top() + (over.height() - outer.height()) / 2);
    if (const QScreen* s = other.screen()) {
        const QRect room = s->availableGeometry();
        topLeft.setX(
            std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - outer.width())));
        topLeft.setY(
            std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - outer.height())));
    }
    moveTo(twips(topLeft.x()), twips(topLeft.y()));
}

void FormWindow::setOuterWidth(int widthTwips) {
    outerWidthPx_ = px(widthTwips);
    applyOuterWidth();
}

void FormWindow::applyOuterWidth() {
    const QMargins f = frameMargins();
    const int inner = std::max(1, *outerWidthPx_ - f.left() - f.right());
    clientW_ = inner;
    const int menuH = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_)
        menuBar_->setGeometry(0, 0, inner, menuH);
    client_->setTwipsGeometry(0, twips(menuH), twips(inner), twips(clientH_));
    setFixedSize(inner, clientH_ + menuH);
}

void FormWindow::setOuterHeight(int heightTwips) {
    outerHeightPx_ = px(heightTwips);
    applyOuterHeight();
}

void FormWindow::applyOuterHeight() {
    const QMargins f = kDesignedFrame;
    const int menuH = menuBar_ ? menuBar_->sizeHint().height() : 0;
    const int inner = std::max(1, *outerHeightPx_ - f.top() - f.bottom() - menuH);
    clientH_ = inner;
    client_->setTwipsGeometry(0, twips(menuH), twips(clientW_), twips(inner));
    setFixedSize(clientW_, inner + menuH);
}

int FormWindow::outerWidth() const {
    return twips(outerGeometry().width());
}
int FormWindow::outerHeight() const {
    return twips(outerGeometry().height());
}

void FormWindow::moveTo(int leftTwips, int topTwips) {
    framePlace_ = QPoint(px(leftTwips), px(topTwips));
    applyPlace();
}

void FormWindow::applyPlace() {
    // The client area is placed: the frame the desktop has drawn stands around it, up and left
    // of it. Without a frame of the desktop's own the client area stands at the place itself.
    const QMargins f = desktopFrame();
    setGeometry(QRect(*framePlace_ + QPoint(f.left(), f.top()), size()));
}

int FormWindow::leftTwips() const {
    return twips(geometry().x() - desktopFrame().left());
}
int FormWindow::topTwips() const {
    return twips(geometry().y() - desktopFrame().top());
}

void FormWindow::fitToFrame() {
    // Once per frame the desktop draws: a window moved by the player afterwards stays where
    // the player put it, and a desktop that keeps the frame elsewhere (below its panel) is not
    // fought.
    const QMargins f = desktopFrame();
    if (f.isNull())
        return;
    if (f == fittedFrame_) {
        // A window manager may carry out the place asked before the frame was known after the
        // one asked for it (fluxbox does, now and then): the client area then stands where the
        // frame should, and the title bar is off the screen. The place is asked again, a few
        // times at most, so that a desktop that insists is not fought.
        constexpr int kPlacesAskedAgain = 3;
        if (framePlace_ && (f.left() != 0 || f.top() != 0) &&
            geometry().topLeft() == *framePlace_ && placesAskedAgain_ < kPlacesAskedAgain) {
            ++placesAskedAgain_;
            applyPlace();
        }
        return;
    }
    fittedFrame_ = f;
    if (outerWidthPx_)
        applyOuterWidth();
    if (framePlace_)
        applyPlace();
}

void FormWindow::setOwner(FormWindow& owner) {
    owner_ = &owner;
    // The desktop is told whose window it is (WM_TRANSIENT_FOR) for a dialog only.
    if (windowType() != Qt::Dialog)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    applyOwner();
}

void FormWindow::applyOwner() {
    if (owner_ && windowHandle() && owner_->windowHandle())
        windowHandle()->setTransientParent(owner_->windowHandle());
}

void FormWindow::forwardToOwned() {
    // Disabled while a window it owns is open: the player clicked it, and the window that
    // takes the input comes forward, as on the desktop the game was designed on.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* owned = qobject_cast<FormWindow*>(w);
        if (owned && owned->owner_ == this && owned->isVisible() && owned->isEnabled()) {
            owned->raise();
            owned->activateWindow();
            return;
        }
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
    // The window manager has set its frame's extents before it maps the frame, and every map
    // is followed by an expose: the frame is known by then even when the window manager left
    // the client area where it was (no move, no resize).
    if (watched == windowHandle() && e->type() == QEvent::Expose)
        fitToFrame();
    return QWidget::eventFilter(watched, e);
}

bool FormWindow::event(QEvent* e) {
    if (e->type() == QEvent::Show) {
        // The owner is named to the desktop before the window is mapped.
        applyOwner();
        if (windowHandle() && windowHandle() != watchedWindow_) {
            watchedWindow_ = windowHandle();
            watchedWindow_->installEventFilter(this);
        }
    }
    const bool done = QWidget::event(e);
    if (e->type() == QEvent::Show)
        Picture::noteShown(this);
    switch (e->type()) {
    case QEvent::WindowActivate:
        if (!isEnabled())
            forwardToOwned();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // The desktop reports its frame with the first placement after the window shows.
        fitToFrame();
        break;
    default:
        break;
    }
    return done;
}

void FormWindow::requestClose() {
    close();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (onQueryUnload)
        onQueryUnload();
    e->accept();
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    if (keyPreview_ && onKeyPress && !e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        onKeyPress(ascii);
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace tindaro::ui
