#include "channel/Channel.h"

#include "channel/AndroidChannel.h"
#include "engine/Runtime.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppInfoConst.h"
#include "framework/launch/AppObjConst.h"
#include "net/NetConst.h"

namespace ProjectApp {

void Channel::Init() {
    Dispose();

    auto& scene = Engine::Runtime::Current().GetScene();
    auto& root = scene.CreateObject(RootName);
    scene.KeepAcrossLoads(root);
    ChannelRoot = root.GetHandle();
    Quillon::AppObjConst::ChannelGo = ChannelRoot;

    Current = std::make_unique<AndroidChannel>();
    Current->Init(root);

    const bool debug = Current->debug();
    CurrType = debug ? QuillonPlugin::ChannelType::LocalDebug : QuillonPlugin::ChannelType::NetRelease;
    QuillonPlugin::AppInfoConst::ChannelType = CurrType;
    Quillon::AppConst::IsDebugVersion = debug;
    // The transport's network flag is the channel's from now on.
    Quillon::NetConst::NetAvailableSource = [] {
        return Current != nullptr && Current->isNetworkAvailable();
    };
}

void Channel::Dispose() {
    Quillon::NetConst::NetAvailableSource = nullptr;
    Current.reset();
    if (auto* root = ChannelRoot.get()) {
        // Inactive at once, so a name lookup in this frame already finds the next channel's object.
        root->SetActive(false);
        root->GetScene().Destroy(*root);
    }
    ChannelRoot = {};
}

} // namespace ProjectApp
