#pragma once
// The one channel of the run. Init makes the persistent "[Channel]" object with its receiver and
// the platform channel, then publishes the build kind the native side reports: a debug native
// build makes this a LocalDebug run, anything else NetRelease.
#include <memory>

#include "channel/BaseChannel.h"
#include "engine/Handle.h"
#include "framework/launch/ChannelType.h"

namespace Engine {
class SceneObject;
}

namespace ProjectApp {

class Channel {
public:
    static constexpr const char* RootName = "[Channel]";

    // The active channel; none before Init and after Dispose.
    static inline std::unique_ptr<BaseChannel> Current;
    static inline QuillonPlugin::ChannelType CurrType = QuillonPlugin::ChannelType::LocalDebug;
    static inline Engine::Handle<Engine::SceneObject> ChannelRoot;

    static void Init();
    // Forgets the channel and removes its object.
    static void Dispose();
    static QuillonPlugin::ChannelType GetChannelId() { return CurrType; }
};

} // namespace ProjectApp
