/*
 * Keeps the bound thread's id in an atomic, so threads can call OnMainThread while another one is
 * binding.
 */
#include "framework/MainThread.h"

#include <atomic>
#include <thread>

namespace Quillon::Detail {

namespace {
std::atomic<std::thread::id> g_mainThread{};
}

void BindMainThread() {
    g_mainThread.store(std::this_thread::get_id());
}

bool OnMainThread() {
    const std::thread::id bound = g_mainThread.load();
    return bound == std::thread::id{} || bound == std::this_thread::get_id();
}

} // namespace Quillon::Detail
