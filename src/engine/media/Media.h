#pragma once

#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/input/Input.h"
#include "engine/input/PlatformEvents.h"
#include "engine/media/Registry.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/render/Display.h"
#include "engine/render/ScaledPictures.h"
#include "engine/render/WorldDrawing.h"
#include "engine/ui/UIDrawing.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Runtime;
class Camera;
class SpriteRenderer;
class SpriteMask;
class ParticleEffect;
class UICanvas;
class MusicPlayer;
class EventRouter;
class InputField;
class WorldScrollView;

struct MediaOptions {
    enum class Output { None, OffScreen, Window };
    Output output = Output::None;
    std::string title = "Pinvale";
    // The window's size and place; none: as the data folder kept it from the last run. Either
    // way the window's last windowed place goes back to the data folder when it closes.
    std::optional<WindowPlacement> placement = std::nullopt;
    bool audio = false;
    float gravity = -9.81f;
    Color background = Color::FromBytes(24, 28, 40);
};

// The media half of the engine attached to a Runtime. It joins the subsystems, each plugged into
// one of the runtime's frame stages: platform events and pointer routing (events), the physics
// stage, world and UI drawing (render), plus the display and music. One exists at a time; the
// components find it through Current().
class Media {
public:
    Media(Runtime& runtime, MediaOptions options = {});
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    static Media& Current(); // throws std::logic_error when none is attached
    static Media* TryCurrent();

    Runtime& GetRuntime() { return runtime; }
    PhysicsWorld& Physics() { return physics->World(); }
    PhysicsStage& Simulation() { return *physics; }
    Input& GetInput() { return input; }
    EventRouter& Events() { return *events; }
    Display* GetDisplay() { return display.get(); }
    MusicPlayer& Music() { return *music; }
    // Opens (or replaces) the output; the window falls back to nothing when no display exists.
    void SetOutput(MediaOptions::Output output);

    // Draws the current scene into the display now (the render hook calls this every frame).
    void Render();
    void SaveScreenshot(const std::string& path) const;
    size_t LastDrawCount() const { return world.Draws().Size() + ui.Draws().Size(); }

    Registry<Camera> cameras;
    Registry<SpriteRenderer> sprites;
    Registry<SpriteMask> masks;
    Registry<ParticleEffect> particles;
    Registry<UICanvas> canvases;
    Registry<WorldScrollView> worldScrolls; // the last enabled one scrolls the world
    Handle<InputField> focusedField;

    bool QuitRequested() const { return platformEvents.QuitRequested(); }

private:
    void KeepPlacement();
    Runtime& runtime;
    MediaOptions options;
    std::unique_ptr<PhysicsStage> physics;
    std::unique_ptr<Display> display;
    std::unique_ptr<MusicPlayer> music;
    std::unique_ptr<EventRouter> events;
    PlatformEvents platformEvents;
    Input input;
    WorldDrawing world;
    ScaledPictures scaledPictures;
    UIDrawing ui;
    std::vector<Subscription> hooks; // last member: undone before the subsystems go
};

} // namespace Engine
