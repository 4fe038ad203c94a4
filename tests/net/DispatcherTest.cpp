/*
 * Queues simulated server messages through the manager, steps the runtime frame by frame and
 * compares what the dispatcher handed to its listeners. The order matters: listeners are
 * registered first, messages are queued next, and delivery happens inside Step. Listeners record
 * into locals captured by reference, which holds because each test body is still running when they
 * are called.
 */
#include "NetFixture.h"

#include "framework/dispatcher/DispatcherMgr.h"
#include "net/protocol/LoginProto.h"

using namespace Quillon;
using namespace ProjectApp::Protocol;

namespace {
// The payload is emplaced here because TimeOf dereferences it without a check.
std::unique_ptr<BaseS2CJsonProto> Beat(int time) {
    auto msg = std::make_unique<S2C_heartbeat>();
    msg->data.emplace().time = time;
    return msg;
}

// The cast is unchecked, so use this only for messages built as S2C_heartbeat with a payload, as
// Beat does.
int TimeOf(BaseS2CJsonProto& m) {
    return static_cast<S2C_heartbeat&>(m).data->time;
}

class WSNetDispatcherTest : public NetTest::NetFixture {};
} // namespace

TEST_F(WSNetDispatcherTest, DeliversAtMostTenPerFrameInArrivalOrder) {
    std::vector<int> seen;
    dispatcher().AddListener("S2C_heartbeat",
                             OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) { seen.push_back(TimeOf(m)); }));
    // 25 messages make two full batches of ten and a rest of five.
    for (int i = 0; i < 25; ++i)
        mgr().ClientSimulationSendServerMsg(Beat(i));
    std::vector<std::size_t> perFrame;
    // The fourth frame shows that the queue is empty and nothing is delivered twice.
    for (int frame = 0; frame < 4; ++frame) {
        const std::size_t before = seen.size();
        Step();
        perFrame.push_back(seen.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{10, 10, 5, 0}));
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST_F(WSNetDispatcherTest, PriorityThenNormalThenOnceWhichRunsOnlyOnce) {
    std::vector<std::string> calls;
    // Registration runs in the reverse of the expected call order, so the result cannot come from
    // insertion order.
    dispatcher().AddOnceListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                     calls.push_back("once" + std::to_string(TimeOf(m)));
                                 }));
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                 calls.push_back("normal" + std::to_string(TimeOf(m)));
                             }));
    dispatcher().AddPriorityListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                         calls.push_back("priority" + std::to_string(TimeOf(m)));
                                     }));
    mgr().ClientSimulationSendServerMsg(Beat(1));
    // Both messages fall into one Step, so the missing "once2" proves the once listener is gone
    // before the second message of the same batch, not just by the next frame.
    mgr().ClientSimulationSendServerMsg(Beat(2));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"priority1", "normal1", "once1", "priority2", "normal2"}));
}

TEST_F(WSNetDispatcherTest, FailingOrSelfRemovingListenersDoNotStopTheBatch) {
    std::vector<std::string> calls;
    // Declared before it is assigned so that the lambda can refer to it and pass RemoveListener
    // the event that was added.
    OnProtoMsgEvent selfRemoving;
    selfRemoving = OnProtoMsgEvent::From([&](BaseS2CJsonProto&) {
        calls.push_back("self");
        dispatcher().RemoveListener("S2C_heartbeat", selfRemoving);
    });
    dispatcher().AddListener("S2C_heartbeat", selfRemoving);
    // The throwing listener sits between the other two: "last1" shows the exception ended only its
    // own call, and "throw2" that it stays registered.
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                 calls.push_back("throw" + std::to_string(TimeOf(m)));
                                 throw std::runtime_error("listener broke");
                             }));
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto& m) {
                                 calls.push_back("last" + std::to_string(TimeOf(m)));
                             }));
    mgr().ClientSimulationSendServerMsg(Beat(1));
    mgr().ClientSimulationSendServerMsg(Beat(2));
    ::testing::internal::CaptureStderr();
    Step();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "throw1", "last1", "throw2", "last2"}));
    EXPECT_NE(log.find("listener broke"), std::string::npos);
}

TEST_F(WSNetDispatcherTest, ErrorWordIsLoggedAndStillDeliveredHeartbeatsAreQuiet) {
    int delivered = 0;
    dispatcher().AddListener("S2C_info", OnProtoMsgEvent::From([&](BaseS2CJsonProto&) { ++delivered; }));
    // Delivery goes by the type field, not the C++ class: this heartbeat object renamed to
    // S2C_info reaches the S2C_info listener.
    auto info = std::make_unique<S2C_heartbeat>();
    info->type = "S2C_info";
    info->err = "UNSUPPORTED";
    info->SetJson(R"({"type":"S2C_info","err":"UNSUPPORTED"})");
    mgr().ClientSimulationSendServerMsg(std::move(info));
    mgr().ClientSimulationSendServerMsg(Beat(3));
    ::testing::internal::CaptureStderr();
    Step();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(delivered, 1);
    EXPECT_NE(log.find("[WSNetDispatcher]DispatchResponse: S2C_info Error: UNSUPPORTED\n{\"type\""),
              std::string::npos);
    // Beat(3) went through the same Step, so its name would be in the captured text if heartbeats
    // were logged.
    EXPECT_EQ(log.find("S2C_heartbeat"), std::string::npos);
}

TEST_F(WSNetDispatcherTest, DisposingTheDispatchersDropsServerListeners) {
    int calls = 0;
    dispatcher().AddListener("S2C_heartbeat", OnProtoMsgEvent::From([&](BaseS2CJsonProto&) { ++calls; }));
    DispatcherMgr::Instance().Dispose();
    mgr().ClientSimulationSendServerMsg(Beat(1));
    // Delivery needs a frame, so without this Step the zero below would prove nothing.
    Step();
    EXPECT_EQ(calls, 0);
}
