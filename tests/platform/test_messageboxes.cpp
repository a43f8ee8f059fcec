/*
 * Tests that QtMessageBoxes shows a modal box with the given title, plain text, icon and buttons,
 * returns the answer given, defaults a Yes/No box to No and opens over the active window. The show
 * call blocks in the box's own modal loop, so showAndAnswer starts a polling timer first. That
 * timer fires inside the loop, copies what the box shows into a Shown and then lets a callback
 * click or reject it. A five-second single shot closes any modal still open, so a box that never
 * appears or is never answered cannot hang the run.
 */
#include "platform/qt_messageboxes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tindaro::platform {
namespace {

// What a box showed, seen from inside its modal loop.
struct Shown {
    // Stays false when the poll never saw a visible modal QMessageBox, so each test asserts it
    // before trusting the other fields.
    bool found = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a box and, once it is up, records it and lets `answer` close it.
BoxAnswer showAndAnswer(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                        Shown& shown, const std::function<void(QMessageBox*)>& answer) {
    // Started before show because show returns only once the box is closed; every 5 ms the timer
    // checks whether the active modal widget is a visible QMessageBox.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before answering, so each box is recorded and answered exactly once.
        poll.stop();
        shown = {true,
                 box->windowTitle(),
                 box->text(),
                 box->textFormat(),
                 box->icon(),
                 box->standardButtons(),
                 box->parentWidget(),
                 box->standardButton(box->defaultButton())};
        answer(box);
    });
    poll.start();
    // If no box ever appears, this closes whatever modal is left, and shown.found stays false.
    QTimer::singleShot(5000, [] { // never hang: close whatever is still open
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    return QtMessageBoxes().show(title, text, icon, buttons);
}

void click(QMessageBox* box, QMessageBox::StandardButton which) {
    // The box's button for a standard button it does not show would be null; the test tables press
    // only buttons the box has.
    box->button(which)->click();
}

TEST(QtMessageBoxes, ShowsTitleTextIconAndButtonsAndReturnsTheAnswer) {
    struct Case {
        BoxIcon icon;
        BoxButtons buttons;
        QMessageBox::StandardButton press; // NoButton: the box is closed with Escape
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        BoxAnswer answer;
    };
    const Case cases[] = {
        {BoxIcon::None, BoxButtons::Ok, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok,
         BoxAnswer::Ok},
        {BoxIcon::Information, BoxButtons::Ok, QMessageBox::NoButton, QMessageBox::Information,
         QMessageBox::Ok, BoxAnswer::Ok},
        {BoxIcon::Question, BoxButtons::YesNo, QMessageBox::Yes, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, BoxAnswer::Yes},
        {BoxIcon::Warning, BoxButtons::YesNo, QMessageBox::No, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, BoxAnswer::No},
        {BoxIcon::Critical, BoxButtons::YesNo, QMessageBox::NoButton, QMessageBox::Critical,
         QMessageBox::Yes | QMessageBox::No, BoxAnswer::No},
    };
    // Plain text: markup and entities are shown as typed.
    const QString text = QStringLiteral("<b>Not enough credit !</b> &amp; 5 < 6\nsecond line");
    for (const Case& c : cases) {
        // Each case has a distinct icon, so its number names the failing case.
        SCOPED_TRACE(static_cast<int>(c.icon));
        Shown shown;
        const BoxAnswer answer = showAndAnswer(QStringLiteral("Tindaro"), text, c.icon, c.buttons,
                                               shown, [&](QMessageBox* box) {
                                                   // A rejected box is expected to answer Ok for an Ok
                                                   // box and No for a Yes/No box, as the table's
                                                   // Information and Critical rows show.
                                                   if (c.press == QMessageBox::NoButton)
                                                       box->reject(); // Escape or the close button
                                                   else
                                                       click(box, c.press);
                                               });
        ASSERT_TRUE(shown.found);
        EXPECT_EQ(shown.title, QStringLiteral("Tindaro"));
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.format, Qt::PlainText);
        EXPECT_EQ(shown.icon, c.qtIcon);
        EXPECT_EQ(shown.buttons, c.qtButtons);
        // Enter answers the safe way: a Yes/No question defaults to No.
        EXPECT_EQ(shown.defaultButton,
                  c.buttons == BoxButtons::YesNo ? QMessageBox::No : QMessageBox::Ok);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(QtMessageBoxes, OpensOverTheActiveWindow) {
    QWidget window;
    window.show();
    // Asserted at once, so the parent check below fails only when the box ignores a window that
    // really is active.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    Shown shown;
    showAndAnswer(QStringLiteral("Tindaro"), QStringLiteral("?"), BoxIcon::Question,
                  BoxButtons::YesNo, shown, [](QMessageBox* box) { click(box, QMessageBox::Yes); });
    ASSERT_TRUE(shown.found);
    EXPECT_EQ(shown.parent, &window);
}

} // namespace
} // namespace tindaro::platform
