#pragma once
// The simpler screen layer: shows and hides the four level screens by direct reference and reports
// level start and end. It never touches the mover, the spawner or the level manager; its result
// operations are reached only through bindings made in the scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class LoseScreen;
class WinScreen;
class StartScreen;
class GameScreen;

class CanvasScreens final : public Component, public ui::INamedMethods {
    JW_COMPONENT(CanvasScreens)

public:
    void ShowLoseScreen();
    void CloseLoseScreen();
    void ShowWinScreen();
    void CloseWinScreen();
    void ShowStartScreen();
    void CloseStartScreen();
    void ShowGameScreen();
    void CloseGameScreen();

    void Reflect(FieldVisitor& v) override;
    void ListMethods(ui::MethodList& m) override;

private:
    Ref<LoseScreen> _loseScreen;
    Ref<WinScreen> _winScreen;
    Ref<StartScreen> _startScreen;
    Ref<GameScreen> _gameScreen;
};

}  // namespace jw::game
