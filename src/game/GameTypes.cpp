/*
 * Registers the game's component types one after another, then adds the shell's pictures to the
 * asset registry if an engine exists. The type list needs nothing but the registry passed in, so
 * it also works with no engine running; only the last step depends on global state. Apart from
 * ShellPictures, each game header included here has one matching Register line below.
 */
#include "game/GameTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "game/analytics/AllAnalytics.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/HapticOnAnimClip.h"
#include "game/feedback/HapticOnAnimPreset.h"
#include "game/feedback/MusicOnStart.h"
#include "game/feedback/ParticleDeleter.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/PlaySoundOnAnim.h"
#include "game/feedback/Rotate.h"
#include "game/feedback/ShakeCamera.h"
#include "game/feedback/ShakeIt.h"
#include "game/feedback/SlowmoToggler.h"
#include "game/feedback/SmoothSurroudings.h"
#include "game/feedback/SoundOnTriggerEnter.h"
#include "game/levels/GameScreen.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/LevelStars.h"
#include "game/levels/LoseScreen.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/levels/SimplePhrase.h"
#include "game/levels/StartScreen.h"
#include "game/levels/WinScreen.h"
#include "game/levels/Word.h"
#include "game/mechanics/AimLine.h"
#include "game/mechanics/FirstLetterMover.h"
#include "game/mechanics/FourthLetterMover.h"
#include "game/mechanics/GameButton.h"
#include "game/mechanics/PhysicObject.h"
#include "game/mechanics/Projection.h"
#include "game/mechanics/RopePoint.h"
#include "game/mechanics/SecondLetterMover.h"
#include "game/mechanics/StaticObstacle.h"
#include "game/mechanics/ThirdLetterMover.h"
#include "game/mechanics/ThrowerAimLine.h"
#include "game/mechanics/ThrowingRope.h"
#include "game/puzzle/AlphabetPanel.h"
#include "game/puzzle/FacingLabel.h"
#include "game/puzzle/JellyCollisionHandler.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LandingSound.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/MergeCollider.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/UILetter.h"
#include "game/puzzle/obstacles/Box.h"
#include "game/puzzle/obstacles/BreakOnHit.h"
#include "game/puzzle/obstacles/BreakParts.h"
#include "game/puzzle/obstacles/Destroyable.h"
#include "game/puzzle/obstacles/Glass.h"
#include "game/puzzle/obstacles/IceCube.h"
#include "game/puzzle/obstacles/IceLetterContainer.h"
#include "game/shell/BackKey.h"
#include "game/shell/Balance.h"
#include "game/shell/BtnSound.h"
#include "game/shell/BtnVibro.h"
#include "game/shell/CanvasButtons.h"
#include "game/shell/CanvasScreens.h"
#include "game/shell/CanvasUIMediator.h"
#include "game/shell/ExtraMoves.h"
#include "game/shell/FadingPanel.h"
#include "game/shell/GestureDemo.h"
#include "game/shell/LevelTile.h"
#include "game/shell/MechanicEntry.h"
#include "game/shell/MechanicStars.h"
#include "game/shell/MechanicsPicker.h"
#include "game/shell/RateUs.h"
#include "game/shell/SafeArea.h"
#include "game/shell/ShellPictures.h"
#include "game/shell/TutorialLevelSync.h"
#include "game/shell/TutorialManager.h"
#include "game/shell/Wallet.h"
#include "game/shell/WinStars.h"
#include "game/stage/FitBetween.h"
#include "game/stage/FlowRow.h"
#include "game/stage/HiddenWhilePaused.h"
#include "game/stage/ViewFit.h"
#include "game/stage/VisibleWith.h"
#include "game/stage/WordRow.h"
#include "game/stage/WrapBeside.h"

namespace jw::game {

// To add a component, include its header and add a Register line here; a type left out is not made
// known to scene and template files by this function. The engine's UI components are not in the
// list: they come from RegisterUiTypes or the UI module's Install, so a registry meant for scenes
// that mix both needs one of those calls as well.
void RegisterGameTypes(ComponentRegistry& registry) {
    // Each type is a template argument and not a string, so a class that is renamed or removed
    // without updating this list stops the build instead of failing when a scene loads.
    registry.Register<SpawnPoint>();
    registry.Register<LetterSpawner>();
    registry.Register<JellyLetter>();
    registry.Register<FacingLabel>();
    registry.Register<JellyCollisionHandler>();
    registry.Register<MergeCollider>();
    registry.Register<Destroyable>();
    registry.Register<Box>();
    registry.Register<Glass>();
    registry.Register<IceCube>();
    registry.Register<BreakParts>();
    registry.Register<BreakOnHit>();
    registry.Register<LevelStars>();
    registry.Register<WinStars>();
    registry.Register<MechanicStars>();
    registry.Register<ExtraMoves>();
    registry.Register<LevelTile>();
    registry.Register<IceLetterContainer>();
    registry.Register<GameButton>();
    registry.Register<FirstLetterMover>();
    registry.Register<AimLine>();
    registry.Register<FitBetween>();
    registry.Register<ViewFit>();
    registry.Register<WordRow>();
    registry.Register<WrapBeside>();
    registry.Register<FlowRow>();
    registry.Register<VisibleWith>();
    registry.Register<HiddenWhilePaused>();
    registry.Register<ThrowingRope>();
    registry.Register<RopePoint>();
    registry.Register<ThrowerAimLine>();
    registry.Register<SecondLetterMover>();
    registry.Register<ThirdLetterMover>();
    registry.Register<Projection>();
    registry.Register<PhysicObject>();
    registry.Register<StaticObstacle>();
    registry.Register<FourthLetterMover>();
    // This makes the type known, but it does not choose the active reporter. That happens in
    // AllAnalytics::Awake, where the first live component claims the shared instance.
    registry.Register<AllAnalytics>();
    registry.Register<AudioManager>();
    registry.Register<CameraShake>();
    registry.Register<HapticOnAnimClip>();
    registry.Register<HapticOnAnimPreset>();
    registry.Register<ParticleDeleter>();
    registry.Register<PlayHaptic>();
    registry.Register<PlaySoundOnAnim>();
    registry.Register<MusicOnStart>();
    registry.Register<LandingSound>();
    registry.Register<Rotate>();
    registry.Register<ShakeCamera>();
    registry.Register<ShakeIt>();
    registry.Register<SlowmoToggler>();
    registry.Register<SmoothSurroudings>();
    registry.Register<SoundOnTriggerEnter>();
    registry.Register<AlphabetPanel>();
    registry.Register<GameScreen>();
    registry.Register<Level>();
    registry.Register<LevelGoalText>();
    registry.Register<LevelManager>();
    registry.Register<LevelSettings>();
    registry.Register<LoseScreen>();
    // Files refer to components by name, so the spelling of a class matters beyond the code:
    // renaming one means updating the scene and template files that mention it.
    registry.Register<ScreenSwithcer>();
    registry.Register<SimplePhrase>();
    registry.Register<StartScreen>();
    registry.Register<UILetter>();
    registry.Register<WinScreen>();
    registry.Register<Word>();
    registry.Register<CanvasScreens>();
    registry.Register<CanvasButtons>();
    registry.Register<CanvasUIMediator>();
    registry.Register<MechanicsPicker>();
    registry.Register<BackKey>();
    registry.Register<MechanicEntry>();
    registry.Register<SafeArea>();
    registry.Register<Wallet>();
    registry.Register<Balance>();
    registry.Register<TutorialManager>();
    registry.Register<RateUs>();
    registry.Register<TutorialLevelSync>();
    registry.Register<FadingPanel>();
    registry.Register<GestureDemo>();
    registry.Register<BtnSound>();
    registry.Register<BtnVibro>();
    // Pictures go into the global asset registry, not the component registry passed in, so this
    // step is skipped when there is no engine. The component types above are registered either
    // way. The check is made once per call and nothing here tries again later: if this function
    // runs before the engine is created, the types are known but the pictures are not added by
    // this call. Code that needs the pictures has to create the engine first.
    if (Engine::Exists()) ShellPictures::Register(assets::AssetRegistry::Get());
}

}  // namespace jw::game
