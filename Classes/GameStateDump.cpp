/*
 * Supplies two JSON sections to the scene dump, both read from the shared singleton. Registration
 * hands over the functions, not their results, so the values are gathered when the dump calls
 * them.
 */
#include "GameStateDump.h"

#include "shared.h"

#include "ve/render/Sprite.h"
#include "ve/scene/SceneDump.h"

namespace {

nlohmann::json snapshot(const ve::Sprite* sprite)
{
    // A missing sprite becomes JSON null, so its key stays in the section and a reader can tell it
    // from an existing sprite.
    if (!sprite)
        return nullptr;
    const ve::Size& size = sprite->getContentSize();
    return {{"size", nlohmann::json::array({size.width, size.height})}, {"flippedY", sprite->isFlippedY()}};
}

nlohmann::json gameState()
{
    shared* state = shared::getInstance();
    // Each stuffing piece by its picture: the pieces are the kitchen's own sprites, not copies.
    nlohmann::json items = nlohmann::json::array();
    for (ve::Ref* object : state->m_pTurkeyItems->objects()) {
        auto* node = dynamic_cast<ve::Node*>(object);
        // An object that is not a node adds an empty string, which keeps the list's length and
        // order equal to the collection's.
        items.push_back(node ? node->getContentDescription() : std::string());
    }
    return {
        {"pepperCount", state->m_nPepperCount},
        {"juiceIndex", state->m_nJuiceIndex},
        {"juiceLeft", nlohmann::json::array({state->m_nJuiceLeft[0], state->m_nJuiceLeft[1], state->m_nJuiceLeft[2]})},
        {"cateSprite", snapshot(state->m_pCateSprite)},
        {"paiSprite", snapshot(state->m_pPaiSprite)},
        {"turkeyItems", items},
        {"turkeyDone", state->m_bTurkeyDone},
    };
}

nlohmann::json settings()
{
    shared* state = shared::getInstance();
    // The language is written as its enum number, so reordering that enum changes the dump.
    return {
        {"language", static_cast<int>(state->getLanguage())},
        {"musicEnable", state->getMusicEnable()},
        {"effectEnable", state->getEffectEnable()},
    };
}

} // namespace

void registerGameStateDump()
{
    ve::registerDumpSection("game", gameState);
    ve::registerDumpSection("settings", settings);
}
