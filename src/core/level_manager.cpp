#include "core/level_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/game_manager.h"
#include "core/saved_records.h"
#include "core/transition_ui.h"
#include "platform/ui/sprite.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"
#include "platform/io/save_store.h"
#include "platform/io/resources.h"
#include "rewards/lose_panel.h"
#include "rewards/victory_panel.h"
#include "settings/analytics_manager.h"
#include "settings/ui_scaler.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/player_select_ui.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/team_score_panel.h"
#include "training/game_field.h"
#include "match/match_panel.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

thread_local tl::Ref<LevelManager> LevelManager::instance;
thread_local GameState LevelManager::gamestate = GameState::Normal;

std::string LevelManager::CardFileName(int index) { return "Card" + std::to_string(index) + ".json"; }
std::string LevelManager::GameDataFileName() { return "GameData.json"; }

namespace {

// Whether the folder holds a squad's records (or their remains).
bool HasSavedRecords(const tl::SaveStore& saves) {
    // The error code keeps a failing check from throwing, and a symbolic link counts even when its
    // target is gone. The .bad names count because loading sets damaged files aside under them.
    std::error_code ec;
    for (const char* name : {"GameData.json", "GameData.json.bad", "Card0.json", "Card0.json.bad"})
        if (std::filesystem::exists(std::filesystem::symlink_status(saves.dir() / name, ec))) return true;
    return saves.backup(LevelManager::GameDataFileName()).has_value();
}

}  // namespace

void LevelManager::on_create() {
    gamestate = GameState::Normal;
    // A scene can be reloaded while training runs the game fast (a reward collected, a
    // retry); the raised speed belongs to that training and must not outlive it.
    tl::engine().time().time_scale = 1.0f;
    instance = this;
    SetValues();
    if (GameManager::FirstStart() == 0) {
        // One flag, lost or rewritten, must not make a folder with records start over.
        tl::SaveStore& saves = tl::service<tl::SaveStore>();
        if (!saves.saves() || !HasSavedRecords(saves)) return;
        tl::log(tl::service<tl::Prefs>().from_file() ? "prefs.json marks a first start, but the folder holds a saved squad; it is kept"
                                                     : "prefs.json was lost; the saved squad is kept");
        GameManager::FirstStart(1);
    }
    LoadData();
    recordsSaved = true;
    savedFingerprint = RecordsFingerprint();
    if (gameData->tutorialComplete) return;
    if (tl::engine().active_scene_index() != gameData->lastScene) tl::engine().load_scene(gameData->lastScene);
}

void LevelManager::on_start() {
    if (isInXdScene) return;
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendLevelStart(gameData->enemyPowerIndex + 1);

    const int count = static_cast<int>(allCards->size());
    if (GameManager::FirstStart() != 0) {
        bool modelsCloned = false;
        if (!gameData->tutorialComplete) {
            // A player signed during the guide is the player's: the squad that holds him is
            // kept, and the guide goes on from him (see TutorialPanel::ResumeStep).
            if (FirstSigning() < 0) {
                SetGameToFirstData();
                modelsCloned = true;
            }
            PlaceTutorial();
        }
        for (int i = 0; i < count; ++i) {
            const CardData& data = *(*allCards)[static_cast<size_t>(i)];
            if (data.isOwnedByPlayer) {
                if (data.lastPosIndex == -1) {
                    InstantiateCardsInHand(i);
                } else {
                    InstantiateCardsOnField(i);
                }
            }
            if (!modelsCloned) CloneModel(i);
        }
    } else {
        SetGameToFirstData();
        SaveData();
        PlaceTutorial();
        for (int i = 0; i <= 10; ++i) InstantiateCardsOnField(i);
        GameManager::FirstStart(GameManager::FirstStart() + 1);
    }

    UpdatePowerData();
    PlayerSelectUI::instance->CreateSelectPanel();
    PlayerSelectUI::instance->UpdatePanel();
    TeamScorePanel::instance->RecalculateAll();
    CardPanel::instance->SortList(true);
    TransitionUI::instance->StartWithBigBall2();
}

void LevelManager::late_update() {
    // Unscaled time: training's raised game speed must not hurry the saves, nor a slow
    // frame hold them back.
    if (!recordsSaved || !tl::service<tl::SaveStore>().saves()) return;
    if (unsavedFor < 0) {
        if (!tl::service<tl::Prefs>().changed() && RecordsFingerprint() == savedFingerprint) return;
        unsavedFor = 0;
    }
    unsavedFor += tl::engine().time().unscaled_delta_time;
    if (unsavedFor >= kSaveDelay) SaveData();
}

uint64_t LevelManager::RecordsFingerprint() const {
    uint64_t h = gameData->Fingerprint();
    for (const auto& c : *allCards) h = h * 31 + c->Fingerprint();
    return h;
}

void LevelManager::on_app_pause(bool paused) {
    if (paused) SaveData();
}
void LevelManager::on_app_focus(bool focused) {
    if (!focused) SaveData();
}
void LevelManager::on_app_quit() { SaveData(); }

void LevelManager::SetValues() {
    levelAsset = tl::service<tl::Resources>().get<LevelAssetCreate>("Scriptables/LevelAsset");
    if (!levelAsset) throw std::runtime_error("the level data asset Scriptables/LevelAsset is missing");
    // The list and gameData are the asset's own objects, not copies, which is how progress carries
    // over between scenes.
    allCards = levelAsset->allCards;
    gameData = levelAsset->gameData;
    tutorialObj = levelAsset->tutorialObj;
    enemyDifficulties = levelAsset->enemyDifficulties;
    posSprite = levelAsset->posSprite;
    ballMats = levelAsset->ballMats;
    card = levelAsset->card;
    bonusText = levelAsset->bonusText;
    waterBallObj = levelAsset->waterBallObj;
    goldBallObj = levelAsset->goldBallObj;
    allModels = levelAsset->allModels;
    playerBar = levelAsset->playerBar;
    cardSprites = levelAsset->cardSprites;
    ballObj = levelAsset->ballObj;
    levelUpText = levelAsset->levelUpText;
}

void LevelManager::SaveData() {
    // One save is one transaction over every record and the preference store; the texts are
    // made here and written by the save store's writer.
    tl::SaveStore& saves = tl::service<tl::SaveStore>();
    unsavedFor = -1;
    recordsSaved = true;
    savedFingerprint = RecordsFingerprint();
    if (!saves.saves()) return;  // a run without a data folder saves nothing
    tl::SaveFiles files;
    for (size_t i = 0; i < allCards->size(); ++i) {
        const CardData& card = *(*allCards)[i];
        // A card in the air is saved where it stood (see SlotToSave).
        const int slot = Player::instance ? Player::instance->SlotToSave(card) : card.lastPosIndex;
        if (slot == card.lastPosIndex) {
            files[CardFileName(static_cast<int>(i))] = card.DumpJson();
        } else {
            CardData onSlot = card;
            onSlot.lastPosIndex = slot;
            files[CardFileName(static_cast<int>(i))] = onSlot.DumpJson();
        }
    }
    files[GameDataFileName()] = gameData->DumpJson();
    saves.save(files);
}

void LevelManager::LoadData() {
    // A file that is missing or damaged costs at most its own content: it is kept aside as
    // NAME.bad and replaced by its copy from the last save; without one a card is rebuilt as
    // the first run made it, the progress record keeps what it holds in memory, and the next
    // save writes fresh files.
    tl::SaveStore& saves = tl::service<tl::SaveStore>();
    if (!saves.saves()) return;
    const int count = static_cast<int>(allCards->size());
    auto load = [&](auto& record, const std::string& name, auto check, std::string_view without_copy) {
        std::string notes;
        const bool loaded = tl::load_saved_file(
            saves.dir(), name, kMaxRecordBytes, &saves,
            [&](const std::string& text) {
                auto copy = record;
                copy.LoadJsonFromText(text);
                notes = check(copy, name);
                record = copy;
            },
            without_copy);
        if (!notes.empty()) tl::log(name + ": out of bounds, clamped: " + notes);
        return loaded;
    };
    bool squadPlayed = false;
    int signings = 0;
    std::vector<bool> rebuilt(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        CardData& c = *(*allCards)[static_cast<size_t>(i)];
        if (!load(c, CardFileName(i), [&](CardData& copy, const std::string& name) { return CheckCard(copy, i, count, name); },
                  "the player is rebuilt as the first run made him")) {
            SetFirstRunCard(c, i);
            rebuilt[static_cast<size_t>(i)] = true;
        }
        const bool firstRunCard = c.isOwnedByPlayer == (i < kSlotCount) && c.currentLevel == 1 && c.currentExp == 0 &&
                                  c.lastPosIndex == (i < kSlotCount ? i : -1);
        squadPlayed = squadPlayed || !firstRunCard;
        if (i >= kSlotCount && c.isOwnedByPlayer) ++signings;
    }
    const bool progressLoaded = load(*gameData, GameDataFileName(),
                                     [&](GameData& copy, const std::string& name) { return CheckProgress(copy, name); },
                                     {});

    // One card per pitch slot: a second one goes to the hand; a card not owned has no slot.
    // Cards rebuilt above claim their first-run slot last, so that they push no one out.
    std::vector<bool> taken(kSlotCount, false);
    for (const bool late : {false, true}) {
        for (int i = 0; i < count; ++i) {
            CardData& c = *(*allCards)[static_cast<size_t>(i)];
            if (c.lastPosIndex < 0 || rebuilt[static_cast<size_t>(i)] != late) continue;
            if (!c.isOwnedByPlayer || taken[static_cast<size_t>(c.lastPosIndex)]) {
                if (c.isOwnedByPlayer)
                    tl::log(CardFileName(i) + ": slot " + std::to_string(c.lastPosIndex) + " is taken; the card goes to the hand");
                c.lastPosIndex = -1;
                continue;
            }
            taken[static_cast<size_t>(c.lastPosIndex)] = true;
        }
    }

    // Lost progress must not send a squad that has played down the first-run path (which
    // rebuilds the roster): its wins are counted in the preference store too.
    if (!progressLoaded && !gameData->tutorialComplete && (squadPlayed || GameManager::MatchWonCount() > 1)) {
        gameData->tutorialComplete = true;
        gameData->lastScene = 0;
        gameData->enemyPowerIndex = GameManager::MatchWonCount() - 1;
        const int beaten = gameData->enemyPowerIndex - 1;
        if (beaten >= 0 && !enemyDifficulties.empty())
            gameData->lastEnemyPower = enemyDifficulties[static_cast<size_t>(std::min(beaten, static_cast<int>(enemyDifficulties.size()) - 1))];
        tl::log(GameDataFileName() + " was lost; the progress is rebuilt from the squad and the win count");
        return;
    }
    // Nor may the guide's flag alone: the guide plays one match and signs one player, so a
    // squad with more has finished it, whatever the flag says.
    const int wins = std::max(gameData->enemyPowerIndex, GameManager::MatchWonCount() - 1);
    if (!gameData->tutorialComplete && (wins > 1 || signings > 1)) {
        gameData->tutorialComplete = true;
        gameData->lastScene = 0;
        tl::log(GameDataFileName() + " marks the guided first run unfinished, but the squad has played past it (" +
                std::to_string(wins) + " wins, " + std::to_string(signings) + " signings); it is kept");
    }
}

void LevelManager::SetFirstRunCard(CardData& c, int index) {
    if (index < 11) {
        c.isOwnedByPlayer = true;
        c.lastPosIndex = index;
    } else {
        c.isOwnedByPlayer = false;
        c.lastPosIndex = -1;
    }
    c.addCashWhenBack = false;
    c.overall = 1;
    c.currentLevel = 1;
    c.currentExp = 0;
    c.maxExp = 10;
    c.maxLevel = 99;
    c.indexInSelectUI = -1;
    c.indexInManager = index;
}

void LevelManager::SetGameToFirstData() {
    for (size_t i = 0; i < allCards->size(); ++i) {
        const int index = static_cast<int>(i);
        SetFirstRunCard(*(*allCards)[i], index);
        CloneModel(index);
    }
    gameData->enemyPowerIndex = 0;
    gameData->currentEnemyPower = 0;
    gameData->lastEnemyPower = 0;
    gameData->currentPlayerPower = 0;
}

void LevelManager::PlaceTutorial() {
    // Without a template or a scaler the level starts with no tutorial rather than failing.
    if (!tutorialObj || !UIScaler::instance) return;
    tl::Object& parent = UIScaler::instance->object();
    tl::Object& clone = tl::engine().instantiate(*tutorialObj, parent.position(), tl::Quat(1, 0, 0, 0), &parent);
    // The child count includes the clone: with five children it moves to index 3, so one sibling
    // stays after it.
    clone.set_sibling_index(parent.child_count() - 2);
}

void LevelManager::CloneModel(int index) {
    tl::Object& spawn = *GameField::instance->spawnPositions.at(1);
    tl::Object& model = tl::engine().instantiate(*allModels.at(static_cast<size_t>(index)), spawn.position(),
                                                 tl::Quat(1, 0, 0, 0), &spawn);
    Player::instance->playerModels.push_back(model);
    // The model must have a first child; only one that carries this behaviour is told its roster
    // index.
    if (auto* performer = model.child(0)->get_component<MidfielderBehaviour>()) performer->savedIndex = index;
    // All models share one spawn point, so each starts hidden.
    model.set_active(false);
}

void LevelManager::InstantiateCardsOnField(int index) {
    CardData& data = *allCards->at(static_cast<size_t>(index));
    // The card must have a slot: -1 becomes a huge unsigned index and at() throws.
    Positions& slot = *PositionsMom::instance->allPositions.at(static_cast<size_t>(data.lastPosIndex));
    tl::Object& clone =
        tl::engine().instantiate(*card, slot.object().position(), tl::Quat(1, 0, 0, 0), &slot.object());
    Card& c = *clone.get_component<Card>();
    c.cardData = allCards->at(static_cast<size_t>(index));
    c.isOnCardPanel = false;
    // Comes after the record and the panel flag are assigned, so that both are in place when it
    // runs.
    c.SetCard();
    Player::instance->ownedCards.push_back(c);
}

void LevelManager::InstantiateCardsInHand(int index) {
    tl::Object& content = CardPanel::instance->scrollRect->content->object();
    tl::Object& clone = tl::engine().instantiate(*card, content.position(), tl::Quat(1, 0, 0, 0), &content);
    Card& c = *clone.get_component<Card>();
    // A card in the hand is in two lists: this one for the panel, and ownedCards, which also holds
    // the cards on the field.
    CardPanel::instance->cardsInContent.push_back(c);
    c.cardData = allCards->at(static_cast<size_t>(index));
    c.isOnCardPanel = true;
    c.SetCard();
    Player::instance->ownedCards.push_back(c);
}

void LevelManager::UpdatePowerData() {
    // A table of 5 covers indexes 0 to 4. At index 5 the power comes from the last opponent
    // instead, so 120 leads to 130. An empty table takes this branch from index 0, since its size
    // minus one is -1.
    if (gameData->enemyPowerIndex > static_cast<int>(enemyDifficulties.size()) - 1) {
        const int power = gameData->lastEnemyPower + 10;
        if (MatchPanel::instance) MatchPanel::instance->randomEnemyPower = power;
        gameData->currentEnemyPower = power;
    } else {
        gameData->currentEnemyPower = enemyDifficulties.at(static_cast<size_t>(gameData->enemyPowerIndex));
    }
}

void LevelManager::CreateLevel() {
    const int n = static_cast<int>(levelAsset->levelPrefabs.size());
    int templateIndex;
    // While there are enough templates, levels use them in order, so level 3 takes index 2. Higher
    // levels use a random pick.
    if (n < GameManager::Level()) {
        // A nonzero stored pick is used again on later calls; a stored 0 leads to a new draw.
        if (GameManager::RandomLevel() == 0) {
            std::vector<int> candidates;
            for (int i = 0; i < n; ++i)
                if (i != GameManager::PreviousLevel()) candidates.push_back(i);
            // With no candidate left (one template that is also the previous one) keep it.
            const int pick = candidates.empty() ? 0
                                                : candidates[static_cast<size_t>(tl::engine().random().range(
                                                      0, static_cast<int>(candidates.size())))];
            GameManager::RandomLevel(pick);
        }
        templateIndex = GameManager::RandomLevel();
    } else {
        templateIndex = GameManager::Level() - 1;
    }
    // Also catches an empty template list and a stored pick beyond the end of the list; no level
    // is created then.
    if (templateIndex < 0 || templateIndex >= n) return;
    const tl::Object& prefab = *levelAsset->levelPrefabs[static_cast<size_t>(templateIndex)];
    tl::engine().instantiate(prefab, prefab.position(), prefab.rotation(), nullptr);
}

void LevelManager::Victory(float delay) {
    if (VictoryPanel::instance) VictoryPanel::instance->VictoryCase(delay);
}

void LevelManager::Fail() {
    tl::log("FAILED");
    // Set before the panel is looked up, so the match counts as failed even in a scene without
    // one.
    gamestate = GameState::Failed;
    if (LosePanel::instance) LosePanel::instance->LoseCase();
}

// Level 1 gives 60 and level 7 gives 120. Level is clamped to 100000 on reading, so the result is
// at most 1000050 and fits an int.
int LevelManager::FindTotalScore() { return GameManager::Level() * 10 + 50; }

int LevelManager::FirstSigning() const {
    for (size_t i = kSlotCount; i < allCards->size(); ++i)
        if ((*allCards)[i]->isOwnedByPlayer) return static_cast<int>(i);
    return -1;
}

void LevelManager::SaveAndReloadScene() {
    if (instance) instance->SaveData();
    tl::engine().load_scene(tl::engine().active_scene_index());
}
