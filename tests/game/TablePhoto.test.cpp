// The table's camera: a photo of the laid table in the pictures folder, never overwriting, with a shutter and a
// flash, and a note on screen when it cannot be saved.
#include "TablePhoto.h"
#include "LogCapture.h"
#include "TableFixture.h"
#include "TempDir.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/Image.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

namespace {

// The camera is looked up among the children of the table's menu, while the flash and the failure
// note are looked up as direct children of the table layer.
constexpr int TagCamera = 19;
constexpr int TagPhotoFlash = 110;
constexpr int TagPhotoFailed = 111;

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// RGB of a pixel of a picture stored top row first, at a point given from the bottom left.
template <class Bytes> std::array<int, 3> rgbAt(const Bytes& rgba, int width, int height, ve::Vec2 point)
{
    // The point has to lie inside the picture. Rows are stored from the top, so in a picture 750
    // high a y of 0 gives row 749 and a y of 749 gives row 0. Each pixel takes four bytes, of
    // which the alpha is left out.
    int x = static_cast<int>(point.x), y = height - 1 - static_cast<int>(point.y);
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

// The tolerance holds for each channel by itself and includes its bound: with 6, a red of 200
// matches 206 but not 207.
bool near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 6)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

} // namespace

class TablePhotoTest : public TableFixture {
protected:
    Surface surface() const override { return Surface::Full; }
    void SetUp() override
    {
        // The photo name expected below is the fixture's clock written in UTC, so the zone is
        // pinned whatever the machine uses; tzset makes the C library take up the new TZ.
        TableFixture::SetUp();
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    // The fixture's own pictures folder, a fresh temporary one.
    static std::string photoFolder() { return ve::FileUtils::getInstance()->getPicturesPath() + "Velmora/"; }
};

TEST_F(TablePhotoTest, TheCameraSavesTheLaidTableWithoutItsButtonsAndNeverOverwrites)
{
    serveTurkey(2, 3);
    serveSnapshot(shared::PaiNode, {300, 200}, {200, 40, 40, 255});
    serveJuice(0, {100, 60, 20});
    // The table opens after the dishes and juice are in the game state, which stands in for the
    // kitchens.
    open();
    step(2);
    ve::Node* camera = menuItem(TagCamera);
    ASSERT_NE(camera, nullptr);
    ve::Node* home = menuItem(TagHome);
    EXPECT_LT(camera->getPositionX(), home->getPositionX()) << "the camera stands left of the home button";

    // The screen is read before the tap, while the buttons show and no flash covers the table, to
    // be the reference for the photo.
    std::vector<std::uint8_t> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(host().readPixels(screen, width, height));
    tap(worldCentre(camera));
    // The clock of the fixture, in UTC: 2023-11-14 22:13:20.
    const std::string first = photoFolder() + "velmora-2023-11-14_22-13-20.png";
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(audio().lastEffect, "sound/shutter.mp3");
    EXPECT_NE(node(TagPhotoFlash), nullptr) << "a flash says the photo was taken";
    screenshot("table-photo-flash");

    // The copy may remain from an earlier run, and without overwrite_existing copy_file would
    // throw on it.
    std::filesystem::copy_file(first, std::string(VELMORA_TEST_OUTPUT_DIR) + "/table-photo.png",
                               std::filesystem::copy_options::overwrite_existing);
    ve::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(first));
    // The same width and height index both pictures below, so a photo of another size must end the
    // test here.
    ASSERT_EQ(photo.getWidth(), width);
    ASSERT_EQ(photo.getHeight(), height);
    // The dishes and the juice are in it as on screen; the buttons are not.
    ve::Vec2 pie = worldCentre(dish(EatScene::PaiTag));
    ve::Vec2 turkey = worldCentre(dish(EatScene::TurkeyTag));
    ve::Vec2 juice = worldCentre(bar(0)) - ve::Vec2(0, 10);
    for (ve::Vec2 at : {pie, turkey, juice})
        EXPECT_TRUE(near(rgbAt(photo.getData(), width, height, at), rgbAt(screen, width, height, at)))
            << "at " << at.x << ", " << at.y;
    // Comparing with the served colour as well rules out a photo and a screen that agree on a
    // wrong picture.
    EXPECT_TRUE(near(rgbAt(photo.getData(), width, height, pie), {200, 40, 40}));
    // Here a match is the failure, so the tolerance is wider: some channel must differ by more
    // than 30 before the button counts as absent.
    for (ve::Node* button : {camera, home, menuItem(TagMusic)}) {
        ve::Vec2 at = worldCentre(button);
        EXPECT_FALSE(near(rgbAt(photo.getData(), width, height, at), rgbAt(screen, width, height, at), 30))
            << "a button at " << at.x << ", " << at.y << " is in the photo";
    }

    advance(1.0f);
    EXPECT_EQ(node(TagPhotoFlash), nullptr) << "the flash is gone";
    std::string before = readAll(first);
    // The expected names keep the same second although a second of frames has run, so all three
    // photos compete for one name and the later two take -2 and -3.
    tap(worldCentre(camera));
    tap(worldCentre(camera));
    EXPECT_EQ(readAll(first), before) << "the first photo is untouched";
    EXPECT_TRUE(std::filesystem::exists(photoFolder() + "velmora-2023-11-14_22-13-20-2.png"));
    EXPECT_TRUE(std::filesystem::exists(photoFolder() + "velmora-2023-11-14_22-13-20-3.png"));
    EXPECT_EQ(node(TagPhotoFailed), nullptr);
}

TEST_F(TablePhotoTest, APhotoThatCannotBeSavedIsShownOnScreenAndLoggedOnce)
{
    TempDir blocked, fillsUp;
    blocked.write("Velmora", "a file where the photo folder should be");
    struct Case {
        const char* what;
        std::string pictures;
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"a file where the folder should be", blocked.path(), 0},
        {"a folder that cannot be made", "/proc/velmora-pictures", 0}, // not even by root
        // A file-size limit below the photo's size stands in for a disk that fills up during the write.
        {"a disk that fills up", fillsUp.path(), 4096},
    };
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        ve::FileUtils::getInstance()->setPicturesPath(c.pictures);
        // Each case opens a new table, so a note left by the case before cannot satisfy the check.
        open();
        LogCapture log;
        // Only the soft limit is lowered. The hard limit stays, which lets a process without
        // privileges raise the soft one again.
        rlimit limit = unlimited;
        if (c.sizeLimit)
            limit.rlim_cur = c.sizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit covers every file the process writes, so it is in force for this tap alone.
        tap(worldCentre(menuItem(TagCamera)));
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        std::size_t errors = std::count_if(log.records().begin(), log.records().end(),
                                           [](const ve::LogRecord& r) { return r.priority == ve::LogPriority::Error; });
        EXPECT_EQ(errors, 1u) << c.what;
        EXPECT_EQ(log.countTag("photo"), 1u) << c.what;
        EXPECT_EQ(audio().lastEffect, "sound/shutter.mp3") << c.what;
        ASSERT_NE(node(TagPhotoFailed), nullptr) << c.what << ": the failure is shown";
        EXPECT_EQ(node(TagPhotoFlash), nullptr) << c.what;
        // Only in this case can the photo folder be made, so only here can it be checked for
        // leftovers.
        if (c.sizeLimit) {
            EXPECT_TRUE(std::filesystem::is_empty(c.pictures + "Velmora")) << "no half photo is left behind";
        }
    }
    std::signal(SIGXFSZ, previous);
    screenshot("table-photo-failed");
    advance(4.0f);
    EXPECT_EQ(node(TagPhotoFailed), nullptr) << "the note goes after a while";
}
