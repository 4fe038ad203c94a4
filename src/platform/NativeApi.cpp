/*
 * Keeps a lazily created API object and a table from class names to API objects. A caller finds an
 * object with FindClass and then runs one of its methods by name with Call; both throw
 * NativeMethodError for an unknown name.
 */
#include "platform/NativeApi.h"

namespace Platform {

namespace {

std::unique_ptr<NativeApi>& InstanceSlot() {
    static std::unique_ptr<NativeApi> slot;
    return slot;
}

std::unordered_map<std::string, NativeApi*>& Classes() {
    static std::unordered_map<std::string, NativeApi*> classes;
    return classes;
}

} // namespace

NativeApi& NativeApi::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<NativeApi>();
    return *slot;
}

void NativeApi::ResetInstance() {
    // The table holds plain pointers, so it is emptied before the object they may point to is
    // destroyed. References obtained earlier from Instance or FindClass must not be used after
    // this.
    Classes().clear();
    InstanceSlot().reset();
}

void NativeApi::RegisterClass(const std::string& className, NativeApi& instance) {
    // Only the address is kept: the instance must outlive its entry. Registering a name again
    // replaces the earlier entry.
    Classes()[className] = &instance;
}

void NativeApi::UnregisterClass(const std::string& className) {
    Classes().erase(className);
}

NativeApi& NativeApi::FindClass(const std::string& className) {
    auto it = Classes().find(className);
    if (it == Classes().end()) throw NativeMethodError("native class not found: " + className);
    return *it->second;
}

void NativeApi::Register(const std::string& name, Method method) {
    methods_[name] = std::move(method);
}

bool NativeApi::Has(const std::string& name) const {
    return methods_.contains(name);
}

NativeValue NativeApi::Call(const std::string& name, const NativeArgs& args) const {
    auto it = methods_.find(name);
    if (it == methods_.end()) throw NativeMethodError("native method not found: " + name);
    return it->second(args);
}

} // namespace Platform
