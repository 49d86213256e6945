#pragma once
// The game state that outlives the scenes (what the kitchens hand to the meal table) and the three
// persisted settings.
#include "Singleton.h"

#include "ve/base/Array.h"
#include "ve/base/Ref.h"

namespace ve {
class Node;
class Sprite;
} // namespace ve

class shared : public ve::Ref, public Singleton<shared> {
public:
    enum NodeType { PaiNode = 0, CateNode = 1 };
    enum LanguageType { English = 0, Chinese = 1 };

    shared();
    ~shared() override;

    void setLanguage(LanguageType language);
    LanguageType getLanguage() const;
    bool getMusicEnable() const;
    bool getEffectEnable() const;
    // Silences or restores the music (it keeps playing) and stores the choice at once.
    void openMusic(bool on);
    void openEffect(bool on);

    // Draws the dish once into an off-screen target the size of its bounding box and keeps it as the pie or
    // cake snapshot (replacing and releasing the previous one). The part of the box outside the window is
    // transparent.
    void saveSpriteFromRenderTextureNode(ve::Node* node, NodeType type);

    void initPaiData();
    void initCateData();
    void initTurkeyData();
    bool getIsAllJuiceNull() const;
    void resetJuiceData(bool clearIndex);
    void resetTextureData();

    int m_nPepperCount = 0;
    int m_nJuiceIndex = -1;
    int m_nJuiceLeft[3] = {100, 100, 100};
    ve::Sprite* m_pCateSprite = nullptr;
    ve::Sprite* m_pPaiSprite = nullptr;
    ve::Array* m_pTurkeyItems = nullptr;
    bool m_bTurkeyDone = false;

private:
    mutable bool m_bLanguageWarned = false; // a stored language the game does not know is reported once
};
