/*
 * Ties the physics stage, music, event router and display to a Runtime through scoped hooks, and
 * keeps the one attached instance in `current`. The platform hook feeds input to the router, the
 * step hook advances physics, the contacts hook hands out what the steps recorded, and the render
 * hook gathers world and UI draws and presents them. The display may be absent, so code that draws
 * checks for it first.
 */
#include "engine/media/Media.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/input/EventRouter.h"
#include "engine/render/Camera.h"

#include <stdexcept>

namespace Engine {

namespace {
Media* current = nullptr;
}

Media::Media(Runtime& rt, MediaOptions opts) : runtime(rt), options(std::move(opts)) {
    // Throwing here skips the destructor, so the layer already attached stays in `current`.
    if (current) throw std::logic_error("a media layer is already attached");
    // The output first: when no window can be opened nothing else has been started.
    SetOutput(options.output);
    physics = std::make_unique<PhysicsStage>(b2Vec2{0.0f, options.gravity});
    music = std::make_unique<MusicPlayer>(options.audio);
    events = std::make_unique<EventRouter>(*this);
    current = this;
    hooks.push_back(runtime.Scoped(runtime.AddPlatformEventsHook([this] {
        platformEvents.Poll(*this);
        input.BeginFrame();
        events->Process(input.PointerChanges());
    })));
    hooks.push_back(runtime.Scoped(runtime.AddPhysicsStepHook([this](float dt) { physics->Step(dt); })));
    hooks.push_back(runtime.Scoped(runtime.AddContactsHook([this] { physics->DeliverContacts(); })));
    hooks.push_back(runtime.Scoped(runtime.AddRenderHook([this] {
        // Nothing of a paused (minimised) game is seen.
        if (display && !runtime.GetApplication().IsPaused()) Render();
    })));
}

Media::~Media() {
    // The hooks capture `this`, so they go first. `current` is cleared before the members are
    // destroyed: a collider disabled later gets null from TryCurrent and leaves the world alone.
    hooks.clear();
    current = nullptr;
    KeepPlacement();
    display.reset();
}

void Media::KeepPlacement() {
    if (!display || !display->IsWindow()) return;
    // This also runs from the destructor, where an escaping exception would end the program.
    try {
        display->Placement().Save(runtime.GetApplication().DataPath());
    } catch (const std::exception& e) {
        EngineLog::Warning(e.what());
    }
}

Media& Media::Current() {
    if (!current) throw std::logic_error("no media layer is attached to the runtime");
    return *current;
}

Media* Media::TryCurrent() {
    return current;
}

void Media::SetOutput(MediaOptions::Output output) {
    // Saved before the reset, as the placement is read from the live window; a window reopened
    // without options.placement can then load it.
    KeepPlacement();
    display.reset();
    options.output = output;
    if (output == MediaOptions::Output::OffScreen) {
        display = Display::OffScreen();
    } else if (output == MediaOptions::Output::Window) {
        display = Display::OpenWindow(options.title, options.placement.value_or(WindowPlacement::Load(
                                                         runtime.GetApplication().DataPath())));
    }
}

void Media::Render() {
    if (!display) throw std::logic_error("no display to render to");
    Camera* cam = Camera::Main();
    display->Clear(cam ? cam->background : options.background);
    if (cam)
        world.Collect(*this, *cam);
    else
        world.Clear();
    ui.Collect(*this);
    world.Draws().Submit(display->Renderer(), display->Target(), &scaledPictures);
    // Submitted second, so the UI lies over the world; EndFrame waits until both passes have used
    // scaledPictures.
    ui.Draws().Submit(display->Renderer(), display->Target(), &scaledPictures);
    scaledPictures.EndFrame();
    display->Present();
}

void Media::SaveScreenshot(const std::string& path) const {
    if (!display) throw std::logic_error("no display to take a screenshot of");
    display->SavePng(path);
}

} // namespace Engine
