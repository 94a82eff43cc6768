#pragma once
// The loading hub: a black full-screen layer with a loading caption through which the game moves into
// every stage, chapter and conversation, and which most menus use to change scene. It waits a tenth of a
// second so the caption is drawn, then runs the caller's step (step form) or shows, each through a fresh
// hub, the manga chapter, then the conversation, then the stage (story-and-stage form).

#include <functional>
#include <string>
#include <vector>

#include "data/restore_info.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "story/manga_info.h"

class LoadingScene : public engine::LayerColor {
  public:
    using Step = std::function<void()>;

    // Step form.
    static LoadingScene* create(Step nextStep, std::vector<std::string> assetNames);
    static engine::Scene* createLoadingScene(Step nextStep, std::vector<std::string> assetNames);
    // Story-and-stage form.
    static LoadingScene* create(const MangaInfo& manga, const std::string& dialogueName,
                                const std::string& courseName, const RestoreInfo& restore);
    static engine::Scene* createLoadingScene(const MangaInfo& manga, const std::string& dialogueName,
                                             const std::string& courseName, const RestoreInfo& restore);

    void onEnter() override;

    const std::vector<std::string>& getAssetNames() const { return assetNames_; }
    const char* getTypeName() const override { return "LoadingScene"; }

  protected:
    LoadingScene() = default;
    bool initHub();

  private:
    static engine::Scene* wrapInScene(LoadingScene* layer);
    // The story-and-stage decision, run once the caption has been shown.
    static void showNext(const MangaInfo& manga, const std::string& dialogueName,
                         const std::string& courseName, const RestoreInfo& restore);
    static engine::Scene* startStage(const std::string& courseName, const RestoreInfo& restore);

    // Fields in the order the hub keeps them.
    Step nextStep_;
    std::vector<std::string> assetNames_;
    std::string courseName_;
    std::string dialogueName_;
    MangaInfo manga_;
    RestoreInfo restoreInfo_;
    bool storyForm_ = false;
};
