// Pictures decoded on other threads: the texture cache hands out a texture of the right size at once, the
// frames upload the finished pictures in whole rows a budget at a time, and a picture drawn early is waited
// for and finished, so that what shows is the same as with decoding on the main thread.
#include "GLFixture.h"
#include "LogCapture.h"

#include "ve/base/RefPtr.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace ve;

class BackgroundDecoding : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        TextureCache::getInstance()->setBackgroundDecoding(true);
    }
    void TearDown() override
    {
        ImageDecoder::getInstance()->setSharedUploads(false);
        TextureCache::getInstance()->setBackgroundDecoding(false);
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
    // A picture whose left half is opaque red and right half half-transparent blue.
    static Picture halves()
    {
        Picture picture(8, 6, {0, 0, 0, 0});
        picture.fillRect(0, 0, 4, 6, {255, 0, 0, 255});
        picture.fillRect(4, 0, 4, 6, {0, 0, 255, 128});
        return picture;
    }
    std::string writeHalves() { return writePicture("halves.png", halves()); }
    // The texture drawn four times its size at (20, 20): its halves then cover (10, 20) and (30, 20).
    Sprite* drawScaled(Texture2D* texture)
    {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(20, 20);
        sprite->setScale(4);
        scene()->addChild(sprite);
        drawFrame();
        return sprite;
    }
    void expectHalvesDrawn(Texture2D* texture)
    {
        EXPECT_FALSE(texture->isDecoding());
        EXPECT_EQ(pixel(10, 20), (Color4B{255, 0, 0, 255}));
        EXPECT_EQ(pixel(30, 20), (Color4B{0, 0, 128, 255})) << "premultiplied like a picture decoded at once";
    }
    // As frames go by: they hand the decoded pictures to the uploading thread, when it is on.
    static void waitForDecoding(const std::vector<Texture2D*>& textures)
    {
        for (Texture2D* texture : textures)
            for (int tries = 0; !texture->hasPixelsToUpload() && tries < 10000; ++tries) {
                ImageDecoder::getInstance()->handOverDecoded(false);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
    }
    static void startUploading()
    {
        ImageDecoder* decoder = ImageDecoder::getInstance();
        decoder->setSharedUploads(true);
        decoder->prepareUploads();
        for (int tries = 0; !decoder->isUploading() && tries < 10000; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(decoder->isUploading()) << "the driver makes a context that shares with this one";
    }
};

TEST_F(BackgroundDecoding, ASpriteBuiltAndDrawnInOneFrameShowsItsPicture)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(writeHalves());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(8, 6)) << "the size is known before the pixels";
    drawScaled(texture);
    expectHalvesDrawn(texture);
    drawFrame();
    EXPECT_EQ(TextureCache::getInstance()->getDecodingCount(), 0u) << "the next frame forgets it";
}

// The first frame of a launch waits for its pictures; the sprites' program compiles during that wait, when the
// first scene is handed over, rather than after it. The fades' program, which that frame does not draw with,
// compiles in the first fade's second frame: the scene's own frames have no time for it.
TEST_F(BackgroundDecoding, TheFirstScenesSpriteProgramCompilesWhileItsPicturesDecode)
{
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(GLView::create({float(kWidth), float(kHeight)}));
    GLProgram* program = director->getRenderer()->getProgram(GLProgram::Type::PositionTextureColor);
    GLProgram* fades = director->getRenderer()->getProgram(GLProgram::Type::PositionColor);
    ASSERT_EQ(program->getProgram(), 0u);
    ASSERT_EQ(fades->getProgram(), 0u);
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("dot.png", Picture(4, 4, {9, 9, 9, 255})));
    ASSERT_NE(texture, nullptr);
    Scene* first = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(20, 20);
    sprite->setScale(4);
    first->addChild(sprite);
    director->runWithScene(first);
    EXPECT_NE(program->getProgram(), 0u);
    drawFrame();
    EXPECT_EQ(pixel(20, 20), (Color4B{9, 9, 9, 255}));
    EXPECT_EQ(fades->getProgram(), 0u) << "not before the first frame is drawn";
    drawFrame();
    EXPECT_EQ(fades->getProgram(), 0u) << "nor in the scene's next frames";
    EXPECT_EQ(pixel(20, 20), (Color4B{9, 9, 9, 255}));
    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    drawFrame();
    EXPECT_EQ(fades->getProgram(), 0u) << "nor in the frame that starts the fade";
    drawFrame();
    EXPECT_NE(fades->getProgram(), 0u);
}

TEST_F(BackgroundDecoding, EachCallUploadsWholeRowsWithinItsBudget)
{
    TextureCache* cache = TextureCache::getInstance();
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 4; ++i) {
        std::string file = writePicture("p" + std::to_string(i) + ".png", Picture(16, 16, {0, 255, 0, 255}));
        textures.push_back(cache->addImage(file));
        ASSERT_NE(textures.back(), nullptr);
    }
    ASSERT_EQ(cache->getDecodingCount(), 4u);
    waitForDecoding(textures);
    constexpr std::size_t kRow = 16 * 4;
    // A budget smaller than a row still moves one row on; a larger one takes whole rows up to the budget,
    // from one picture into the next.
    std::size_t total = 0;
    for (std::size_t budget : {std::size_t{1}, std::size_t{200}, std::size_t{1000}}) {
        for (int call = 0; call < 3; ++call) {
            std::size_t bytes = cache->uploadDecoded(budget);
            EXPECT_EQ(bytes % kRow, 0u) << "budget " << budget;
            EXPECT_EQ(bytes, std::max(kRow, budget / kRow * kRow)) << "budget " << budget;
            total += bytes;
        }
    }
    EXPECT_EQ(total, (3 + 3 * 3 + 3 * 15) * kRow);
    while (cache->getDecodingCount() > 0)
        ASSERT_GT(cache->uploadDecoded(4096), 0u);
    for (Texture2D* texture : textures) {
        EXPECT_FALSE(texture->isDecoding());
        EXPECT_NE(texture->getName(), 0u);
    }
}

// With the decoder's uploading thread on, the frames upload nothing themselves: they take each texture over
// whole, it draws as a picture uploaded here would, and it is deleted there again once nothing wants it.
TEST_F(BackgroundDecoding, AThreadOfTheDecodersMakesTheTexturesAndDeletesThemAgain)
{
    startUploading();
    ImageDecoder* decoder = ImageDecoder::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage(writeHalves());
    ASSERT_NE(texture, nullptr);
    waitForDecoding({texture});
    EXPECT_EQ(cache->uploadDecoded(1), 0u) << "no row is left for the main thread to upload";
    Sprite* sprite = drawScaled(texture);
    expectHalvesDrawn(texture);

    GLuint name = texture->getName();
    ASSERT_NE(name, 0u);
    ASSERT_TRUE(glIsTexture(name));
    EXPECT_EQ(decoder->getStorageHolds(), 1u) << "its storage is held for the uploading thread to free";
    sprite->removeFromParent();
    drawFrame();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // Deleted in the frame after, once the driver's batches have let it go; its storage goes on that thread.
    for (int tries = 0; (glIsTexture(name) || decoder->getStorageHolds() > 0) && tries < 10000; ++tries) {
        drawFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(decoder->getStorageHolds(), 0u) << "nothing of it is kept";
}

// A frame that starts a scene switch hands no picture submitted since to the decoding threads and no decoded
// picture to the uploading thread (the old scene gives back what it no longer shows first); one drawn
// meanwhile, decoded or not yet, is made at once and draws whole.
TEST_F(BackgroundDecoding, PicturesDecodedAsASwitchStartsWaitUnlessTheyAreDrawn)
{
    startUploading();
    Texture2D* texture = TextureCache::getInstance()->addImage(writeHalves());
    ASSERT_NE(texture, nullptr);
    for (int tries = 0; tries < 200; ++tries) {
        ImageDecoder::getInstance()->handOverDecoded(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ImageDecoder::getInstance()->getLiveBytes(), 0u) << "not decoded while the switch starts";
    EXPECT_FALSE(texture->hasPixelsToUpload()) << "not made while the switch starts";
    drawScaled(texture);
    expectHalvesDrawn(texture);

    // One drawn while it is still decoding goes over as soon as it is decoded.
    Texture2D* decoding = TextureCache::getInstance()->addImage(writePicture("large.png", Picture(2048, 1024, kBlue)));
    ASSERT_NE(decoding, nullptr);
    Sprite* sprite = Sprite::createWithTexture(decoding);
    sprite->setScale(0.05f);
    sprite->setPosition(kWidth / 2, kHeight / 2);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_FALSE(decoding->isDecoding());
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), kBlue);
}

// The top half red, the bottom half blue: a picture drawn before its last rows are in would show its bottom
// black or empty.
class LargePicture : public BackgroundDecoding {
protected:
    Texture2D* load(int width, int height)
    {
        Picture picture(width, height, kBlue);
        picture.fillRect(0, 0, width, height / 2, kRed);
        Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("large.png", picture));
        if (texture) {
            waitForDecoding({texture});
            TextureCache::getInstance()->uploadDecoded(1);
        }
        return texture;
    }
};

TEST_F(LargePicture, FramesUploadItInStripsWithinTheSceneBudget)
{
    constexpr int kWide = 1024, kHigh = 512;
    Texture2D* texture = load(kWide, kHigh);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->isDecoding()) << "one row is in";
    constexpr std::size_t kBytes = std::size_t{kWide} * kHigh * 4 - kWide * 4;
    constexpr std::size_t kFrames = (kBytes + TextureCache::kUploadBudgetBytes - 1) / TextureCache::kUploadBudgetBytes;
    for (std::size_t frame = 1; frame < kFrames; ++frame) {
        drawFrame();
        ASSERT_TRUE(texture->isDecoding()) << "frame " << frame << " uploaded more than its budget";
    }
    drawFrame();
    EXPECT_FALSE(texture->isDecoding());
    EXPECT_NE(texture->getName(), 0u);
}

TEST_F(LargePicture, DrawnWhileStillUploadingItIsFinishedFirstAndDrawsWhole)
{
    // Large enough that the rows uploaded first give their pages back, which the rest must keep.
    constexpr int kWide = 1024, kHigh = 1536;
    Texture2D* texture = load(kWide, kHigh);
    ASSERT_NE(texture, nullptr);
    TextureCache::getInstance()->uploadDecoded(std::size_t{kWide} * 4 * 600);
    ASSERT_TRUE(texture->isDecoding()) << "six hundred rows are in";
    ASSERT_GT(std::size_t{kWide} * kHigh * 4, std::size_t{kWide} * 4 * 601 + TextureCache::kUploadBudgetBytes)
        << "the frame's own upload would not finish it";
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(0.05f);
    sprite->setPosition(kWidth / 2, kHeight / 2);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_FALSE(texture->isDecoding());
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2 + 20), kRed);
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2 + 2), kRed) << "the rows after those first uploaded";
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2 - 20), kBlue) << "the last rows are drawn too";
}

TEST_F(LargePicture, NoLongerWantedWhileUploadingItGoesWithTheUnusedTextures)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = load(512, 512);
    ASSERT_NE(texture, nullptr);
    RefPtr<Texture2D> kept(texture);
    drawFrame(); // the frame's autorelease pool lets its first reference go
    ASSERT_TRUE(texture->isDecoding()) << "a quarter of it is in";
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u) << "still wanted";
    kept = nullptr;
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getDecodingCount(), 0u);
}

TEST_F(BackgroundDecoding, TheThreadsRunAFewPicturesAheadOfTheUploadsAndAPictureDrawnMeanwhileIsDecodedAtOnce)
{
    constexpr int kWide = 512, kHigh = 1024;
    constexpr std::size_t kBytes = std::size_t{kWide} * kHigh * 4;
    constexpr std::size_t kAhead = (ImageDecoder::kLeadBytes + kBytes - 1) / kBytes;
    std::vector<Texture2D*> textures;
    for (std::size_t i = 0; i < kAhead + 2; ++i) {
        Picture picture(kWide, kHigh, {static_cast<std::uint8_t>(10 * i), 0, 255, 255});
        textures.push_back(TextureCache::getInstance()->addImage(writePicture(std::to_string(i) + ".png", picture)));
        ASSERT_NE(textures.back(), nullptr);
    }
    waitForDecoding({textures.begin(), textures.begin() + kAhead});
    // Nothing is uploaded: the threads cannot start another picture however long they are given.
    EXPECT_EQ(ImageDecoder::getInstance()->getLiveBytes(), kAhead * kBytes);
    EXPECT_FALSE(textures[kAhead]->hasPixelsToUpload());
    EXPECT_FALSE(textures.back()->hasPixelsToUpload());

    Texture2D* last = textures.back();
    Sprite* sprite = Sprite::createWithTexture(last);
    sprite->setScale(0.1f);
    sprite->setPosition(kWidth / 2, kHeight / 2);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_FALSE(last->isDecoding());
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (Color4B{static_cast<std::uint8_t>(10 * (kAhead + 1)), 0, 255, 255}));

    // As the frames upload them, the threads take the rest, and every picture's pixels go once it is in.
    for (int frame = 0; frame < 1000 && TextureCache::getInstance()->getDecodingCount() > 0; ++frame) {
        drawFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(TextureCache::getInstance()->getDecodingCount(), 0u);
    for (Texture2D* texture : textures)
        EXPECT_FALSE(texture->isDecoding());
    EXPECT_EQ(ImageDecoder::getInstance()->getLiveBytes(), 0u);
}

TEST_F(BackgroundDecoding, ADamagedPictureLogsOneLineWhenItIsUploadedAndDrawsNothing)
{
    std::string png = Picture(4, 4, {1, 2, 3, 255}).png();
    m_dir.write("truncated.png", png.substr(0, png.size() - 20));
    m_dir.write("broken.png", "this is not a picture");
    LogCapture log;
    EXPECT_EQ(TextureCache::getInstance()->addImage(m_dir.file("broken.png")), nullptr)
        << "a file that is no PNG at all is refused at once";
    ASSERT_EQ(log.countTag("image"), 1u);

    Sprite* sprite = Sprite::create(m_dir.file("truncated.png"));
    ASSERT_NE(sprite, nullptr) << "its header is whole";
    sprite->setPosition(20, 20);
    scene()->addChild(sprite);
    drawFrame();
    drawFrame();
    EXPECT_EQ(log.countTag("image"), 2u);
    EXPECT_NE(log.records().back().message.find("truncated.png"), std::string::npos);
    EXPECT_EQ(sprite->getTexture()->getName(), 0u);
    EXPECT_EQ(pixel(20, 20), kBlack);
    EXPECT_EQ(stats().drawCalls, 0u);
}

namespace {

// The checksum PNG chunks carry (CRC-32 over the chunk's type and data).
std::uint32_t chunkCrc(const char* bytes, std::size_t size)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG's last data chunk with one of its bytes (counted from the chunk's end) changed, and the chunk's own
// checksum computed again or left as it was.
std::string alterLastDataByte(std::string png, std::size_t fromEnd, bool keepChunkChecksum)
{
    std::size_t type = png.rfind("IDAT");
    std::size_t length = (std::size_t{static_cast<unsigned char>(png[type - 4])} << 24) |
                         (std::size_t{static_cast<unsigned char>(png[type - 3])} << 16) |
                         (std::size_t{static_cast<unsigned char>(png[type - 2])} << 8) |
                         std::size_t{static_cast<unsigned char>(png[type - 1])};
    std::size_t end = type + 4 + length;
    png[end - fromEnd] = static_cast<char>(png[end - fromEnd] ^ 0x5a);
    if (keepChunkChecksum) {
        std::uint32_t crc = chunkCrc(png.data() + type, length + 4);
        for (int i = 0; i < 4; ++i)
            png[end + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return png;
}

} // namespace

// The zlib stream's own checksum (its last four bytes) is not checked, to save its cost on every picture: a
// picture whose pixels inflate whole draws. Damage the chunk's checksum catches, or that breaks the inflating,
// still fails with its one line.
TEST_F(BackgroundDecoding, PicturesFailOnDamagedChunksAndDataButNotOnTheStreamsOwnChecksum)
{
    const std::string png = halves().png();
    const struct {
        const char* file;
        std::string bytes;
        bool draws;
    } cases[] = {
        {"stream-checksum.png", alterLastDataByte(png, 1, true), true},
        {"chunk-checksum.png", alterLastDataByte(png, 1, false), false},
        {"deflate-data.png", alterLastDataByte(png, 12, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_dir.write(c.file, c.bytes);
        LogCapture log;
        Sprite* sprite = Sprite::create(m_dir.file(c.file));
        ASSERT_NE(sprite, nullptr) << "its header is whole";
        sprite->setPosition(20, 20);
        sprite->setScale(4);
        scene()->addChild(sprite);
        drawFrame();
        drawFrame();
        if (c.draws) {
            EXPECT_EQ(log.countTag("image"), 0u);
            EXPECT_EQ(pixel(10, 20), (Color4B{255, 0, 0, 255}));
            EXPECT_EQ(pixel(30, 20), (Color4B{0, 0, 128, 255}));
        } else {
            ASSERT_EQ(log.countTag("image"), 1u);
            EXPECT_NE(log.records().back().message.find(c.file), std::string::npos);
            EXPECT_EQ(sprite->getTexture()->getName(), 0u);
            EXPECT_EQ(pixel(20, 20), kBlack);
        }
        sprite->removeFromParent();
    }
}
