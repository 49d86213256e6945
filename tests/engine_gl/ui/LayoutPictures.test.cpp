/*
 * Builds a widget tree from a layout file and pictures written to a temporary folder, then checks
 * it in three stages: sizes and positions after the layout pass, pixels at rest, and pixels under
 * simulated touches. Each touch is followed by a drawn frame before pixels are read, because the
 * state only shows once it is drawn. Two of the named pictures are deliberately absent, to pin
 * down what a widget does without them.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "TouchDriver.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/Sprite.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"

using namespace ve;
using ui::Button;
using ui::CheckBox;

// Layout widgets with real pictures: sizes come from the pictures and the right picture is drawn.
class LayoutPicturesTest : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        writePicture("ui/btn.png", Picture(40, 30, kRed));
        writePicture("ui/btn_down.png", Picture(40, 30, kBlue));
        writePicture("ui/box.png", Picture(20, 20, kWhite));
        Picture cross(20, 20);
        cross.fillRect(8, 8, 4, 4, kGreen);
        writePicture("ui/cross.png", cross);
        m_dir.write("ui/Layout.csb", R"({"format": "ve-layout", "version": 1, "root": {
            "kind": "node", "children": [
              {"kind": "button", "tag": 1, "normal": "btn.png", "pressed": "btn_down.png",
               "layout": {"h": "left", "v": "bottom", "left": 10, "bottom": 10}},
              {"kind": "checkbox", "tag": 2, "background": "box.png", "cross": "cross.png",
               "layout": {"h": "right", "v": "top", "right": 10, "top": 10}},
              {"kind": "sprite", "tag": 3, "image": "missing.png", "position": [80, 60]},
              {"kind": "button", "tag": 4, "normal": "btn.png", "pressed": "missing_down.png",
               "position": [80, 60]}
            ]}})");
        FileUtils::getInstance()->setResourceRoot(m_dir.path());
        // The layout names its pictures without a folder, so "btn.png" is found only through this
        // search path.
        FileUtils::getInstance()->addSearchPath("ui");
    }
    void TearDown() override
    {
        // The resource root and search path live in the singleton; dropping it keeps them from
        // reaching the next test.
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
};

TEST_F(LayoutPicturesTest, WidgetsTakeTheirPicturesSizesAndDrawTheirState)
{
    LogCapture log;
    Node* root = ui::LayoutReader::createNodeWithFile("Layout.csb");
    ASSERT_NE(root, nullptr);
    // The checkbox's right and top margins are measured from the root's far edges, so the root
    // needs its size before doLayout runs.
    root->setContentSize({float(kWidth), float(kHeight)});
    ui::Helper::doLayout(root);
    scene()->addChild(root);

    auto* button = dynamic_cast<Button*>(root->getChildByTag(1));
    auto* box = dynamic_cast<CheckBox*>(root->getChildByTag(2));
    auto* missing = dynamic_cast<Sprite*>(root->getChildByTag(3));
    ASSERT_TRUE(button && box && missing);
    EXPECT_EQ(button->getContentSize(), Size(40, 30));
    EXPECT_EQ(button->getPosition(), Vec2(30, 25)); // box from (10, 10)
    EXPECT_EQ(box->getContentSize(), Size(20, 20));
    // Margin 10 plus half of the 20-point box puts the centre 20 in from the right and top edges.
    EXPECT_EQ(box->getPosition(), Vec2(kWidth - 20, kHeight - 20));
    // The missing picture is the texture cache's complaint, not the layout's.
    EXPECT_EQ(log.countTag("layout"), 0u);
    // One record for each absent picture: missing.png and missing_down.png.
    EXPECT_EQ(log.records().size(), 2u);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));

    drawFrame();
    EXPECT_EQ(pixel(30, 25), kRed);
    EXPECT_EQ(pixel(kWidth - 20, kHeight - 20), kWhite);

    TouchDriver touch;
    touch.began({30, 25});
    drawFrame();
    EXPECT_EQ(pixel(30, 25), kBlue);
    touch.ended({30, 25});
    // The sprite at this same point has no size, so the button is what shows here.
    touch.began({80, 60});
    drawFrame();
    EXPECT_EQ(pixel(80, 60), kRed); // its pressed picture is missing: the normal one stands in
    touch.ended({80, 60});
    touch.tap({kWidth - 20.0f, kHeight - 20.0f});
    drawFrame();
    EXPECT_EQ(pixel(30, 25), kRed);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(pixel(kWidth - 20, kHeight - 20), kGreen);
    // The box begins 30 in from the edge, so this is 4 pixels into the picture, outside the cross
    // that spans 8 to 12.
    EXPECT_EQ(pixel(kWidth - 26, kHeight - 26), kWhite);
}
