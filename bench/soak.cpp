// The soak: the whole game launched headless at its own window size, then scene after scene through the same
// 0.6 s fade the game uses, round the menu and every scene it leads to (the table both empty and with every
// dish served), with frames drawn all the way. After every 100 switches: the live objects and the resident
// memory of the process. Both should stay flat.
//
//   build/release/bench/bench_soak [SWITCHES]      (1000 by default)
#include "AppDelegate.h"
#include "CateScene.h"
#include "DesktopHost.h"
#include "EatScene.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "TurkeyScene.h"
#include "shared.h"

#include "ve/base/Log.h"
#include "ve/base/Ref.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/TransitionFade.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef VELMORA_ASSETS_DIR
#error "the soak needs VELMORA_ASSETS_DIR, the build's generated assets"
#endif

namespace {

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Every dish on the table, as the kitchens leave them in the game state.
void serveEverything()
{
    shared* state = shared::getInstance();
    state->m_pTurkeyItems->removeAllObjects();
    for (int i = 0; i < 6; ++i)
        if (ve::Sprite* piece = ve::Sprite::create("turkeyScene/diliao.png")) {
            piece->setPosition(100.0f + 40 * static_cast<float>(i), 150.0f);
            state->m_pTurkeyItems->addObject(piece);
        }
    state->m_nPepperCount = 7;
    state->m_bTurkeyDone = true;
    state->saveSpriteFromRenderTextureNode(ve::LayerColor::create({210, 150, 60, 255}, 300, 240), shared::PaiNode);
    state->saveSpriteFromRenderTextureNode(ve::LayerColor::create({240, 200, 220, 255}, 300, 240), shared::CateNode);
    state->m_nJuiceIndex = 2;
    state->resetJuiceData(false);
}

} // namespace

int main(int argc, char** argv)
{
    const int switches = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes
    ve::setLogSink([](const ve::LogRecord& record) {
        if (record.priority >= ve::LogPriority::Error)
            std::fprintf(stderr, "E/%s: %s\n", record.tag.c_str(), record.message.c_str());
    });
    std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-soak";
    std::filesystem::remove_all(data);
    ve::HostOptions options;
    options.headless = true;
    options.assetsDir = VELMORA_ASSETS_DIR;
    options.dataDir = data.string();
    options.clockSeconds = ve::HostOptions::kDefaultScriptClock;
    int code = 0;
    {
        AppDelegate app;
        ve::DesktopHost host(options);
        if (!host.start(app))
            return 1;
        host.step(2);
        using Factory = ve::Scene* (*)();
        const Factory round[] = {&TurkeyScene::scene, &MainScene::scene, &PaiScene::scene,   &MainScene::scene,
                                 &CateScene::scene,   &MainScene::scene, &JuiceScene::scene, &MainScene::scene,
                                 &EatScene::scene,    &MainScene::scene, &EatScene::scene,   &MainScene::scene};
        std::printf("switches  live objects  resident MB\n");
        std::printf("%8d  %12zu  %11.1f\n", 0, ve::Ref::liveObjectCount(), residentKilobytes() / 1024.0);
        for (int n = 1; n <= switches; ++n) {
            std::size_t at = static_cast<std::size_t>(n - 1) % std::size(round);
            // The second visit of the table in a round finds every dish served.
            if (at == 10)
                serveEverything();
            ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, round[at]()));
            host.advance(0.7f);
            if (n % 100 == 0)
                std::printf("%8d  %12zu  %11.1f\n", n, ve::Ref::liveObjectCount(), residentKilobytes() / 1024.0);
        }
        if (host.isEnded())
            code = 1;
    }
    std::filesystem::remove_all(data);
    return code;
}
