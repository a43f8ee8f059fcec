// The real program on a desktop with a window manager, its settings folder on a small file
// system that is filled, once the main window shows, until 0, 1, 2 or 3 blocks are free; the
// player then closes it with the window manager's close (Alt+F4) or the exit menu. Afterwards
// the settings file holds the record it held before or the one the game stored, whole; when it
// holds the old one the warning box "Tindaro" told the player, and only then.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"
#include "support/stored_record.h"
#include "support/tiny_file_system.h"

namespace {

using namespace wm;
using namespace tindaro::testing;

class OnANearlyFullDisk : public UnderAWindowManager {
protected:
    void closeAtEveryFillLevel(TinyFileSystem& fs, const char* how,
                               const std::function<void()>& close) {
        configHome = fs.path() + QStringLiteral("/config");
        const QString settings = configHome + QStringLiteral("/tindaro/tindaro.ini");
        for (long long freeBlocks = 0; freeBlocks <= 3; ++freeBlocks) {
            SCOPED_TRACE(freeBlocks);
            fs.clear();
            ASSERT_TRUE(seedRecord(settings));
            const QByteArray old = bytesOf(settings);
            ASSERT_NO_FATAL_FAILURE(startGame());
            ASSERT_TRUE(waitFor([&] {
                return desktop.active() == main && desktop.frame(main).topLeft() == QPoint(0, 0);
            }));
            ASSERT_TRUE(fs.fillUntilFree(freeBlocks));

            close();
            // The program ends, or tells first that the record could not be stored.
            std::optional<Window> box;
            ASSERT_TRUE(endedOrTold(box)) << "the program neither ended nor showed a box";
            const bool told = box.has_value();
            if (told) {
                ASSERT_TRUE(waitFor([&] { return desktop.active() == *box; }));
                desktop.key(QStringLiteral("Return"));
            }
            EXPECT_TRUE(game.state() == QProcess::NotRunning || game.waitForFinished(kStartMs))
                << "the program ends";
            EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(game.exitCode(), 0);

            expectOldOrNewAsTold(how, freeBlocks, "the box \"Tindaro\" told", told, old,
                                 bytesOf(settings));
            if (game.state() != QProcess::NotRunning) {
                game.kill();
                game.waitForFinished(kWaitMs);
            }
        }
    }
};

TEST_F(OnANearlyFullDisk, TheWindowManagersCloseStoresTheRecordWholeOrABoxSaysItCouldNot) {
    TinyFileSystem fs;
    TINDARO_MOUNTED_OR_SKIP(fs);
    closeAtEveryFillLevel(fs, "Alt+F4", [&] { desktop.key(QStringLiteral("alt+F4")); });
}

TEST_F(OnANearlyFullDisk, TheExitMenuStoresTheRecordWholeOrABoxSaysItCouldNot) {
    TinyFileSystem fs;
    TINDARO_MOUNTED_OR_SKIP(fs);
    closeAtEveryFillLevel(fs, "exit menu", [&] { desktop.key(QStringLiteral("alt+e")); });
}

} // namespace
